#pragma once
// The key's past-day objects. Their contents are unpacked from the
// engine's day blobs; a key holds at most one day.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "zustock/Types.h"

// One bar of the past day; prices unscaled.
struct HistDailyTick {
  uint32_t m_nDate;  // YYYYMMDD
  uint32_t m_nTime;  // HHMM00: the bar's time with the seconds set to 0
  double m_dOpen, m_dHigh, m_dLow, m_dClose;
  double m_dVolume, m_dVolume2;
  double m_dTotalVolume;  // running volume of the day
};

struct HistDailyData {
  int m_nFreq = 1;
  long m_nDate = 0;
  std::vector<std::pair<int, int>> m_vecTimeSection;  // nothing fills it
  std::vector<HistDailyTick> m_vecTick;
  bool m_bAcrossDate = false;  // nothing sets it
  double m_dDateTime = 0;      // the date at local midnight, seconds since 1970
  double m_dLastTime = NO_VALUE_DOUBLE;  // HHMMSS of the last bar
  double m_dLastPrice = NO_VALUE_DOUBLE;
  double m_dRefPrice = NO_VALUE_DOUBLE;
  double m_dChange = NO_VALUE_DOUBLE;
  double m_dChangeRatio = NO_VALUE_DOUBLE;  // change / reference price
  double m_dVolume = 0;
  double m_dOpen = NO_VALUE_DOUBLE;
  double m_dHigh = NO_VALUE_DOUBLE, m_dLow = NO_VALUE_DOUBLE;
  double m_dHeader46 = NO_VALUE_DOUBLE, m_dHeader54 = NO_VALUE_DOUBLE;

  void Reset() { *this = HistDailyData(); }
};

struct HistDailyTAValue {
  uint32_t m_nDate;
  uint32_t m_nTime;  // HHMMSS
  uint32_t m_nValue;
};

struct HistDailyTAData {
  int m_nFreq = 1;
  long m_nDate = 0;
  std::vector<HistDailyTAValue> m_vecValue;
  uint32_t m_nWord = 0;

  void Reset() { *this = HistDailyTAData(); }
};

namespace zustock::detail {

// Seconds since 1970 of local midnight of a YYYYMMDD date.
double LocalMidnightOf(long date);

// Fills `day` (reset, request kept) from the blob (wire/DayBlobs.h gives
// the layouts); false when the blob is not valid.
bool UnpackDayBlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyData& day);
bool UnpackTABlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyTAData& ta);

}  // namespace zustock::detail
