// The reference engine's history, TA and past-day calls: served only
// while registered, failing and counted like every engine function, and
// the blobs' bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MarketFixture.h"
#include "vqproxy/Market.h"

namespace {

using zutest::MakeAttr;

// A flat bar: all four prices equal the close, so a test can recognise a bar by its close alone.
// Every bar gets the trade date 20210726, whatever its calendar date.
VQHistBar Bar(int date, int time, double close) {
  VQHistBar b{};
  b.m_nTradeDate = 20210726;
  b.m_nDate = date;
  b.m_nTime = time;
  b.m_dClose = b.m_dOpen = b.m_dHigh = b.m_dLow = close;
  b.m_dVolume = 1;
  return b;
}

class EngineHistoryTest : public zutest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    market().AddSymbol(MakeAttr("H.TF"));
    h = VQGetSymbol("H.TF");
    // Four bars with indexes 0 to 3 and closes 10 to 13. They fall on three calendar dates but one
    // trade date, which lets the tests tell the two kinds of date apart.
    market().SetHistBars("H.TF", 2,
                         {Bar(20210723, 235900, 10), Bar(20210724, 0, 11), Bar(20210726, 84500, 12),
                          Bar(20210726, 84600, 13)});
  }
  // Copies each record out of the byte buffer before reading it. n must not exceed the number of
  // records the engine wrote; 0 gives an empty list.
  std::vector<double> Closes(const uint8_t* buffer, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      VQHistBar b;
      std::memcpy(&b, buffer + i * sizeof b, sizeof b);
      out.push_back(b.m_dClose);
    }
    return out;
  }
  VQHANDLE h = 0;
  // Room for eight bars of 64 bytes.
  uint8_t buffer[64 * 8] = {};
};

TEST_F(EngineHistoryTest, BarsServedWhileRegistered) {
  // The bars are already in the market, yet nothing is served before the series is registered.
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, sizeof buffer, 0, 4, ""), 0);
  EXPECT_EQ(VQGetSymbolHistDataCount(h, FreqType(2), ""), 0);
  ASSERT_EQ(VQSymbolAddHistData(h, FreqType(2)), 1);
  EXPECT_EQ(VQGetSymbolHistDataCount(h, FreqType(2), ""), 4);
  // The range includes its start and excludes its end: 1 to 3 gives bars 1 and 2.
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, sizeof buffer, 1, 3, ""), 2);
  EXPECT_EQ(Closes(buffer, 2), (std::vector<double>{11, 12}));
  // The buffer bounds what is written.
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, 64 * 2 + 63, 0, 4, ""), 2);
  // Selection is by trade date, so the bars of the 23rd and 24th count too.
  EXPECT_EQ(VQGetSymbolDesignateDateHistDataSize(h, FreqType(2), 20210726, ""), 4);
  EXPECT_EQ(VQGetSymbolDesignateDateHistData(h, FreqType(2), buffer, sizeof buffer, 20210726, ""), 4);
  EXPECT_EQ(VQGetDataIndexByDate(h, FreqType(2), 20210724, 0, 0, 0, ""), 1);
  // The lookup is exact: with 100 as the fifth argument no bar matches, and the answer is -1, not
  // the index of a neighbour.
  EXPECT_EQ(VQGetDataIndexByDate(h, FreqType(2), 20210724, 0, 100, 0, ""), -1);
  // Anchors: before includes an exact anchor only when asked; after
  // starts at the nearest record after a missing one.
  struct {
    // Results run from oldest to newest in both directions. Before the bar of close 12, a count of
    // 2 gives 11 and 12 with the anchor, 10 and 11 without it. A count of 9 is cut to the bars
    // that exist, and an anchor earlier than the first bar gives an empty list.
    bool before;
    long date, time;
    int count, include;
    std::vector<double> want;
  } cases[] = {
      {true, 20210726, 84500, 2, 1, {11, 12}}, {true, 20210726, 84500, 2, 0, {10, 11}},
      {false, 20210724, 0, 2, 1, {11, 12}},    {false, 20210724, 0, 2, 0, {12, 13}},
      {false, 20210724, 30000, 9, 0, {12, 13}}, {true, 20210723, 0, 3, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const int n = c.before ? VQGetSymbolHistDataBefore2(h, FreqType(2), buffer, sizeof buffer, c.date, c.time, c.count,
                                                        "", 0, c.include)
                           : VQGetSymbolHistDataAfter2(h, FreqType(2), buffer, sizeof buffer, c.date, c.time, c.count,
                                                       "", 0, c.include);
    EXPECT_EQ(Closes(buffer, n), c.want);
  }
  market().SetHistAckDate("H.TF", 2, 20210723);
  EXPECT_EQ(VQGetSymbolHistAckDate(h, FreqType(2)), 20210723);
  ASSERT_EQ(VQSymbolRemoveHistData(h, FreqType(2)), 1);
  // Removing the registration hides the date again, although the market was never told to forget
  // it.
  EXPECT_EQ(VQGetSymbolHistAckDate(h, FreqType(2)), 0);
  EXPECT_EQ(VQGetSymbolDesignateDateHistDataSize(h, FreqType(2), 20210726, ""), 0);
}

TEST_F(EngineHistoryTest, CallsFailAndAreCounted) {
  // Registered first, so that the zeros below come from the injected failures and not from a
  // missing registration.
  ASSERT_EQ(VQSymbolAddHistData(h, FreqType(2)), 1);
  const char* functions[] = {"VQGetSymbolHistData", "VQGetSymbolDesignateDateHistDataSize", "VQGetSymbolHistDataCount",
                             "VQGetSymbolHistDataBefore2"};
  for (const char* f : functions) market().FailCall(f);
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, sizeof buffer, 0, 4, ""), 0);
  EXPECT_EQ(VQGetSymbolDesignateDateHistDataSize(h, FreqType(2), 20210726, ""), 0);
  EXPECT_EQ(VQGetSymbolHistDataCount(h, FreqType(2), ""), 0);
  EXPECT_EQ(VQGetSymbolHistDataBefore2(h, FreqType(2), buffer, sizeof buffer, 20210726, 84600, 1, "", 0, 1), 0);
  // A call that fails is counted like one that succeeds.
  for (const char* f : functions) EXPECT_EQ(Calls(f), 1) << f;
  market().FailCall("VQGetSymbolHistData", false);
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, sizeof buffer, 0, 4, ""), 4);
  EXPECT_EQ(Calls("VQGetSymbolHistData"), 2);
}

TEST_F(EngineHistoryTest, TicksAndTASeries) {
  // Two identical ticks are both kept; asking for up to 9 returns the 2 there are.
  VQHistTick t{20210726, 20210726, 84500, 3, 0, 17473};
  market().SetHistTicks("H.TF", {t, t});
  ASSERT_EQ(VQSymbolAddHistData(h, FreqType(1)), 1);
  EXPECT_EQ(VQGetSymbolHistData(h, FreqType(1), buffer, sizeof buffer, 0, 9, ""), 2);

  struct Rec {
    int32_t date;
    double value;
  } recs[] = {{20210722, 1}, {20210723, 2}, {20210726, 3}};
  // The 4-byte date is padded so that the double starts at 8. The record size is handed to the
  // engine, so it must match what is read back into out.
  static_assert(sizeof(Rec) == 16);
  market().SetTAData("H.TF", 5, 7, "p", recs, sizeof(Rec), 3);
  Rec out[4] = {};
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  EXPECT_EQ(VQGetSymbolTADataBefore(h, 5, FreqType(7), bytes, sizeof out, 20210723, 9, "", "p"), 0);
  ASSERT_EQ(VQSymbolAddTAData(h, 5, FreqType(7), "p"), 1);
  // The given date is included: records of the 22nd and 23rd come back, oldest first.
  EXPECT_EQ(VQGetSymbolTADataBefore(h, 5, FreqType(7), bytes, sizeof out, 20210723, 9, "", "p"), 2);
  EXPECT_EQ(out[1].value, 2);
  // A smaller count keeps the newest records, here the one of the 26th.
  EXPECT_EQ(VQGetSymbolTADataBefore(h, 5, FreqType(7), bytes, sizeof out, 20210726, 1, "", "p"), 1);
  EXPECT_EQ(out[0].value, 3);
  EXPECT_EQ(VQGetSymbolTADataAfter(h, 5, FreqType(7), bytes, sizeof out, 20210723, 9, "", "p"), 2);
  EXPECT_EQ(out[0].value, 2);
  // The parameter string is part of the series' key, so another string finds nothing.
  EXPECT_EQ(VQGetSymbolTADataAfter(h, 5, FreqType(7), bytes, sizeof out, 20210723, 9, "", "other"), 0);
}

TEST_F(EngineHistoryTest, DayBlobsServedWhileTheDayIsRegistered) {
  const std::vector<uint8_t> day = vq::blob::Day(17000, 1, 2, {{20210726, 90137, 1, 2, 3, 4, 5}});
  market().SetHistDailyBlob("H.TF", 2, 20210726, day);
  // Passing false leaves the date out of each record, which shortens it from 12 bytes to 8.
  market().SetHistDailyTABlob("H.TF", 2, 20210726, vq::blob::TA({{20210726, 90000, 7}}, false));
  uint8_t* blob = nullptr;
  int length = 0;
  EXPECT_EQ(VQGetSymbolHistDailyTickData(h, FreqType(2), 20210726, &blob, &length), 0);
  ASSERT_EQ(VQSymbolAddHistDailyTickData(h, FreqType(2), 20210726), 1);
  ASSERT_EQ(VQGetSymbolHistDailyTickData(h, FreqType(2), 20210726, &blob, &length), 1);
  EXPECT_EQ(std::vector<uint8_t>(blob, blob + length), day);
  delete[] blob;
  // Registering the day's ticks does not register its TA data; each needs its own call.
  EXPECT_EQ(VQGetSymbolHistDailyTickTAData(h, FreqType(2), 20210726, &blob, &length), 0);
  ASSERT_EQ(VQSymbolAddHistDailyTickTAData(h, FreqType(2), 20210726), 1);
  ASSERT_EQ(VQGetSymbolHistDailyTickTAData(h, FreqType(2), 20210726, &blob, &length), 1);
  // Header of 42 bytes, one undated record of 8 and one closing byte.
  EXPECT_EQ(length, 42 + 8 + 1);
  delete[] blob;
  market().FailCall("VQGetSymbolHistDailyTickData");
  // The pointer still holds the freed blob, so it is cleared to show that a failing call leaves it
  // untouched.
  blob = nullptr;
  EXPECT_EQ(VQGetSymbolHistDailyTickData(h, FreqType(2), 20210726, &blob, &length), 0);
  EXPECT_EQ(blob, nullptr);
}

TEST(BlobEncoderTest, BytesAtTheirOffsets) {
  const std::vector<uint8_t> day = vq::blob::Day(1.5, 2.5, 3.5, {{20210726, 90137, 10, 11, 9, 10.5, 7}});
  // A 78-byte header, one record and a closing byte. The record is 48 bytes: date and time of 4
  // each, then five doubles.
  ASSERT_EQ(day.size(), 78u + 48u + 1u);
  // Both readers copy the bytes, since offsets such as 38 are not aligned for a double.
  auto u32 = [&](const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto f64 = [&](const std::vector<uint8_t>& b, size_t at) {
    double v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
  };
  // The first word holds the header's size, which is also where the first record starts.
  EXPECT_EQ(u32(day, 0), 78u);
  EXPECT_EQ(f64(day, 38), 1.5);
  EXPECT_EQ(f64(day, 46), 2.5);
  EXPECT_EQ(f64(day, 54), 3.5);
  EXPECT_EQ(u32(day, 70), 1u);
  // The record size takes 16 bits at 74. Four bytes are read, so the mask drops the date flag at
  // 76.
  EXPECT_EQ(u32(day, 74) & 0xFFFF, 48u);
  EXPECT_EQ(day[76], 1);
  EXPECT_EQ(u32(day, 78), 20210726u);
  EXPECT_EQ(u32(day, 82), 90137u);
  EXPECT_EQ(f64(day, 86), 10);
  // The volume is the fifth double: 78 + 8 + 4 * 8 = 118.
  EXPECT_EQ(f64(day, 118), 7);
  const std::vector<uint8_t> undated = vq::blob::Day(0, 0, 0, {{0, 90100, 1, 1, 1, 1, 1}}, false);
  // Without the date each record loses 4 bytes, and the time moves to the record's start.
  EXPECT_EQ(undated.size(), 78u + 44u + 1u);
  EXPECT_EQ(u32(undated, 78), 90100u);
  const std::vector<uint8_t> ta = vq::blob::TA({{20210726, 90000, 7}});
  ASSERT_EQ(ta.size(), 42u + 12u + 1u);
  EXPECT_EQ(u32(ta, 0), 42u);
  EXPECT_EQ(u32(ta, 34), 1u);
  EXPECT_EQ(u32(ta, 38) & 0xFFFF, 12u);
  EXPECT_EQ(ta[40], 1);
  EXPECT_EQ(u32(ta, 42), 20210726u);
  // A TA value is a 32-bit integer, not a double, and follows the date and time: 42 + 8 = 50.
  EXPECT_EQ(u32(ta, 50), 7u);
}

}  // namespace
