// The reference engine's minute merge (VQMergeMinData) on its own: bars
// along the trading sections, incremental merging, the too-small answer.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/MarketFixture.h"
#include "zustock/MinTick.h"
#include "zustock/StockKey.h"
#include "zustock/VQProxy.h"

namespace {

using zutest::MakeAttr;
using zutest::MarketTest;

class MergeEngineTest : public MarketTest {
 protected:
  // TAIFEX-like: the night session first, then the day session.
  VQHANDLE Symbol(const std::vector<vq::MinuteTrade>& trades) {
    BaseAttr attr = MakeAttr("TX.TF", 8, {{51, 8, 8, false}});
    attr.m_anTradeTime[0] = 15000500;
    attr.m_anTradeTime[1] = 8451345;
    market().AddSymbol(attr);
    market().SetMinuteTrades("TX.TF", 20210723, trades);
    return VQGetSymbol("TX.TF");
  }
  static MinTickRecord_K At(const std::vector<uint8_t>& buffer, int i) {
    MinTickRecord_K r;
    std::memcpy(&r, buffer.data() + size_t(i) * sizeof r, sizeof r);
    return r;
  }
};

TEST_F(MergeEngineTest, FiveMinuteBarsAcrossMidnightAndIntoTheDay) {
  const VQHANDLE h = Symbol({
      {20210723, 54000, 100, 2},  // 15:00:00
      {20210723, 54299, 104, 1},  // 15:04:59
      {20210723, 54300, 99, 3},   // 15:05:00, next bar
      {20210724, 3600, 101, 1},   // 01:00:00, after midnight
      {20210724, 18000, 98, 1},   // 05:00:00, the section's end: its last bar
      {20210726, 31500, 110, 5},  // 08:45:00
  });
  std::vector<uint8_t> buffer(sizeof(MinTickRecord_K) * 10);
  int count = 0, state = 0;
  ASSERT_EQ(VQMergeMinData(h, 0, buffer.data(), 10, &count, &state, FreqType(3)), 1);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(state, 6);
  struct Want {
    int32_t time, dayOffset, roll, open, high, low, close, volume;
  } wants[] = {
      {54000, 0, 0, 100, 104, 100, 104, 3},
      {54300, 0, 5, 99, 99, 99, 99, 3},
      {90000, 0, 1000, 101, 101, 101, 101, 1},    // roll: 10:00 after 15:00 passes midnight
      {104100, 0, 1355, 98, 98, 98, 98, 1},       // 04:55
      {31500, 2, 1745, 110, 110, 110, 110, 5},    // 2021-07-23 + 2 + 1 = 07-26
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const MinTickRecord_K r = At(buffer, i);
    const Want& w = wants[i];
    EXPECT_EQ(r.m_nTime, w.time);
    EXPECT_EQ(r.m_nDayOffset, w.dayOffset);
    EXPECT_EQ(r.m_nRollHHMM, w.roll);
    EXPECT_EQ(r.m_nOpen, w.open);
    EXPECT_EQ(r.m_nHigh, w.high);
    EXPECT_EQ(r.m_nLow, w.low);
    EXPECT_EQ(r.m_nClose, w.close);
    EXPECT_EQ(r.m_nVolume, w.volume);
  }
}

TEST_F(MergeEngineTest, TooSmallAnswersZeroAndGoesOnWhereItStopped) {
  const VQHANDLE h = Symbol({{20210723, 54000, 100, 1}, {20210723, 54060, 101, 1}, {20210723, 54120, 102, 1}});
  std::vector<uint8_t> buffer(sizeof(MinTickRecord_K) * 2);
  int count = 0, state = 0;
  EXPECT_EQ(VQMergeMinData(h, 0, nullptr, 0, &count, &state, FreqType(2)), 0);
  EXPECT_EQ(VQMergeMinData(h, 0, buffer.data(), 2, &count, &state, FreqType(2)), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(state, 2);
  buffer.resize(sizeof(MinTickRecord_K) * 4);
  ASSERT_EQ(VQMergeMinData(h, 0, buffer.data(), 4, &count, &state, FreqType(2)), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(At(buffer, 2).m_nClose, 102);

  // New trades join the newest bar or open the next one.
  market().AppendMinuteTrades("TX.TF", std::vector<vq::MinuteTrade>{{20210723, 54150, 90, 4}}.data(), 1);
  ASSERT_EQ(VQMergeMinData(h, 0, buffer.data(), 4, &count, &state, FreqType(2)), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(At(buffer, 2).m_nLow, 90);
  EXPECT_EQ(At(buffer, 2).m_nVolume, 5);

  // Failure paths answer 0 too: an unknown handle, a non-minute frequency, injection.
  EXPECT_EQ(VQMergeMinData(999, 0, buffer.data(), 4, &count, &state, FreqType(2)), 0);
  EXPECT_EQ(VQMergeMinData(h, 0, buffer.data(), 4, &count, &state, FreqType(1)), 0);
  market().FailCall("VQMergeMinData");
  EXPECT_EQ(VQMergeMinData(h, 0, buffer.data(), 4, &count, &state, FreqType(2)), 0);
  EXPECT_EQ(Calls("VQMergeMinData"), 7);
}

// Merges from several threads at once, each into a buffer of its own:
// every call is counted (under the market's lock) and every one gives the
// whole merge.
using MergeEngineConcurrencyTest = MergeEngineTest;
TEST_F(MergeEngineConcurrencyTest, MergesFromThreadsAtOnceAreEachCounted) {
  std::vector<vq::MinuteTrade> trades;
  for (int i = 0; i < 20; ++i) trades.push_back({20210723, 54000 + i * 30, 100 + i % 7, 1});  // 2 a minute
  const VQHANDLE h = Symbol(trades);
  constexpr int kThreads = 4, kCalls = 5000;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      std::vector<uint8_t> buffer(sizeof(MinTickRecord_K) * 16);
      for (int c = 0; c < kCalls; ++c) {
        int count = 0, state = 0;  // merged afresh every call
        if (VQMergeMinData(h, 0, buffer.data(), 16, &count, &state, FreqType(2)) != 1 || count != 10 ||
            At(buffer, 9).m_nVolume != 2)
          ++wrong;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Calls("VQMergeMinData"), kThreads * kCalls);
}

}  // namespace

namespace {

TEST_F(MergeEngineTest, ReleaseEmptiesTheMinuteCaches) {
  // A key set up again must not continue the previous symbol's merge.
  Symbol({});
  CStockKey key;
  ASSERT_EQ(key.Setup("TX.TF", 1, nullptr, "test"), 1);
  CStockKey::MinTick_K& k = key.m_mapMinTickK[FreqType(2)];
  k.m_pData = new uint8_t[53 * 4];
  k.m_nSize = 4;
  k.m_nCount = 3;
  k.m_nState = 17;
  key.m_mapMinTickL2[FreqType(2)].m_pData = new uint8_t[56];
  key.m_mapMinTick[FreqType(2)].resize(3);
  key.Release();
  EXPECT_TRUE(key.m_mapMinTickK.empty());
  EXPECT_TRUE(key.m_mapMinTickL2.empty());
  EXPECT_TRUE(key.m_mapMinTick.empty());
}

}  // namespace

TEST_F(MergeEngineTest, EachSymbolMergesAlongItsOwnSections) {
  // Merges of two symbols taking turns: the sections of one never place
  // the other's trades. A trade at 09:45 lies in the 09:45 bar of an
  // 08:45-13:45 section, and in the last bar (09:25) of a 09:00-09:30 one.
  const VQHANDLE wide = Symbol({{20210723, 35100, 100, 1}});  // 09:45
  BaseAttr attr = MakeAttr("MTX.TF", 8, {{51, 8, 8, false}});
  attr.m_anTradeTime[0] = 9000930;
  market().AddSymbol(attr);
  market().SetMinuteTrades("MTX.TF", 20210723, {{20210723, 35100, 100, 1}});
  const VQHANDLE narrow = VQGetSymbol("MTX.TF");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const auto& [h, want] : {std::pair{wide, 35100}, std::pair{narrow, 33900}}) {
      std::vector<uint8_t> buffer(sizeof(MinTickRecord_K) * 2);
      int count = 0, state = 0;
      ASSERT_EQ(VQMergeMinData(h, 0, buffer.data(), 2, &count, &state, FreqType(3)), 1);
      ASSERT_EQ(count, 1);
      EXPECT_EQ(At(buffer, 0).m_nTime, want);
    }
  }
}

TEST_F(MergeEngineTest, TradesMergedOneByOneFallInTheBarsOfTheirSections) {
  // The first section holding a trade places it, on its own grid, and a
  // section's end closes its last bar. Each trade is merged as it comes,
  // into 1- or 5-minute bars or into both by turns, so that a trade follows
  // one of the same or the other bar length, in the same or another section.
  auto at = [](int hh, int mm, int ss = 0) { return (hh * 60 + mm) * 60 + ss; };
  struct Bars {
    std::vector<int> times, volumes;
  };
  const struct {
    const char* what;
    int32_t sections[2];
    std::vector<int> trades;
    Bars oneMinute, fiveMinutes;
  } cases[] = {
      {"09:02-10:00 inside 08:00-12:00, whose 5-minute grid starts at 08:00",
       {9021000, 8001200},
       {at(8, 58), at(9, 1), at(9, 3), at(9, 59, 59), at(10, 0), at(10, 0, 1), at(10, 4)},
       {{at(8, 58), at(9, 1), at(9, 3), at(9, 59), at(10, 0), at(10, 4)}, {1, 1, 1, 2, 1, 1}},
       {{at(8, 55), at(9, 0), at(9, 2), at(9, 57), at(10, 0)}, {1, 1, 1, 2, 2}}},
      {"a night to 05:00 before 03:00-09:00: 05:00:00 ends the night",
       {15000500, 3000900},
       {at(5, 1), at(5, 0), at(5, 2)},
       {{at(5, 1), 86400 + at(4, 59), at(5, 2)}, {1, 1, 1}},
       {{at(5, 0), 86400 + at(4, 55), at(5, 0)}, {1, 1, 1}}},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "OV" + std::to_string(k++) + ".TF";
    BaseAttr attr = MakeAttr(id.c_str(), 8, {{51, 8, 8, false}});
    attr.m_anTradeTime[0] = c.sections[0];
    attr.m_anTradeTime[1] = c.sections[1];
    market().AddSymbol(attr);
    const VQHANDLE h = VQGetSymbol(id.c_str());
    const FreqType frequencies[] = {FreqType(2), FreqType(3)};
    const Bars* wants[] = {&c.oneMinute, &c.fiveMinutes};
    for (const std::vector<int>& merged : {std::vector<int>{0}, std::vector<int>{1}, std::vector<int>{0, 1}}) {
      SCOPED_TRACE(merged.size() == 2 ? "both by turns" : "one bar length");
      market().SetMinuteTrades(id.c_str(), 20210723, {});
      std::vector<uint8_t> buffers[2];
      int counts[2] = {}, states[2] = {};
      for (auto& b : buffers) b.resize(sizeof(MinTickRecord_K) * 8);
      for (const int t : c.trades) {
        const vq::MinuteTrade trade{20210723, t, 100, 1};
        market().AppendMinuteTrades(id.c_str(), &trade, 1);
        for (const int f : merged)
          ASSERT_EQ(VQMergeMinData(h, 0, buffers[f].data(), 8, &counts[f], &states[f], frequencies[f]), 1);
      }
      for (const int f : merged) {
        SCOPED_TRACE(int(frequencies[f]));
        ASSERT_EQ(counts[f], int(wants[f]->times.size()));
        for (int i = 0; i < counts[f]; ++i) {
          SCOPED_TRACE(i);
          EXPECT_EQ(At(buffers[f], i).m_nTime, wants[f]->times[size_t(i)]);
          EXPECT_EQ(At(buffers[f], i).m_nVolume, wants[f]->volumes[size_t(i)]);
        }
      }
    }
  }
}
