// Engine-merged minute bars through the key (UpdateMinTickData,
// GetMinTickData) and the minute technical-analysis series.
#include <cmath>
#include <cstring>

#include "TAFixture.h"
#include "key/KeyTestAccess.h"

namespace {

using zutest::At;
using zutest::TAKey;
using zutest::TATest;
using zutest::Trade;

constexpr FrequencyType k1Min = FrequencyType(2), k5Min = FrequencyType(3), k60Min = FrequencyType(7);

TEST_F(TATest, MergedBarsCarryCalendarDatesAcrossMidnight) {
  // The key has no start date of its own (fields 124/125): dates count
  // from its trading date, the quote time's local date.
  const BaseAttr attr = Symbol("M.TF", {15000500, 8451345});
  market().SetMinuteTrades("M.TF", zutest::kTADate,
                           {{20210726, At(15, 0), 100, 2}, {20210726, At(15, 3), 104, 1},
                            {20210727, At(1, 2), 99, 3}, {20210729, At(8, 45), 110, 5}});
  CTAStockKey key;
  Open(key, attr);
  EXPECT_TRUE(key.GetMinTickData(k5Min).empty());
  key.UpdateMinTickData(k5Min);
  const std::vector<ZUMinTick> bars = key.GetMinTickData(k5Min);
  ASSERT_EQ(bars.size(), 3u);
  const ZUMinTick want[] = {{20210726, At(15, 0), 100, 104, 100, 104, 3, 0},
                            {20210727, At(1, 0), 99, 99, 99, 99, 3, 1},
                            {20210729, At(8, 45), 110, 110, 110, 110, 5, 2}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bars[i].m_nDate, want[i].m_nDate);
    EXPECT_EQ(bars[i].m_nTime, want[i].m_nTime);
    EXPECT_EQ(bars[i].m_nOpen, want[i].m_nOpen);
    EXPECT_EQ(bars[i].m_nHigh, want[i].m_nHigh);
    EXPECT_EQ(bars[i].m_nClose, want[i].m_nClose);
    EXPECT_EQ(bars[i].m_nVolume, want[i].m_nVolume);
    EXPECT_EQ(bars[i].m_nIndex, want[i].m_nIndex);
  }
  EXPECT_TRUE(key.GetMinTickData(k1Min).empty());  // kept per frequency
  key.UpdateMinTickData(FrequencyType(1));         // not a minute frequency: nothing
  EXPECT_TRUE(key.GetMinTickData(FrequencyType(1)).empty());
}

TEST_F(TATest, MergeBufferGrowsByDoublingAndStopsWhenTheEngineFails) {
  const BaseAttr attr = Symbol("G.TF", {9001000});  // 1 hour: 1 bar of 60 minutes a day
  std::vector<vq::MinuteTrade> days;
  for (int d = 1; d <= 5; ++d) days.push_back({20210700 + d, At(9, 30), 100 + d, 1});
  market().SetMinuteTrades("G.TF", 20210701, days);
  CTAStockKey key;
  Open(key, attr);
  key.UpdateMinTickData(k60Min);
  EXPECT_EQ(key.GetMinTickData(k60Min).size(), 5u);
  const CStockKey::MinTick_K& buffer = key.m_mapMinTickK.at(FreqType(7));
  EXPECT_EQ(buffer.m_nSize, 8);  // 1, 2, 4, 8
  EXPECT_EQ(Calls("VQMergeMinData"), 5);

  // An engine that keeps answering 0 is no reason to grow without end; the
  // bars stay as they were.
  market().FailCall("VQMergeMinData");
  key.UpdateMinTickData(k60Min);
  EXPECT_LE(buffer.m_nSize, 64);
  EXPECT_LE(Calls("VQMergeMinData"), 5 + 8);
  EXPECT_EQ(key.GetMinTickData(k60Min).size(), 5u);
}

TEST_F(TATest, MergeNeedsTheMinuteSeriesAndAStartDay) {
  BaseAttr attr = Symbol("X.TF", {9001000});
  attr.m_nTickCount = 1;  // no slot for the minute series (51)
  market().AddSymbol(attr);
  market().SetMinuteTrades("X.TF", zutest::kTADate, {{zutest::kTADate, At(9, 1), 100, 1}});
  CTAStockKey key;
  Open(key, attr);
  key.UpdateMinTickData(k1Min);
  EXPECT_TRUE(key.GetMinTickData(k1Min).empty());
  EXPECT_EQ(Calls("VQMergeMinData"), 0);
}

// Running sums of tick field 51 per 60-minute bar of a night and a day
// session: the ticks after midnight count, and so does the last bar.
TEST_F(TATest, TASeriesSumsTickFieldsPerBar) {
  const BaseAttr attr = Symbol("T.TF", {15000500, 8451345});
  TAKey key;
  Open(key, attr);
  Feed(key, attr, {{At(15, 10), 100, 1, 1}, {At(23, 30), 101, 2, 3}, {At(0, 30), 102, 4, 7}, {At(1, 5), 103, 8, 15},
                   {At(8, 50), 104, 16, 31}, {At(12, 50), 105, 32, 63}});
  int fields[] = {FIELD_TICK_VOLUME, FIELD_LAST_PRICE};
  TAData* out = nullptr;
  const int n = key.GetNewTAMinTickData(0, 1, fields, 2, k60Min, &out);
  ASSERT_NE(out, nullptr);
  auto* records = static_cast<TAData_2*>(out);
  // Night: 15:00 .. 01:00 (the series goes on at 08:50, in the day
  // session, so the night's bars up to 04:00 are written); day: 08:45 .. 12:45.
  ASSERT_EQ(n, 14 + 5);
  EXPECT_DOUBLE_EQ(records[0].m_dValue[0], 1);
  EXPECT_DOUBLE_EQ(records[8].m_dValue[0], 3);    // 23:00
  EXPECT_DOUBLE_EQ(records[9].m_dValue[0], 7);    // 00:00, after midnight
  EXPECT_DOUBLE_EQ(records[10].m_dValue[0], 15);  // 01:00
  EXPECT_DOUBLE_EQ(records[13].m_dValue[0], 15);  // 04:00
  EXPECT_NEAR(records[10].m_dValue[1], 1.00 + 1.01 + 1.02 + 1.03, 1e-9);  // price texts, 2 decimals
  EXPECT_DOUBLE_EQ(records[14].m_dValue[0], 16);  // the day starts its own sums
  EXPECT_DOUBLE_EQ(records[18].m_dValue[0], 48);  // 12:45, the series' last bar
  EXPECT_EQ(records[18].m_nDate, zutest::kTADate);
  delete[] records;

  EXPECT_EQ(key.GetNewTAMinTickData(0, 1, fields, 5, k60Min, &out), 0);  // no such kind
  EXPECT_EQ(key.GetNewTAMinTickData(0, 1, fields, 1, FrequencyType(1), &out), 0);
}

TEST_F(TATest, InOutValuesPerSide) {
  // Tick type 1 keeps the side in byte 24 (field 53).
  const BaseAttr attr = Symbol("S.TW", {9001000});
  TAKey key;
  Open(key, attr);
  Feed(key, attr, {{At(9, 0), 100, 10, 10}, {At(9, 1), 100, 20, 30}, {At(9, 2), 100, 30, 60}});
  int fields[] = {FIELD_TICK_INOUT, FIELD_TICK_VOLUME};
  double values[6] = {};
  const char sides[] = {'2', '1', '1'};
  CString text;
  for (int i = 0; i < 3; ++i) {
    uint8_t* record = key.m_keyGuide.m_aTick[0].m_pData + 32 * i;
    record[24] = uint8_t(sides[i]);
    EXPECT_EQ(key.CalcTAMinTickData(11, 2, 1, i, fields, values), 1);
  }
  EXPECT_DOUBLE_EQ(values[0], 10);  // side 2
  EXPECT_DOUBLE_EQ(values[1], 50);  // side 1

  double averages[6] = {};
  EXPECT_EQ(key.CalcAvgInOutMinTickData(12, 2, 1, 0, fields, averages), 1);
  EXPECT_DOUBLE_EQ(averages[0], 10);
  EXPECT_TRUE(std::isnan(averages[1]));  // no side-1 trade yet: 0 / 0
  for (int i = 1; i < 3; ++i) EXPECT_EQ(key.CalcTAMinTickData(12, 2, 1, i, fields, averages), 1);
  EXPECT_DOUBLE_EQ(averages[0], 10);
  EXPECT_DOUBLE_EQ(averages[1], 25);
  EXPECT_DOUBLE_EQ(averages[5], 2);
}

TEST_F(TATest, AddTAMinDataWritesTheKindsValues) {
  TAData_3 records[2] = {};
  double values[6] = {1, 2, 3, 4, 5, 6};
  CTAStockKey key;
  key.AddTAMinData(3, values, 1, 20210726, 33000, records);
  EXPECT_EQ(records[1].m_nDate, 20210726);
  EXPECT_DOUBLE_EQ(records[1].m_dValue[2], 3);
  EXPECT_EQ(records[0].m_nDate, 0);
  key.AddTAMinData(5, values, 0, 20210726, 33000, records);  // no such kind: nothing
  EXPECT_EQ(records[0].m_nDate, 0);
}

}  // namespace

namespace {

void ExpectSameBars(const std::vector<ZUMinTick>& got, const std::vector<ZUMinTick>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof got[i]), 0) << "bar " << i << ": " << got[i].m_nTime << " "
                                                                << got[i].m_nClose << " " << got[i].m_nVolume;
}

}  // namespace

// A key merged after every trade of a night and a day converts only its
// newest bars; at every step its bars are those of a key that converts the
// whole merge at once, also after the engine's series was cut and merged
// again from the start, and on a key that keeps its start date with the
// quote values when that date moves on mid-day.
TEST_F(TATest, MergedBarsAfterEveryTradeEqualOneWholeMerge) {
  std::vector<vq::MinuteTrade> day;
  for (int i = 0; i < 600; ++i) {
    const int t = At(15, 0) + i * 97;  // about 4 trades per 5 minutes, over midnight
    day.push_back({t < 86400 ? 20210726 : 20210727, t % 86400, 1000 + (i * 37) % 41, 1 + i % 3});
  }
  for (int i = 0; i < 200; ++i) day.push_back({20210727, At(8, 45) + i * 61, 1100 - i % 17, 2});
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "start date kept" : "start date read");
    const char* id = held ? "DS.TF" : "D.TF";
    const BaseAttr attr = held ? SegmentSymbol(id, {15000500, 8451345}) : Symbol(id, {15000500, 8451345});
    auto setHeader = [&](long first, long last) {
      const std::vector<uint8_t> header = zutest::SegmentHeader(100, first, last);
      market().SetQuote(id, header.data(), int(header.size()));
    };
    market().SetMinuteTrades(id, zutest::kTADate, {});
    CTAStockKey live;
    Open(live, attr);
    for (FrequencyType f : {k1Min, k5Min}) {
      SCOPED_TRACE(int(f));
      market().SetMinuteTrades(id, zutest::kTADate, {});
      if (held) setHeader(zutest::kTANight, zutest::kTADay), live.UpdateQuote();
      live.ClearMinTickCache();
      for (size_t i = 0; i < day.size(); ++i) {
        market().AppendMinuteTrades(id, &day[i], 1);
        if (held && i == 388) {
          EXPECT_TRUE(CStockKeyTestAccess::QuoteValuesHeld(live));
          setHeader(zutest::kTANight + 86400, zutest::kTADay + 86400);
          live.UpdateQuote();
        }
        live.UpdateMinTickData(f);
        if (i % 97 != 0 && i + 1 != day.size()) continue;
        CTAStockKey whole;
        Open(whole, attr);
        whole.UpdateMinTickData(f);
        ExpectSameBars(live.GetMinTickData(f), whole.GetMinTickData(f));
      }
      // The series cut to its first 300 trades and followed by other ones, a
      // bar each: the engine merges again from the start, to fewer bars (one
      // minute) or more (five minutes) than the key held.
      std::vector<vq::MinuteTrade> cut(day.begin(), day.begin() + 300);
      for (int i = 0; i < 400; ++i) {
        const int t = At(15, 0) + i * 300;
        cut.push_back({20210727 + t / 86400, t % 86400, 2000 + i % 29, 5});
      }
      market().SetMinuteTrades(id, zutest::kTADate, cut);
      live.UpdateMinTickData(f);
      CTAStockKey whole;
      Open(whole, attr);
      whole.UpdateMinTickData(f);
      ExpectSameBars(live.GetMinTickData(f), whole.GetMinTickData(f));
    }
  }
}

// Both minute series register the series they read on every call: one
// removed since (from the key or from its companion, which takes the
// key's registrations too) is registered again by the next call.
TEST_F(TATest, MinuteSeriesRegisterTheirSeriesAgainOnceRemoved) {
  const struct {
    const char* what;
    int tickId;
    void (*read)(CTAStockKey& key);
  } reads[] = {
      {"local bars", 1,
       [](CTAStockKey& key) {
         ZUMinTick* bars = nullptr;
         key.GetNewMinTickData(1, k1Min, bars, false);
       }},
      {"merged bars", 51, [](CTAStockKey& key) { key.UpdateMinTickData(k1Min); }},
  };
  int k = 0;
  for (const auto& r : reads) {
    for (const bool companion : {false, true}) {
      SCOPED_TRACE(testing::Message() << r.what << (companion ? ", companion's series removed" : ""));
      const std::string id = "RG" + std::to_string(k++) + ".TF", other = id + "U";
      const BaseAttr attr = Symbol(id.c_str(), {8451345});
      Symbol(other.c_str(), {8451345});
      market().SetMinuteTrades(id.c_str(), zutest::kTADate, {{zutest::kTADate, At(9, 1), 100, 1}});
      CTAStockKey key;
      Open(key, attr);
      if (companion) {
        ASSERT_EQ(key.SetupOtherStockKey(other.c_str(), 1, "test"), 1);
      }
      Feed(key, attr, {{At(9, 1), 100, 1, 1}});
      r.read(key);
      CStockKey& holder = companion ? *key.GetRelatedStockKey() : key;
      ASSERT_EQ(holder.IsTickIDAdded(r.tickId), 1);
      ASSERT_EQ(holder.RemoveTickID(r.tickId), 1);
      r.read(key);
      EXPECT_EQ(holder.IsTickIDAdded(r.tickId), 1);
      EXPECT_EQ(key.IsTickIDAdded(r.tickId), 1);
    }
  }
}
