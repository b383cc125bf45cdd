/*
 * Checks both time classes against known dates, in each direction between calendar fields and
 * stored number. A fixture sets the zone to UTC+8, because conversions from seconds go through
 * local time and would otherwise vary with the machine. The two classes differ in how strictly
 * they check a date, and fields of an invalid time read as -1.
 */
#include "zustock/platform/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LocalTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // POSIX counts zones westward, so -8 means eight hours ahead of UTC. tzset makes the C library
    // take up the new value.
    setenv("TZ", "CST-8", 1);  // UTC+8, no daylight saving
    tzset();
  }
};

TEST_F(LocalTime, CTimeFromSecondsAndBack) {
  // 2024-02-29 00:30:15 local is 2024-02-28 16:30:15 UTC.
  const time_t t = 1709137815;
  CTime ct(t);
  EXPECT_EQ(ct.GetYear(), 2024);
  EXPECT_EQ(ct.GetMonth(), 2);
  EXPECT_EQ(ct.GetDay(), 29);
  EXPECT_EQ(ct.GetHour(), 0);
  EXPECT_EQ(ct.GetMinute(), 30);
  EXPECT_EQ(ct.GetSecond(), 15);
  // Days are numbered from Sunday as 1.
  EXPECT_EQ(ct.GetDayOfWeek(), 5);  // Thursday
  EXPECT_EQ(ct.Format("%Y%m%d-%H%M%S"), "20240229-003015");
  EXPECT_EQ(CTime(2024, 2, 29, 0, 30, 15).GetTime(), t);
  // Second 0 is midnight UTC, which is 08:00 in this zone.
  EXPECT_EQ(CTime(1970, 1, 1, 8, 0, 0).GetTime(), 0);
}

TEST_F(LocalTime, CTimeChecksItsArguments) {
  // The day is checked against 1 to 31 and not against the length of the month, so April 31 is
  // accepted and carried over.
  struct {
    int y, m, d;
    bool valid;
  } cases[] = {{1899, 12, 31, false}, {1900, 1, 1, true}, {2024, 0, 1, false}, {2024, 13, 1, false},
               {2024, 1, 0, false},   {2024, 1, 32, false}, {2024, 4, 31, true}};
  for (const auto& c : cases) {
    // Packs the date into one readable number, such as 20240431, to identify the failing row.
    SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
    EXPECT_EQ(CTime(c.y, c.m, c.d, 0, 0, 0).IsValid(), c.valid);
  }
  CTime carried(2024, 4, 31, 0, 0, 0);  // April 31 is May 1
  EXPECT_EQ(carried.GetMonth(), 5);
  EXPECT_EQ(carried.GetDay(), 1);
  EXPECT_FALSE(CTime(2024, 1, 1, 24, 0, 0).IsValid());
  EXPECT_EQ(CTime(2024, 1, 1, 24, 0, 0).GetYear(), -1);
}

TEST_F(LocalTime, OleDateKnownValues) {
  // Day numbers of the OLE date: 0 is 1899-12-30; 1970-01-01 is 25569.
  struct {
    int y, m, d, h, mi, s;
    // Before day 0 the whole part counts days backwards while the fraction still runs forward from
    // midnight: -1.25 is one day back, 1899-12-29, at 06:00, not 18:00 two days back.
    double dt;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},    {1899, 12, 30, 6, 0, 0, 0.25},    {1900, 1, 1, 0, 0, 0, 2.0},
      {1970, 1, 1, 0, 0, 0, 25569.0},  {2000, 2, 29, 12, 0, 0, 36585.5}, {1899, 12, 29, 6, 0, 0, -1.25},
      {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    COleDateTime odt(c.y, c.m, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(odt.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(odt.m_dt, c.dt);
    // The opposite direction: the fields are worked out again from the day number alone.
    COleDateTime back(c.dt);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.m);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
    EXPECT_EQ(back.GetMinute(), c.mi);
    EXPECT_EQ(back.GetSecond(), c.s);
  }
}

TEST_F(LocalTime, OleDateInvalid) {
  // Unlike CTime, this class checks the day against the actual month, so April 31 and February 29
  // of 2023 are refused and not carried over.
  struct {
    int y, m, d, h, mi, s;
  } cases[] = {{99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
               {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
    COleDateTime odt(c.y, c.m, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(odt.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(odt.GetYear(), -1);
  }
  // Three million lies beyond 2958465, the day number of 9999-12-31.
  EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).SetDate(2023, 2, 29), 1);
}

TEST_F(LocalTime, OleDateFromSecondsIsLocal) {
  // 1709137815 is 2024-02-29 00:30:15 in UTC+8 (still the 28th in UTC).
  COleDateTime odt(time_t(1709137815));
  ASSERT_EQ(odt.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(odt.GetYear() * 10000 + odt.GetMonth() * 100 + odt.GetDay(), 20240229);
  // 31 days of January and 29 of February.
  EXPECT_EQ(odt.GetDayOfYear(), 60);
  EXPECT_EQ(odt.GetDayOfWeek(), 5);
  time_t back = 0;
  // Undoes the local conversion, so the original UTC seconds must come back.
  ASSERT_TRUE(odt.GetAsTime(back));
  EXPECT_EQ(back, 1709137815);
  EXPECT_EQ(odt.Format("%Y/%m/%d %H:%M:%S"), "2024/02/29 00:30:15");
  // A time a hair before midnight rounds to the next day's midnight.
  COleDateTime nearly(45351.0 - 0.1 / 86400.0);
  // 45351 is 2024-02-29, and the value is a tenth of a second short of it. Truncating would give
  // hour 23 of the 28th.
  EXPECT_EQ(nearly.GetDay(), 29);
  EXPECT_EQ(nearly.GetHour(), 0);
}

}  // namespace
