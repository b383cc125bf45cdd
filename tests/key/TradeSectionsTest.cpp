// Frequencies, traded sections and segment dates of a key.
#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "history/HistoryInternal.h"

namespace zutest {
namespace {

using Access = CStockKeyTestAccess;
// Dates are plain YYYYMMDD integers, so adding to one is not calendar arithmetic: kDate + 1 is the
// next day, but kDate + 7 is 20210733, which serves merely as a date without bars.
constexpr long kDate = 20210726;

// The argument type picks the overload of beta_From: a FrequencyType becomes the engine's number,
// and a FreqType is turned back. The round trip can change the value, since 17 and 26 both become
// 23 and 23 comes back as 17. A number without a counterpart gives 0.
TEST(FrequencyTest, ConversionsAndBarLengths) {
  struct {
    int frequency, engine, back;
  } cases[] = {{1, 1, 1}, {7, 7, 7}, {16, 16, 16}, {17, 23, 17}, {18, 24, 18}, {24, 30, 24},
               {25, 0, 0}, {26, 23, 17}, {27, 17, 27}, {32, 22, 32}, {0, 0, 0},  {33, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    EXPECT_EQ(CStockKey::beta_From(FrequencyType(c.frequency)), c.engine);
    EXPECT_EQ(CStockKey::beta_From(CStockKey::beta_From(FrequencyType(c.frequency))), c.back);
  }
  // Engine number 32 comes back as 26, although 26 itself goes out as 23, so the two directions
  // are not inverses.
  EXPECT_EQ(CStockKey::beta_From(FreqType(32)), 26);
  EXPECT_EQ(CStockKey::beta_From(FreqType(31)), 0);
  // Pairs of frequency and bar length in minutes; a frequency without a length in minutes, such as
  // 1, 8 or 25, gives 0.
  const int minutes[][2] = {{2, 1}, {3, 5}, {4, 10}, {5, 15}, {6, 30}, {7, 60}, {17, 20}, {18, 3},
                            {19, 45}, {20, 90}, {21, 120}, {22, 180}, {23, 2}, {24, 135}, {1, 0}, {8, 0}, {25, 0}};
  for (const auto& [f, m] : minutes) EXPECT_EQ(CStockKey::TransformToMin(FrequencyType(f)), m) << f;
}

TEST(SectionRangesTest, JoinAtMidnightAndCrossingDefaults) {
  using zustock::detail::RangesOfSections;
  // A section packs its start and end as HHMM * 10000 + HHMM, and ranges are in seconds. 8451345
  // is 08:45 to 13:45, or 31500 to 49500. 21002400 followed by 230 (00:00 to 02:30) joins into one
  // range ending at 86400 + 9000 = 95400. A 0 in first place gives no ranges, even with a real
  // section after it.
  struct {
    long sections[4];
    zustock::detail::SectionRanges want;
  } cases[] = {
      {{21002400, 230, NO_VALUE, NO_VALUE}, {{75600, 95400}}},
      {{8451345, NO_VALUE, 8451345, NO_VALUE}, {{31500, 49500}}},
      {{15002400, 500, 8451345, 0}, {{54000, 104400}, {31500, 49500}}},
      // A default that crosses midnight ends on the next calendar day.
      {{21000230, 0, 0, 0}, {{75600, 95400}}},
      {{15000500, 8451345, 0, 0}, {{54000, 104400}, {31500, 49500}}},
      {{0, 8451345, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sections[0]);
    EXPECT_EQ(RangesOfSections(c.sections), c.want);
  }
}

TEST_F(HistoryTest, NightBarsAcrossMidnightMakeOneSection) {
  const BaseAttr attr = FuturesAttr("N.TF", {8451345});
  SetUpKey(attr);
  // 21:00 to 02:30 without a gap: 330 bars, the calendar date changing.
  market().SetHistBars("N.TF", kEngineMin1, MinuteBars(kDate, 20210723, 2100, 331));
  // The stored form cuts the night at midnight, so one run of bars fills two slots: 21:00 to
  // 24:00, then 00:00 to 02:30 with its leading zeros gone. Ranges joins them again.
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 21002400);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 1), 230);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 2), NO_VALUE);
  EXPECT_EQ(Access::Ranges(key, kMin1, kDate), (zustock::detail::SectionRanges{{75600, 95400}}));
  EXPECT_EQ(Access::Index(key, kMin1, kDate, 11500), 0);
  EXPECT_EQ(Access::Begin(key, kMin1, kDate, 11500), 75600);
  // Times are HHMMSS. 01:15 belongs to the part after midnight, so a day is added: 4500 + 86400 =
  // 90900. 21:30 stays at 77400.
  EXPECT_EQ(Access::Cross(key, kMin1, kDate, 11500), 90900);
  EXPECT_EQ(Access::Cross(key, kMin1, kDate, 213000), 77400);
  EXPECT_EQ(Access::Index(key, kMin1, kDate, 100000), NO_VALUE);
  EXPECT_EQ(Access::Begin(key, kMin1, kDate, 100000), NO_VALUE);
  // Outside the sections Cross still converts, giving the plain 36000 seconds of 10:00, while
  // Index and Begin have no value.
  EXPECT_EQ(Access::Cross(key, kMin1, kDate, 100000), 36000);
}

TEST_F(HistoryTest, UnusableDaysFallBackToDefaultsUncached) {
  const BaseAttr attr = FuturesAttr("D.TF", {8451345, 15000500});
  SetUpKey(attr);
  // One bar gives one HHMM and no pair.
  market().SetHistBars("D.TF", kEngineMin1, {Bar(kDate, kDate, 90000, 100)});
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 8451345);
  // The default must not be stored under the date, or it would keep standing in for sections from
  // bars that arrive later.
  EXPECT_FALSE(key.m_mapTradeTime.count({kMin1, kDate}));
  // Five sections: every other minute.
  std::vector<VQHistBar> gaps;
  // Bars at 09:00, 09:02 and so on to 09:08 have no neighbour a minute away, so each is a section
  // of its own, one more than the four slots of a day.
  for (int m = 0; m < 10; m += 2) gaps.push_back(Bar(kDate + 1, kDate + 1, 90000 + m * 100, 100));
  market().SetHistBars("D.TF", kEngineMin1, gaps);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate + 1, 0), 8451345);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate + 1, 1), 15000500);
  EXPECT_FALSE(key.m_mapTradeTime.count({kMin1, kDate + 1}));
  // No bars at all: the crossing default still holds its night times.
  EXPECT_EQ(Access::Index(key, kMin1, kDate + 2, 10000), 1);
  // 01:00 falls in the second default, 15:00 to 05:00: 3600 + 86400 = 90000, counted from a range
  // that begins at 54000.
  EXPECT_EQ(Access::Cross(key, kMin1, kDate + 2, 10000), 90000);
  EXPECT_EQ(Access::Begin(key, kMin1, kDate + 2, 10000), 54000);
}

TEST_F(HistoryTest, PastTheSectionsIsNoValueAndCachesNothing) {
  const BaseAttr attr = FuturesAttr("S.TF", {8451345});
  SetUpKey(attr);
  std::vector<VQHistBar> bars = MinuteBars(kDate, kDate, 900, 3);
  // The gap between 09:02 and 10:00 splits the bars into two sections.
  for (const VQHistBar& b : MinuteBars(kDate, kDate, 1000, 3)) bars.push_back(b);
  market().SetHistBars("S.TF", kEngineMin1, bars);
  // Slot 3 is asked for while the day has no entry yet; the call after it, for slot 0, is the one
  // that stores the day, padded to four slots with NO_VALUE.
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 3), NO_VALUE);
  EXPECT_FALSE(key.m_mapTradeTime.count({kMin1, kDate}));
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 9000902);
  ASSERT_TRUE(key.m_mapTradeTime.count({kMin1, kDate}));
  EXPECT_EQ(key.m_mapTradeTime.at({kMin1, kDate}), (std::vector<long>{9000902, 10001002, NO_VALUE, NO_VALUE}));
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 1), 10001002);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 3), NO_VALUE);
  // A negative index has no slot (it read slot -1 of the new entry).
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, -1), 0);
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate + 7, -1), 0);
  // An index past the end gives NO_VALUE, whereas a negative one gives 0.
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 4), NO_VALUE);
}

TEST_F(HistoryTest, LiveDayCacheFollowsNewBarsAndNewSymbol) {
  const BaseAttr attr = FuturesAttr("L.TF", {8451345});
  SetUpKey(attr);
  market().SetHistBars("L.TF", kEngineMin1, MinuteBars(kDate, kDate, 845, 15));
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 8450859);
  // Later in the day the same date has more bars: the sections follow
  // (they stayed 08:45-08:59, and a merge dropped every later bar).
  market().SetHistBars("L.TF", kEngineMin1, MinuteBars(kDate, kDate, 845, 60));
  // Sixty bars from 08:45 end at 09:44. The stored entry ended at 08:59, so 09:30 in the next
  // check lies inside the refreshed section alone.
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 8450944);
  EXPECT_EQ(Access::Index(key, kMin1, kDate, 93000), 0);

  // Set up for another symbol, the key forgets the first one's sections.
  const BaseAttr other = FuturesAttr("M.TF", {8451345});
  market().AddSymbol(other);
  market().SetHistBars("M.TF", kEngineMin1, MinuteBars(kDate, kDate, 1000, 5));
  ASSERT_EQ(key.Setup("M.TF"), 1);
  // The cache is keyed by frequency and date without the symbol, and both are the same here, so an
  // entry surviving Setup would return 08:45 to 09:44 for this symbol.
  EXPECT_EQ(key.GetTradeTime(kMin1, kDate, 0), 10001004);
}

TEST_F(HistoryTest, DefaultSectionsPreferTheLiveQuote) {
  BaseAttr attr = FuturesAttr("Q.TW", {9001330, 0, 0, 0}, 1);
  attr.m_nHeaderType = 22;
  attr.m_nHeaderSize = 1024;
  std::vector<uint8_t> header(1024, 0);
  const int32_t live = 8301400;
  // Offset 299 is not aligned for a 32-bit integer, hence memcpy instead of a store through a cast
  // pointer.
  std::memcpy(header.data() + 299, &live, 4);  // field 306 of header type 22
  SetUpKey(attr, header);
  EXPECT_EQ(key.GetTradeTime(0), 8301400);
  EXPECT_EQ(key.GetTradeTime(1), 0);
  EXPECT_EQ(key.GetTradeTime(-1), 0);
  // Without a date, an index past the four sections gives 0, unlike the dated overload, which
  // gives NO_VALUE.
  EXPECT_EQ(key.GetTradeTime(4), 0);
}

TEST_F(HistoryTest, LiveSectionBeyondTheHeaderIsNotRead) {
  // Header type 22 puts field 306 at byte 299; a 64-byte header ends
  // before it, so the symbol's default stands.
  BaseAttr attr = FuturesAttr("Q.TW", {9001330, 0, 0, 0}, 1);
  attr.m_nHeaderType = 22;
  attr.m_nHeaderSize = 64;
  SetUpKey(attr, std::vector<uint8_t>(64, 0x11));
  EXPECT_EQ(key.GetTradeTime(0), 9001330);
}

TEST_F(HistoryTest, SegmentDatesOfANightThatBeginsOnFriday) {
  // The trading day 2021-07-26 (a Monday) begins on Friday 2021-07-23 at
  // 15:00; its night runs past midnight into Saturday.
  const BaseAttr attr = FuturesAttr("TX.TF", {15000500, 8451345});
  // The three times are the quote time, field 124 (start) and field 125 (end). The start and end
  // dates come from the last two, so they can differ by a weekend.
  SetUpKey(attr, QuoteHeader(LocalTime(20210726, 101500), LocalTime(20210723, 150000), LocalTime(20210726, 84500)));
  EXPECT_EQ(key.GetTradingDate(), 20210726u);
  EXPECT_EQ(key.GetStartDate(), 20210723u);
  EXPECT_EQ(key.GetEndDate(), 20210726u);
  struct {
    long seconds;
    long want;
  } cases[] = {{54000, 20210723}, {86399, 20210723}, {0, 20210724}, {3600, 20210724}, {18000, 20210724},
               {31500, 20210726}, {49500, 20210726}};
  // Seconds count from midnight of the calendar day, so the tail of the night arrives as 0 to
  // 18000 and takes the day after the start date. The day session takes the end date.
  for (const auto& c : cases) EXPECT_EQ(key.GetSegDate(c.seconds), c.want) << c.seconds;
  long starts[2] = {}, ends[2] = {}, dates[2] = {};
  int count = 0;
  key.GetSegDataParam(starts, ends, dates, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dates[0], 20210723);
  EXPECT_EQ(dates[1], 20210726);
  EXPECT_EQ(starts[0], 54000);
  // The night ends at 86400 + 18000 = 104400, past one day, because its segment is dated by the
  // day it begins.
  EXPECT_EQ(ends[0], 104400);
  EXPECT_EQ(starts[1], 31500);
  EXPECT_EQ(ends[1], 49500);
}

TEST_F(HistoryTest, DatesWithoutSegmentTimes) {
  // Exchange 6 has no end date even with field 125 set; 124 at the epoch
  // leaves one segment dated by the quote time.
  const BaseAttr attr = FuturesAttr("E.TF", {8451345, -1}, 6);
  SetUpKey(attr, QuoteHeader(LocalTime(20210726, 101500), LocalTime(19700101, 60000), LocalTime(20210726)));
  EXPECT_EQ(key.GetEndDate(), (unsigned long)NO_VALUE);
  EXPECT_EQ(key.GetStartDate(), (unsigned long)NO_VALUE);
  long starts[2] = {}, ends[2] = {}, dates[2] = {};
  int count = 0;
  key.GetSegDataParam(starts, ends, dates, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(dates[0], 20210726);
  EXPECT_EQ(starts[0], 31500);
  EXPECT_EQ(ends[0], 49500);
  EXPECT_EQ(key.GetSegDate(40000), 20210726);

  // A key that was not set up has no quote to take a date from.
  CStockKey bare;
  EXPECT_EQ(bare.GetTradingDate(), (unsigned long)NO_VALUE);
}

TEST_F(HistoryTest, StartDateHasNoExchangeException) {
  const BaseAttr attr = FuturesAttr("F.TF", {8451345, -1}, 6);
  // Both fields hold the same time, so the differing results below come from the exchange rule,
  // which affects the end date and not the start date.
  SetUpKey(attr, QuoteHeader(LocalTime(20210726, 101500), LocalTime(20210726, 84500), LocalTime(20210726, 84500)));
  EXPECT_EQ(key.GetStartDate(), 20210726u);
  EXPECT_EQ(key.GetEndDate(), (unsigned long)NO_VALUE);
}

}  // namespace
}  // namespace zutest
