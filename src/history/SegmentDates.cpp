// The key's trading, start and end dates and the calendar dates of the
// trading day's segments (night and day).
#include <ctime>

#include "engine/DataCheck.h"
#include "history/History.h"
#include "history/HistoryInternal.h"
#include "wire/TradeSection.h"
#include "zustock/Codes.h"

namespace zustock::detail {

long LocalDateOf(int64_t seconds) {
  const std::time_t t = std::time_t(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return NO_VALUE;
  return long(tm.tm_year + 1900) * 10000 + long(tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Civil date to day number by 400-year eras, exact for every Gregorian date.
long DaysOfDate(long yyyymmdd) {
  long y = yyyymmdd / 10000;
  const long m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

long DateOfDays(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2);
  return y * 10000 + m * 100 + d;
}

}  // namespace zustock::detail

namespace {

using zustock::detail::LocalDateOf;
using zustock::detail::SectionEndSecond;
using zustock::detail::SectionStartSecond;

// The local date of a quote field holding seconds since 1970; NO_VALUE
// when the field or the date is not valid.
unsigned long CheckedDateOf(long seconds) {
  if (!TADataUtil::CDataCheckUtil::IsDateValid(seconds)) return (unsigned long)NO_VALUE;
  const long date = LocalDateOf(seconds);
  if (date == NO_VALUE || !TADataUtil::CDataCheckUtil::IsDateValid(date) || date == 19700101) return (unsigned long)NO_VALUE;
  return (unsigned long)date;
}

// Segment bounds in seconds of day from the default sections 0 and 1.
struct SegmentBounds {
  long s0, e0, s1, e1;
  bool firstCrossesMidnight;
};

SegmentBounds BoundsOf(const CStockAttr& key) {
  SegmentBounds b{};
  const long first = key.GetDefaultTradeTime(0);
  b.s0 = SectionStartSecond(first);
  b.e0 = SectionEndSecond(first);
  b.firstCrossesMidnight = b.e0 < b.s0;
  if (b.firstCrossesMidnight) b.e0 += 86400;
  const long second = key.GetDefaultTradeTime(1);
  if (second == -1) {
    b.s1 = b.e1 = b.e0;
  } else {
    b.s1 = SectionStartSecond(second);
    b.e1 = SectionEndSecond(second);
  }
  return b;
}

// Fields 124 and 125 as the local dates of the first and last segment;
// false when either is missing or dates 1970-01-01.
bool SegmentDates(const zustock::detail::HistoryView& v, long& d1, long& d2) {
  const long first = v.host.GetField(FIELD_FIRST_SEG_TIME), last = v.host.GetField(FIELD_LAST_SEG_TIME);
  if (first == NO_VALUE || last == NO_VALUE || first < 0 || last < 0) return false;
  d1 = LocalDateOf(first);
  d2 = LocalDateOf(last);
  return d1 != NO_VALUE && d2 != NO_VALUE && d1 != 19700101 && d2 != 19700101;
}

}  // namespace

namespace zustock::detail {

unsigned long TradingDate(const HistoryView& v) { return CheckedDateOf(v.host.GetField(FIELD_TRADE_TIME)); }

unsigned long StartDate(const HistoryView& v) { return CheckedDateOf(v.host.GetField(FIELD_FIRST_SEG_TIME)); }

unsigned long EndDate(const HistoryView& v) {
  // Exchanges whose quotes carry no date of the last segment.
  constexpr int kNoEndDate[] = {5, EXCHANGE_NO_END_DATE, EXCHANGE_UNIT_BOOK};
  for (int exch : kNoEndDate)
    if (v.attr.GetExchID() == exch) return (unsigned long)NO_VALUE;
  return CheckedDateOf(v.host.GetField(FIELD_LAST_SEG_TIME));
}

long SegDate(const HistoryView& v, long t) {
  long d1 = 0, d2 = 0;
  if (!SegmentDates(v, d1, d2)) {
    const long quoteTime = v.host.GetField(FIELD_TRADE_TIME);
    const long date = LocalDateOf(quoteTime);
    return date == NO_VALUE ? 0 : date;
  }
  const SegmentBounds b = BoundsOf(v.attr);
  if (t >= b.s0 && (t <= b.e0 || t <= b.s1 + 86400)) return d1;
  // The part after midnight of a first segment that crosses it lies on the
  // calendar day after the segment's first: the night that begins on a
  // Friday ends on the Saturday, not on the Monday of the day segment.
  if (b.firstCrossesMidnight && t >= 0 && t < b.s0 && t + 86400 <= b.e0)
    return DateOfDays(DaysOfDate(d1) + 1);
  if (t < b.s1 && t > b.e1) return 0;
  return d2;
}

void SegDataParam(const HistoryView& v, long* starts, long* ends, long* dates, int& count) {
  const SegmentBounds b = BoundsOf(v.attr);
  long d1 = 0, d2 = 0;
  if (SegmentDates(v, d1, d2)) {
    if (dates) dates[0] = d1, dates[1] = d2;
    if (starts) starts[0] = b.s0, starts[1] = b.s1;
    if (ends) ends[0] = b.e0, ends[1] = b.e1;
    count = 2;
    return;
  }
  if (dates) dates[0] = LocalDateOf(v.host.GetField(FIELD_TRADE_TIME));
  if (starts) starts[0] = b.s0;
  if (ends) ends[0] = b.e0;
  count = 1;
}

}  // namespace zustock::detail
