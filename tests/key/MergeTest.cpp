// N-minute bars merged along a key's traded sections, and the engine
// frequency they build from.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "zustock/MergeBars.h"

#include "HistoryFixture.h"

namespace zutest {
namespace {

using Access = CStockKeyTestAccess;
// A Monday, so its night section starts on Friday, 20210723, while the trading date of those bars
// is already this one.
constexpr long kDate = 20210726;

// The index is set to 7 so that a merged bar showing 0 proves the merge writes its own. Prices
// become integers unscaled, because the symbol has no decimals.
ZUHistData Converted(const VQHistBar& b) {
  return ZUHistData{b.m_nTradeDate, b.m_nDate, b.m_nTime, b.m_dVolume, 7, int32_t(b.m_dClose), int32_t(b.m_dOpen),
                    int32_t(b.m_dHigh), int32_t(b.m_dLow)};
}

std::vector<ZUHistData> Converted(const std::vector<VQHistBar>& bars) {
  std::vector<ZUHistData> out;
  for (const VQHistBar& b : bars) out.push_back(Converted(b));
  return out;
}

class MergeTest : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    // Each section packs open and close as two HHMM numbers: 15000500 is 15:00 to 05:00 and
    // 8451345 is 08:45 to 13:45. The night section comes first in the trading day.
    SetUpKey(FuturesAttr("M.TF", {15000500, 8451345}));
  }
};

// Groups are counted from the section's open, not from the full hour. The 301 bars include both
// ends, so 300 of them fill 60 groups and the bar at the close forms one of its own.
TEST_F(MergeTest, FiveMinuteGroupsFollowTheSectionStart) {
  // The day's bars 08:45-13:45, and one stamped after the close.
  std::vector<VQHistBar> engine = MinuteBars(kDate, kDate, 845, 301);
  market().SetHistBars("M.TF", kEngineMin1, engine);
  std::vector<ZUHistData> bars = Converted(engine);
  bars.push_back(Converted(Bar(kDate, kDate, 140000, 1)));
  auto [out, k] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 5, 100, false);
  // Merge returns a heap array together with the number of groups; the caller owns the array.
  std::unique_ptr<ZUHistData[]> owned(out);
  ASSERT_EQ(k, 61);  // 60 full groups and 13:45 alone; 14:00 dropped
  // 08:45-08:49 is group 0 (08:49 its last member), 08:50 opens group 1.
  EXPECT_EQ(out[0].m_nTime, 84500);
  EXPECT_EQ(out[0].m_nOpen, 100);
  EXPECT_EQ(out[0].m_nClose, 104);
  EXPECT_EQ(out[0].m_nHigh, 104);
  EXPECT_EQ(out[0].m_nLow, 100);
  EXPECT_EQ(out[0].m_dVolume, 5);
  EXPECT_EQ(out[0].m_nIndex, 0);
  EXPECT_EQ(out[1].m_nTime, 85000);
  EXPECT_EQ(out[1].m_nOpen, 105);
  EXPECT_EQ(out[60].m_nTime, 134500);
  EXPECT_EQ(out[60].m_dVolume, 1);
}

// Groups run on across midnight within the night section and start afresh at the day section's
// open. The night has 14 * 60 + 1 = 841 bars, all of trading date kDate although their calendar
// dates differ.
TEST_F(MergeTest, NightThenDayAcrossMidnight) {
  std::vector<VQHistBar> engine = MinuteBars(kDate, 20210723, 1500, 841);  // 15:00 .. 05:00
  for (const VQHistBar& b : MinuteBars(kDate, kDate, 845, 301, 2000)) engine.push_back(b);
  market().SetHistBars("M.TF", kEngineMin1, engine);
  std::vector<ZUHistData> bars = Converted(engine);
  auto [out, k] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 60, 100, false);
  std::unique_ptr<ZUHistData[]> owned(out);
  // Night: 14 full hours and 05:00 alone; day: 5 hours and 13:45 alone.
  ASSERT_EQ(k, 15 + 6);
  EXPECT_EQ(out[8].m_nTime, 230000);
  // Nine hours after 15:00 is midnight, so group 9 carries the next calendar date and opens with
  // bar 540.
  EXPECT_EQ(out[9].m_nTime, 0);
  EXPECT_EQ(out[9].m_nDate, 20210724);
  EXPECT_EQ(out[9].m_nOpen, 100 + 540);
  EXPECT_EQ(out[9].m_dVolume, 60);
  EXPECT_EQ(out[14].m_nTime, 50000);
  EXPECT_EQ(out[15].m_nTime, 84500);
  EXPECT_EQ(out[15].m_nOpen, 2000);
  EXPECT_EQ(out[20].m_nTime, 134500);
}

// Of groups 0 to 24, fromEnd keeps 15 to 24 and still returns them oldest first: the first opens
// at 100 + 15 * 5 = 175, the last closes at 224. Without it groups 0 to 9 are kept.
TEST_F(MergeTest, CountsEndsAndBadArguments) {
  // 25 groups of 5 minutes; the last 10 with fromEnd.
  std::vector<VQHistBar> engine = MinuteBars(kDate, kDate, 845, 125);
  market().SetHistBars("M.TF", kEngineMin1, engine);
  std::vector<ZUHistData> bars = Converted(engine);
  auto [last, k] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 5, 10, true);
  std::unique_ptr<ZUHistData[]> a(last);
  ASSERT_EQ(k, 10);
  EXPECT_EQ(last[0].m_nOpen, 100 + 15 * 5);
  EXPECT_EQ(last[9].m_nClose, 100 + 124);
  auto [first, k2] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 5, 10, false);
  std::unique_ptr<ZUHistData[]> b(first);
  EXPECT_EQ(k2, 10);
  EXPECT_EQ(first[9].m_nOpen, 100 + 45);
  // More room than groups: the rest stays zero.
  auto [roomy, k3] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 5, 30, true);
  std::unique_ptr<ZUHistData[]> c(roomy);
  EXPECT_EQ(k3, 25);
  EXPECT_EQ(roomy[0].m_nOpen, 100);
  // The array has room for maxCount groups, not just for those found, so entries 25 to 29 may be
  // read and are zero.
  EXPECT_EQ(roomy[29].m_nTime, 0);
  // n <= 0 divided by zero; a negative maxCount allocated a negative count.
  for (auto [n, maxCount] : {std::pair{0, 10}, {-5, 10}, {5, -1}}) {
    // Refused arguments give a null array and a count of 0, so there is nothing to free here.
    auto [none, zero] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), n, maxCount, false);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(zero, 0);
  }
  auto [empty, z] = Access::Merge(key, kMin1, nullptr, 5, 5, 10, false);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(z, 0);
}

TEST_F(MergeTest, BarsOutOfOrderStillGroupInKeyOrder) {
  std::vector<VQHistBar> engine = MinuteBars(kDate, kDate, 845, 10);
  market().SetHistBars("M.TF", kEngineMin1, engine);
  std::vector<ZUHistData> bars = Converted(engine);
  // Input order is now 0, 7, 2, 3, 4, 5, 6, 1, 8, 9. Group 0 thus closes with bar 1 at 101, and
  // group 1 opens with bar 7 at 107 while its low of 105 comes from bar 5.
  std::swap(bars[1], bars[7]);  // 08:52 second, 08:46 eighth
  auto [out, k] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), 5, 10, false);
  std::unique_ptr<ZUHistData[]> owned(out);
  ASSERT_EQ(k, 2);
  // Members keep their input order: 08:46 came last into group 0, 08:52
  // first into group 1 (whose time and open it gives).
  EXPECT_EQ(out[0].m_nTime, 84500);
  EXPECT_EQ(out[0].m_nOpen, 100);
  EXPECT_EQ(out[0].m_nClose, 101);
  EXPECT_EQ(out[0].m_nHigh, 104);
  EXPECT_EQ(out[0].m_dVolume, 5);
  EXPECT_EQ(out[1].m_nTime, 85200);
  EXPECT_EQ(out[1].m_nOpen, 107);
  EXPECT_EQ(out[1].m_nLow, 105);
  EXPECT_EQ(out[1].m_nClose, 109);
}

// Runs the free function against the key's own merge on the same bars. The only link between the
// two is sectionsOf, which hands over the key's sections for a trading date.
TEST_F(MergeTest, FreeMergeWithTheKeysSectionsMatchesTheKeys) {
  std::vector<VQHistBar> engine = MinuteBars(kDate, 20210723, 1500, 841);
  for (const VQHistBar& b : MinuteBars(kDate, kDate, 845, 301, 2000)) engine.push_back(b);
  market().SetHistBars("M.TF", kEngineMin1, engine);
  std::vector<ZUHistData> bars = Converted(engine);
  // This exchanges a night bar with a day bar, so the disorder crosses the section border and not
  // just a group.
  std::swap(bars[3], bars[900]);  // out of order: the slow road too
  int asked = 0;
  auto sectionsOf = [&](long date) {
    // Counts the calls: all 1142 bars share one trading date, so their sections should be asked
    // for once, not once per bar.
    ++asked;
    ZUTradeSections s{};
    for (int i = 0; i < 4; ++i) s[size_t(i)] = key.GetTradeTime(kMin1, date, i);
    return s;
  };
  for (int n : {1, 5, 60, 135}) {
    SCOPED_TRACE(n);
    // The number of bars as maxCount can never cut the result, even at n = 1 where each bar is its
    // own group.
    auto [want, k] = Access::Merge(key, kMin1, bars.data(), int(bars.size()), n, int(bars.size()), false);
    std::unique_ptr<ZUHistData[]> owned(want);
    // Starts with one stale element, so the size check below also shows that the result replaces
    // the content instead of adding to it.
    std::vector<ZUHistData> got{ZUHistData{}};
    asked = 0;
    ASSERT_TRUE(zuStockMergeNMinBars(bars.data(), int(bars.size()), n, sectionsOf, got));
    EXPECT_EQ(asked, 1);  // one trading date
    ASSERT_EQ(int(got.size()), k);
    // Member by member: the records' padding bytes carry no value.
    auto fields = [](const ZUHistData& b) {
      return std::make_tuple(b.m_nTradeDate, b.m_nDate, b.m_nTime, b.m_dVolume, b.m_nIndex, b.m_nClose, b.m_nOpen,
                             b.m_nHigh, b.m_nLow);
    };
    for (int i = 0; i < k; ++i) EXPECT_EQ(fields(got[size_t(i)]), fields(want[i])) << i;
  }
  // Bad lengths and throwing sections fail with nothing out; no bars, or
  // no sections, merge to nothing.
  std::vector<ZUHistData> out{ZUHistData{}};
  EXPECT_FALSE(zuStockMergeNMinBars(bars.data(), int(bars.size()), 0, sectionsOf, out));
  EXPECT_TRUE(out.empty());
  auto throwing = [](long) -> ZUTradeSections { throw 1; };
  // An exception from the callback must not get out of the merge; it comes back as false.
  EXPECT_FALSE(zuStockMergeNMinBars(bars.data(), int(bars.size()), 5, throwing, out));
  EXPECT_TRUE(zuStockMergeNMinBars(nullptr, 5, 5, sectionsOf, out));
  EXPECT_TRUE(out.empty());
  // Sections that are all zero contain no bar, so every bar is dropped. That counts as success
  // with no groups, unlike a bad length.
  EXPECT_TRUE(zuStockMergeNMinBars(bars.data(), int(bars.size()), 5, [](long) { return ZUTradeSections{}; }, out));
  EXPECT_TRUE(out.empty());
}

// The base is the longest engine frequency that divides the minutes evenly, and the factor is how
// many of its bars make one group. For 135 minutes this is frequency 5 with 9 bars of 15 minutes;
// 7 minutes fall back to 7 one-minute bars, frequency 2.
TEST_F(MergeTest, BaseFrequencyAndFactor) {
  struct {
    int minutes, freq, factor;
  } cases[] = {{20, 4, 2}, {45, 5, 3}, {135, 5, 9}, {120, 7, 2}, {90, 6, 3}, {3, 2, 3}, {2, 2, 2}, {5, 3, 1}, {7, 2, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(Access::BaseFreq(key, c.minutes), c.freq);
    EXPECT_EQ(Access::Factor(key, c.minutes), c.factor);
  }
}

}  // namespace
}  // namespace zutest
