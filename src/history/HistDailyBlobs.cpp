// Unpacking the engine's past-day blobs.
#include <cstring>
#include <ctime>

#include "history/HistDaily.h"
#include "wire/DayBlobs.h"

namespace zustock::detail {

// Turns a day blob into bars with day figures gathered in one pass, and a TA blob into a list of
// values. Both unpackers reset the target and store the request before testing the view, so a
// rejected blob leaves just frequency and date set. Change and open follow the pass, as they need
// the last price and total volume.
double LocalMidnightOf(long date) {
  std::tm tm{};
  tm.tm_year = int(date / 10000) - 1900;
  tm.tm_mon = int(date / 100 % 100) - 1;
  tm.tm_mday = int(date % 100);
  // Lets mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return double(std::mktime(&tm));
}

bool UnpackDayBlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyData& day) {
  day.Reset();
  day.m_nFreq = freq;
  day.m_nDate = date;
  const DayBlobView view(blob, length);
  if (!view.Valid()) return false;

  day.m_vecTick.reserve(view.Count());
  for (size_t i = 0; i < view.Count(); ++i) {
    const DayBlobBar b = view.Bar(i, uint32_t(date));
    day.m_dVolume += b.volume;
    day.m_dHigh = day.m_dHigh == NO_VALUE_DOUBLE || b.high > day.m_dHigh ? b.high : day.m_dHigh;
    day.m_dLow = day.m_dLow == NO_VALUE_DOUBLE || b.low < day.m_dLow ? b.low : day.m_dLow;
    day.m_dLastTime = b.time;
    day.m_dLastPrice = b.close;
    // The last member is the running total including this bar, so the volume must be added first.
    // A time of 90130 is stored as 90100, while m_dLastTime keeps 90130.
    day.m_vecTick.push_back(
        {b.date, uint32_t(b.time - b.time % 100), b.open, b.high, b.low, b.close, b.volume, b.volume, day.m_dVolume});
  }
  day.m_dDateTime = LocalMidnightOf(date);
  const double ref = view.RefPrice();
  // A reference of 0 or less counts as none, which also keeps zero out of the division below.
  day.m_dRefPrice = ref > 0 ? ref : NO_VALUE_DOUBLE;
  if (day.m_dLastPrice != NO_VALUE_DOUBLE && day.m_dRefPrice != NO_VALUE_DOUBLE) {
    day.m_dChange = day.m_dLastPrice - day.m_dRefPrice;
    // A fraction, not a percent: 102 against 100 gives 0.02.
    day.m_dChangeRatio = day.m_dChange / day.m_dRefPrice;
  }
  if (day.m_dVolume == 0) {
    if (!day.m_vecTick.empty()) day.m_dOpen = day.m_vecTick.front().m_dOpen;
  } else {
    // Bars without volume are passed over: with volumes 0, 0, 5 the third bar gives the open.
    for (const HistDailyTick& t : day.m_vecTick)
      if (t.m_dVolume != 0) {
        day.m_dOpen = t.m_dOpen;
        break;
      }
  }
  day.m_dHeader46 = view.Header46();
  day.m_dHeader54 = view.Header54();
  return true;
}

bool UnpackTABlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyTAData& ta) {
  ta.Reset();
  ta.m_nFreq = freq;
  ta.m_nDate = date;
  const TABlobView view(blob, length);
  if (!view.Valid()) return false;
  ta.m_vecValue.reserve(view.Count());
  for (size_t i = 0; i < view.Count(); ++i) {
    const TABlobValue v = view.Value(i, uint32_t(date));
    ta.m_vecValue.push_back({v.date, v.time, v.value});
  }
  return true;
}

}  // namespace zustock::detail
