/*
 * Implements two time types. CTime holds a time_t and is read as local time; COleDateTime holds a
 * day number in a double, with the time of day as its fraction, and a status. Both are broken down
 * into a struct tm, from which the field getters and Format take their answers; an invalid value
 * gives -1 or empty text. The OLE value itself has no time zone: local time enters only when
 * converting from or to time_t.
 */
#include "zustock/platform/Time.h"

#include <chrono>
#include <cmath>

namespace zustock::detail {
namespace {

// OLE day number of 1970-01-01, and the valid range: 100-01-01 … 9999-12-31.
constexpr long kOleDayOf1970 = 25569;
constexpr double kMinOleDate = -657434.0;
// The limit is 23:59:59 on the last day, so rounding to seconds cannot carry into year 10000.
constexpr double kMaxOleDate = 2958465.0 + 86399.0 / 86400.0;

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Counts days from 1970-01-01, negative before it: 1969-12-31 gives -1.
long DaysFromCivil(int y, int m, int d) {
  using namespace std::chrono;
  return long(sys_days(year(y) / month(unsigned(m)) / day(unsigned(d))).time_since_epoch().count());
}

// Calendar fields of an OLE date, rounded to the nearest second.
bool DecodeOleDate(double dt, struct tm& out) {
  // The negated form also rejects NaN, which fails every comparison.
  if (!(dt >= kMinOleDate && dt <= kMaxOleDate)) return false;
  double whole = std::trunc(dt);
  long dayNumber = long(whole);
  // The fraction counts forwards even for negative dates, hence fabs: -1.25 is day -1 plus 0.25 of
  // a day, or 21600 seconds, which is 1899-12-29 06:00.
  long seconds = std::lround(std::fabs(dt - whole) * 86400.0);
  if (seconds >= 86400) {
    // A time rounded up to midnight belongs to the next calendar day
    // (negative dates count their time forwards too).
    seconds -= 86400;
    ++dayNumber;
  }
  using namespace std::chrono;
  sys_days days{std::chrono::days(dayNumber - kOleDayOf1970)};
  year_month_day ymd(days);
  out = {};
  out.tm_year = int(ymd.year()) - 1900;
  out.tm_mon = int(unsigned(ymd.month())) - 1;
  out.tm_mday = int(unsigned(ymd.day()));
  out.tm_hour = int(seconds / 3600);
  out.tm_min = int(seconds / 60 % 60);
  out.tm_sec = int(seconds % 60);
  out.tm_wday = int(weekday(days).c_encoding());
  out.tm_yday = int((days - sys_days(ymd.year() / January / 1)).count());
  // Leaves it to mktime, as called in GetAsTime, to decide whether daylight saving applies.
  out.tm_isdst = -1;
  return true;
}

CString FormatTm(const struct tm& tm, const char* pszFormat) {
  if (!pszFormat) return CString();
  char text[128];
  // strftime returns 0 when the text and its NUL do not fit the 128 bytes, and the result is then
  // empty.
  size_t n = std::strftime(text, sizeof text, pszFormat, &tm);
  return CString(text, int(n));
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

// The value stays kInvalid unless all fields pass the range check. The day is checked only against
// 31, and mktime carries any excess over: 2023-02-30 becomes 2 March.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) noexcept {
  m_time = kInvalid;
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
      nMin > 59 || nSec < 0 || nSec > 59)
    return;
  struct tm tm = {};
  tm.tm_year = nYear - 1900;
  tm.tm_mon = nMonth - 1;
  tm.tm_mday = nDay;
  tm.tm_hour = nHour;
  tm.tm_min = nMin;
  tm.tm_sec = nSec;
  // A negative nDST lets the C library work out daylight saving; zero and positive values state it
  // outright.
  tm.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
  m_time = std::mktime(&tm);
}

CTime CTime::GetCurrentTime() noexcept { return CTime(std::time(nullptr)); }

struct tm* CTime::GetLocalTm(struct tm* ptm) const noexcept {
  if (!ptm || !IsValid()) return nullptr;
  return localtime_r(&m_time, ptm);
}

// Serves the getters: reads one member of the local time and adds the offset that makes it a
// calendar number. A tm_year of 123 plus 1900 gives 2023, and tm_mon 0 plus 1 gives January as 1.
int CTime::Field(int tm::*field, int offset) const noexcept {
  struct tm tm;
  return GetLocalTm(&tm) ? tm.*field + offset : -1;
}

int CTime::GetYear() const noexcept { return Field(&tm::tm_year, 1900); }
int CTime::GetMonth() const noexcept { return Field(&tm::tm_mon, 1); }
int CTime::GetDay() const noexcept { return Field(&tm::tm_mday, 0); }
int CTime::GetHour() const noexcept { return Field(&tm::tm_hour, 0); }
int CTime::GetMinute() const noexcept { return Field(&tm::tm_min, 0); }
int CTime::GetSecond() const noexcept { return Field(&tm::tm_sec, 0); }
// Sunday is 1 and Saturday 7.
int CTime::GetDayOfWeek() const noexcept { return Field(&tm::tm_wday, 1); }

CString CTime::Format(const char* pszFormat) const {
  struct tm tm;
  return GetLocalTm(&tm) ? FormatTm(tm, pszFormat) : CString();
}

// The number is kept even when it is out of range; only the status tells.
COleDateTime::COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc) {
  struct tm tm;
  m_status = DecodeOleDate(dtSrc, tm) ? valid : invalid;
}

COleDateTime::COleDateTime(time_t timeSrc) noexcept {
  struct tm tm;
  if (!localtime_r(&timeSrc, &tm)) {
    m_status = invalid;
    return;
  }
  SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime COleDateTime::GetCurrentTime() noexcept { return COleDateTime(std::time(nullptr)); }

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  // The month test must come before DaysInMonth, which uses the month as a table index. The order
  // of the conditions ensures that.
  if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
      nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
    m_dt = 0.0;
    m_status = invalid;
    return 1;
  }
  long dayNumber = DaysFromCivil(nYear, nMonth, nDay) + kOleDayOf1970;
  double time = double(nHour * 3600 + nMin * 60 + nSec) / 86400.0;
  // Before 1899-12-30 the whole part counts days backwards while the
  // fraction still counts the time forwards.
  m_dt = dayNumber >= 0 ? double(dayNumber) + time : double(dayNumber) - time;
  m_status = valid;
  return 0;
}

bool COleDateTime::GetAsTm(struct tm& rTm) const noexcept {
  return m_status == valid && DecodeOleDate(m_dt, rTm);
}

bool COleDateTime::GetAsTime(time_t& rTime) const noexcept {
  struct tm tm;
  if (!GetAsTm(tm)) return false;
  time_t t = std::mktime(&tm);
  // mktime reports failure as -1; rTime is written only on success.
  if (t == time_t(-1)) return false;
  rTime = t;
  return true;
}

namespace {
int OleField(const COleDateTime& dt, int tm::*field, int offset) {
  struct tm tm;
  return dt.GetAsTm(tm) ? tm.*field + offset : -1;
}
}  // namespace

int COleDateTime::GetYear() const noexcept { return OleField(*this, &tm::tm_year, 1900); }
int COleDateTime::GetMonth() const noexcept { return OleField(*this, &tm::tm_mon, 1); }
int COleDateTime::GetDay() const noexcept { return OleField(*this, &tm::tm_mday, 0); }
int COleDateTime::GetHour() const noexcept { return OleField(*this, &tm::tm_hour, 0); }
int COleDateTime::GetMinute() const noexcept { return OleField(*this, &tm::tm_min, 0); }
int COleDateTime::GetSecond() const noexcept { return OleField(*this, &tm::tm_sec, 0); }
int COleDateTime::GetDayOfWeek() const noexcept { return OleField(*this, &tm::tm_wday, 1); }
// Counts from 1, so 1 January gives 1.
int COleDateTime::GetDayOfYear() const noexcept { return OleField(*this, &tm::tm_yday, 1); }

CString COleDateTime::Format(const char* pszFormat) const {
  struct tm tm;
  return GetAsTm(tm) ? FormatTm(tm, pszFormat) : CString();
}
