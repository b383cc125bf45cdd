// Minute bars of one trading section built from a key's tick series.
#include <gtest/gtest.h>

#include "HistoryFixture.h"

namespace zutest {
namespace {

using Access = CStockKeyTestAccess;

struct Tick {
  int32_t time, price, volume, total;
};

class MinTickSectionTest : public HistoryTest {
 protected:
  // Tick type 1 records of 16 bytes: time, price, own volume, running total.
  void Start(const std::vector<Tick>& ticks) { StartRecords(key, 1, 16, ticks.data(), int(ticks.size())); }
  void StartRecords(CStockKey& k, int type, int size, const void* records, int count) {
    BaseAttr attr = FuturesAttr("T.TF", {15000500, 8451345});
    attr.m_nTickCount = 1;
    attr.m_anTickID[0] = 1;
    attr.m_anTickType[0] = int16_t(type);
    attr.m_anTickSize[0] = int16_t(size);
    market().AddSymbol(attr);
    market().AppendTicks("T.TF", 1, records, count);
    ASSERT_EQ(k.Setup("T.TF"), 1);
    ASSERT_EQ(k.AddTickID(1), 0);
    k.UpdateQuote();
    ASSERT_EQ(k.GetTickCurrentIndex(1), count);
  }
  std::vector<ZUMinTick> out = std::vector<ZUMinTick>(1000);
};

TEST_F(MinTickSectionTest, NightThenDayEachWithItsOwnVolume) {
  Start({{54000, 100, 2, 2}, {54030, 101, 1, 3}, {54100, 102, 4, 7}, {3600, 103, 1, 8},  // night
         {31500, 110, 5, 13}, {31620, 111, 1, 14}});                                        // day
  int pos = 0;
  long last = 0;
  const int night = Access::MinTicks(key, 0, 60, 54000, 104400, 31500, 49500, out.data(), &pos, &last);
  ASSERT_EQ(night, 840);  // every minute 15:00 .. 04:59, empty ones at the last price
  EXPECT_EQ(pos, 4);      // the day's first tick ends the walk, unconsumed
  struct {
    int index;
    int32_t time, open, high, low, close, volume;
  } want[] = {{0, 54000, 100, 101, 100, 101, 3}, {1, 54060, 102, 102, 102, 102, 4}, {2, 54120, 102, 102, 102, 102, 0},
              {600, 3600, 103, 103, 103, 103, 1}, {839, 104340 - 86400, 103, 103, 103, 103, 0}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.index);
    const ZUMinTick& m = out[size_t(w.index)];
    EXPECT_EQ(m.m_nTime, w.time);
    EXPECT_EQ(m.m_nOpen, w.open);
    EXPECT_EQ(m.m_nHigh, w.high);
    EXPECT_EQ(m.m_nLow, w.low);
    EXPECT_EQ(m.m_nClose, w.close);
    EXPECT_EQ(m.m_nVolume, w.volume);
  }
  // The day section's first bar counts its own 5 contracts, not the 13 of
  // the running total (the base used to start at 0 on every call).
  const int day = Access::MinTicks(key, 0, 60, 31500, 49500, 49500, 49500, out.data(), &pos, &last);
  ASSERT_EQ(day, 3);
  EXPECT_EQ(out[0].m_nTime, 31500);
  EXPECT_EQ(out[0].m_nOpen, 110);
  EXPECT_EQ(out[0].m_nVolume, 5);
  EXPECT_EQ(out[1].m_nClose, 110);
  EXPECT_EQ(out[1].m_nVolume, 0);
  EXPECT_EQ(out[2].m_nOpen, 111);
  EXPECT_EQ(out[2].m_nVolume, 1);
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(last, 111);
}

TEST_F(MinTickSectionTest, NoBarLengthNoBars) {
  Start({{31500, 110, 5, 5}});
  int pos = 0;
  long last = 0;
  EXPECT_EQ(Access::MinTicks(key, 0, 0, 31500, 49500, 49500, 49500, out.data(), &pos, &last), 0);
  EXPECT_EQ(Access::MinTicks(key, 0, -60, 31500, 49500, 49500, 49500, out.data(), &pos, &last), 0);
  EXPECT_EQ(Access::MinTicks(key, 25, 60, 31500, 49500, 49500, 49500, out.data(), &pos, &last), 0);
  EXPECT_EQ(Access::MinTicks(key, 0, 60, 31500, 49500, 49500, 49500, out.data(), &pos, &last), 1);
  EXPECT_EQ(out[0].m_nVolume, 5);
}

// Which words of a record hold the time, price, own volume and running
// total depends on its tick type; one record of 5 words, 15:00:30, price
// 100, then 6, 4, 3. A type that carries neither reads as all zeros.
TEST_F(MinTickSectionTest, WordsOfEachTickType) {
  struct {
    int type;
    int bars;
    int32_t volume;
  } cases[] = {
      {1, 1, 4},   // own 6, total 4: the total's rise counts
      {8, 1, 0},   // time and price only
      {11, 1, 3},  // own 4 (word 3), total 3 (word 4)
      {22, 1, 6},  // own 6, no total
      {2, 1, 4},  {7, 1, 4}, {10, 1, 4}, {21, 1, 4}, {23, 1, 4}, {24, 1, 4}, {26, 1, 4},
      {3, 0, 0},   // not a minute-bar type
  };
  const int32_t record[5] = {54030, 100, 6, 4, 3};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    market().Reset();
    CStockKey k;
    StartRecords(k, c.type, 20, record, 1);
    int pos = 0;
    long last = 0;
    ASSERT_EQ(Access::MinTicks(k, 0, 60, 54000, 104400, 31500, 49500, out.data(), &pos, &last), c.bars);
    if (c.bars == 0) continue;
    EXPECT_EQ(out[0].m_nTime, 54000);
    EXPECT_EQ(out[0].m_nOpen, 100);
    EXPECT_EQ(out[0].m_nClose, 100);
    EXPECT_EQ(out[0].m_nVolume, c.volume);
  }
}

}  // namespace
}  // namespace zutest
