// Unpacking the engine's past-day blobs.
#include <cstring>
#include <ctime>

#include "history/HistDaily.h"

namespace zustock::detail {
namespace {

// Copies the bytes because blob fields sit at unaligned offsets, such as the double at 38. There
// is no bounds check here, so callers test the length first.
template <class T>
T At(const uint8_t* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// Valid when the header's record size is the layout's own and the blob is
// exactly header, count records and one byte. The size is checked against
// the layout because the records are read at the layout's size: a smaller
// header size passed the length check and read past the blob. Sizes are
// computed in 64 bits, where count x size cannot wrap.
bool Fits(size_t length, size_t header, int64_t count, size_t headerRecordSize, size_t layoutSize) {
  // The sign test comes before the cast, where a negative count would turn into a huge one. Two
  // dated bars need 78 + 2 x 48 + 1 = 175 bytes.
  return count >= 0 && headerRecordSize == layoutSize &&
         uint64_t(length) == uint64_t(header) + uint64_t(count) * uint64_t(layoutSize) + 1;
}

}  // namespace

// 20240315 gives year 124, month 2 and day 15 in tm terms. An isdst of -1 lets mktime work out
// daylight saving time for that day.
double LocalMidnightOf(long date) {
  std::tm tm{};
  tm.tm_year = int(date / 10000) - 1900;
  tm.tm_mon = int(date / 100 % 100) - 1;
  tm.tm_mday = int(date % 100);
  tm.tm_isdst = -1;
  return double(std::mktime(&tm));
}

// Totals, high, low and last price are gathered in one pass over the bars. When the blob is
// refused, the day is left empty except for its frequency and date.
bool UnpackDayBlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyData& day) {
  day.Reset();
  day.m_nFreq = freq;
  day.m_nDate = date;
  // The length is tested before the first read, so the header fields read below lie inside the
  // blob.
  if (!blob || length < kDayHeaderSize + 1 || At<uint32_t>(blob, 0) != kDayHeaderSize) return false;
  const int64_t count = At<uint32_t>(blob, 70);
  const bool dated = blob[76] == 1;
  const size_t size = dated ? 48 : 44;
  if (!Fits(length, kDayHeaderSize, count, At<uint16_t>(blob, 74), size)) return false;

  day.m_vecTick.reserve(size_t(count));
  const uint8_t* r = blob + kDayHeaderSize;
  for (int64_t i = 0; i < count; ++i, r += size) {
    // The leading date of a dated record moves each later field by 4 bytes. Undated bars take the
    // requested date.
    const size_t at = dated ? 4 : 0;
    const uint32_t barDate = dated ? At<uint32_t>(r, 0) : uint32_t(date);
    const int32_t time = At<int32_t>(r, at);
    const double open = At<double>(r, at + 4), high = At<double>(r, at + 12), low = At<double>(r, at + 20);
    const double close = At<double>(r, at + 28), volume = At<double>(r, at + 36);
    day.m_dVolume += volume;
    // The NO_VALUE_DOUBLE test lets the first bar set the high and the low.
    day.m_dHigh = day.m_dHigh == NO_VALUE_DOUBLE || high > day.m_dHigh ? high : day.m_dHigh;
    day.m_dLow = day.m_dLow == NO_VALUE_DOUBLE || low < day.m_dLow ? low : day.m_dLow;
    day.m_dLastTime = time;
    day.m_dLastPrice = close;
    // A time of 93015 is stored as 93000, while m_dLastTime keeps the seconds. The running volume
    // already includes this bar.
    day.m_vecTick.push_back(
        {barDate, uint32_t(time - time % 100), open, high, low, close, volume, volume, day.m_dVolume});
  }
  day.m_dDateTime = LocalMidnightOf(date);
  const double ref = At<double>(blob, 38);
  // A reference price that is not positive becomes NO_VALUE_DOUBLE, which also keeps the division
  // below from dividing by zero.
  day.m_dRefPrice = ref > 0 ? ref : NO_VALUE_DOUBLE;
  if (day.m_dLastPrice != NO_VALUE_DOUBLE && day.m_dRefPrice != NO_VALUE_DOUBLE) {
    day.m_dChange = day.m_dLastPrice - day.m_dRefPrice;
    day.m_dChangeRatio = day.m_dChange / day.m_dRefPrice;
  }
  // The day opens at the first bar that traded. With no volume at all, the first bar's open is
  // used, and an empty day has no open.
  if (day.m_dVolume == 0) {
    if (!day.m_vecTick.empty()) day.m_dOpen = day.m_vecTick.front().m_dOpen;
  } else {
    for (const HistDailyTick& t : day.m_vecTick)
      if (t.m_dVolume != 0) {
        day.m_dOpen = t.m_dOpen;
        break;
      }
  }
  day.m_dHeader46 = At<double>(blob, 46);
  day.m_dHeader54 = At<double>(blob, 54);
  return true;
}

bool UnpackTABlob(const uint8_t* blob, size_t length, int freq, long date, HistDailyTAData& ta) {
  ta.Reset();
  ta.m_nFreq = freq;
  ta.m_nDate = date;
  if (!blob || length < kTAHeaderSize + 1 || At<uint32_t>(blob, 0) != kTAHeaderSize) return false;
  // The count is read as signed here, so a negative one reaches Fits as such and is refused.
  const int64_t count = At<int32_t>(blob, 34);
  const bool dated = blob[40] == 1;
  const size_t size = dated ? 12 : 8;
  if (!Fits(length, kTAHeaderSize, count, At<uint16_t>(blob, 38), size)) return false;
  ta.m_vecValue.reserve(size_t(count));
  const uint8_t* r = blob + kTAHeaderSize;
  for (int64_t i = 0; i < count; ++i, r += size) {
    if (dated)
      ta.m_vecValue.push_back({At<uint32_t>(r, 0), At<uint32_t>(r, 4), At<uint32_t>(r, 8)});
    else
      ta.m_vecValue.push_back({uint32_t(date), At<uint32_t>(r, 0), At<uint32_t>(r, 4)});
  }
  return true;
}

}  // namespace zustock::detail
