#pragma once
// Local time of the class library: CTime (seconds since 1970 seen in the
// local time zone) and COleDateTime (an OLE date: days since 1899-12-30 as
// a double, the fraction being the time of day). Local time follows TZ.
#include <ctime>

#include "zustock/Export.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/WinTypes.h"

using DATE = double;

class ZUSTOCK_API CTime {
 public:
  CTime() noexcept = default;
  CTime(time_t time) noexcept : m_time(time) {}
  // Local calendar time. The arguments must be year >= 1900, month 1-12,
  // day 1-31, hour 0-23, minute and second 0-59; a day beyond its month
  // carries into the next month (April 31 is May 1). nDST < 0 lets the
  // platform decide daylight saving. Invalid arguments, or a time the
  // platform cannot represent, give an object that is not IsValid().
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1) noexcept;

  static CTime GetCurrentTime() noexcept;

  // Not a class-library member: false after a failed construction.
  bool IsValid() const noexcept { return m_time != kInvalid; }
  time_t GetTime() const noexcept { return m_time; }
  // The local calendar fields; each is -1 when the time has no local form.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday … 7 = Saturday
  // Fills *ptm with the local time; null when that fails.
  struct tm* GetLocalTm(struct tm* ptm) const noexcept;
  // strftime of the local time (at most 127 chars); empty on failure.
  CString Format(const char* pszFormat) const;

  friend bool operator==(const CTime& a, const CTime& b) noexcept { return a.m_time == b.m_time; }
  friend bool operator!=(const CTime& a, const CTime& b) noexcept { return a.m_time != b.m_time; }
  friend bool operator<(const CTime& a, const CTime& b) noexcept { return a.m_time < b.m_time; }

 private:
  static constexpr time_t kInvalid = -1;  // what mktime answers on failure
  int Field(int tm::*field, int offset) const noexcept;

  time_t m_time = 0;
};

class ZUSTOCK_API COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTime() noexcept = default;
  COleDateTime(DATE dtSrc) noexcept;
  // The local time of seconds since 1970; invalid when it has no local form.
  COleDateTime(time_t timeSrc) noexcept;
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;

  static COleDateTime GetCurrentTime() noexcept;

  DateTimeStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
  // Year 100-9999, month 1-12, day within its month, hour 0-23, minute and
  // second 0-59. Answers 0 and a valid object, or 1 and an invalid one.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }

  // Calendar fields, rounded to the second; -1 unless valid.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday … 7 = Saturday
  int GetDayOfYear() const noexcept;  // 1 = January 1
  // Fills rTm (tm_isdst = -1); false unless valid.
  bool GetAsTm(struct tm& rTm) const noexcept;
  // Not a class-library member: the local time as seconds since 1970.
  bool GetAsTime(time_t& rTime) const noexcept;
  // strftime of the date (at most 127 chars); empty unless valid.
  CString Format(const char* pszFormat) const;

  operator DATE() const noexcept { return m_dt; }

  DATE m_dt = 0.0;
  DateTimeStatus m_status = valid;
};
