// zustock bars and chart with --source ticks: the TA key's minute series
// beside the history merge on the same day.
#include <algorithm>

#include "ToolFixture.h"

namespace {

using zutest::RunZustock;
using TickBarsTest = zutest::ToolTest;

TEST_F(TickBarsTest, TicksAndEngineGiveTheSameBarsForASymbolTradedEveryFiveMinutes) {
  const auto engine = RunZustock({"bars", "--freq", "5", "TX202108.TF"});
  const auto ticks = RunZustock({"bars", "--freq", "5", "--source", "ticks", "TX202108.TF"});
  ASSERT_EQ(engine.status, 0) << engine.err;
  ASSERT_EQ(ticks.status, 0) << ticks.err;
  EXPECT_EQ(ticks.out, engine.out);
  EXPECT_GT(std::count(ticks.out.begin(), ticks.out.end(), '\n'), 200);
}

TEST_F(TickBarsTest, TicksKeepTheEmptyBarsOfAThinSeries) {
  // TXO C20800 does not trade in the day session before 11:58:57: the
  // minute series shows those bars with the last price and volume 0.
  const auto ticks =
      RunZustock({"bars", "--source", "ticks", "--from", "11:50:00", "--to", "11:59:00", "TXO202108C20800.TF"});
  ASSERT_EQ(ticks.status, 0) << ticks.err;
  EXPECT_NE(ticks.out.find("11:50:00"), std::string::npos);
  EXPECT_NE(ticks.out.find("11:58:00"), std::string::npos);
  const auto chart = RunZustock({"chart", "--source", "ticks", "TXO202108C20800.TF"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_NE(chart.out.find("<svg"), std::string::npos);
}

TEST_F(TickBarsTest, UnknownSourceIsOneErrorLine) {
  const auto r = RunZustock({"bars", "--source", "csv", "TX202108.TF"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zustock: TX202108.TF: bad source 'csv' for --source (engine or ticks)\n");
}

}  // namespace
