// A key's past day: the registration of one (frequency, date), the day's
// bars and TA values unpacked from the engine's blobs, and their values
// and display texts by field.
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

#include "attr/ScaledNumber.h"
#include "history/HistDaily.h"
#include "history/History.h"

namespace {

// Tick id of the past day's TA values; any other id names its bars.
constexpr int kTATickId = 55;

// A value of the blob as a 32-bit number; NO_VALUE for one that has none
// (not finite or beyond 32 bits: converting it was undefined).
long Checked(double v) {
  // The test is negated so that NaN, which fails every comparison, also gives NO_VALUE. The upper
  // bound admits 2147483647.9, which truncates to 2147483647.
  if (!(v > double(INT32_MIN) && v < double(INT32_MAX) + 1.0)) return NO_VALUE;
  return long(v);
}

// Rounds before the range check: 2147483647.5 becomes 2147483648 and gives NO_VALUE instead of
// overflowing.
long Rounded(double v) { return Checked(zustock::detail::HalfAwayFromZero(v)); }

bool IsTruncatedDayField(Field f) {
  return f == FIELD_TRADE_TIME || f == FIELD_13 || f == FIELD_TICK_TIME || f == FIELD_TICK_VOLUME || f == FIELD_VOLUME;
}

bool IsTruncatedBarField(Field f) {
  return f == FIELD_TRADE_TIME || f == FIELD_TICK_TIME || f == FIELD_VOLUME || f == FIELD_TICK_SEQ ||
         f == FIELD_510 || f == FIELD_TICK_BAR_VOLUME || f == FIELD_517;
}

// A value as the field's long: NO_VALUE stays; truncated fields as they
// are; the change ratio in hundredths of a percent of the price scale;
// every other field scaled by 10^decimals; both rounded half away from 0.
long ToLong(double v, Field f, bool truncated, int decimals) {
  // Tested before scaling, since a multiplied NO_VALUE_DOUBLE could no longer be recognised.
  if (v == NO_VALUE_DOUBLE) return NO_VALUE;
  if (truncated) return Checked(v);
  const double scale = double(zustock::detail::PowerOfTen(decimals));
  // With two decimals a price of 17.25 becomes 1725 and a ratio of 0.0125 becomes 125.
  return Rounded(f == FIELD_CHANGE_RATIO ? v * 100 * scale : v * scale);
}

// Gives the day's raw, unscaled values; ToLong applies the scale and turns the default's
// NO_VALUE_DOUBLE into NO_VALUE.
double DayValue(const HistDailyData& d, Field f) {
  switch (int(f)) {
    case FIELD_TRADE_TIME: return d.m_dDateTime;
    case FIELD_REF_PRICE: return d.m_dRefPrice;
    case FIELD_OPEN: return d.m_dOpen;
    case FIELD_HIGH: return d.m_dHigh;
    case FIELD_LOW: return d.m_dLow;
    case FIELD_10: return d.m_dHeader46;
    case FIELD_11: return d.m_dHeader54;
    case FIELD_TICK_TIME: return d.m_dLastTime;
    case FIELD_LAST_PRICE: return d.m_dLastPrice;
    case FIELD_VOLUME: return d.m_dVolume;
    case FIELD_CHANGE: return d.m_dChange;
    case FIELD_CHANGE_RATIO: return d.m_dChangeRatio;
    default: return NO_VALUE_DOUBLE;
  }
}

double BarChange(const HistDailyData& d, const HistDailyTick& t) {
  return d.m_dRefPrice == NO_VALUE_DOUBLE ? NO_VALUE_DOUBLE : t.m_dClose - d.m_dRefPrice;
}

double BarRatio(const HistDailyData& d, const HistDailyTick& t) {
  const double change = BarChange(d, t);
  // A reference price of 0 is refused because the division would have no finite result. With
  // reference 100 and close 101.5 the change is 1.5 and the ratio 0.015.
  if (d.m_dRefPrice == NO_VALUE_DOUBLE || d.m_dRefPrice == 0 || change == NO_VALUE_DOUBLE) return NO_VALUE_DOUBLE;
  return change / d.m_dRefPrice;
}

double BarValue(const HistDailyData& d, int i, Field f) {
  // The negative test comes first, as a negative index cast to size_t would become a huge one.
  if (i < 0 || size_t(i) >= d.m_vecTick.size()) return NO_VALUE_DOUBLE;
  const HistDailyTick& t = d.m_vecTick[size_t(i)];
  switch (int(f)) {
    // Turns HHMMSS into seconds of the day: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
    case FIELD_TICK_TIME: return double(t.m_nTime / 10000 * 3600 + t.m_nTime / 100 % 100 * 60 + t.m_nTime % 100);
    case FIELD_VOLUME: return t.m_dTotalVolume;
    case FIELD_CHANGE: return BarChange(d, t);
    case FIELD_CHANGE_RATIO: return BarRatio(d, t);
    case FIELD_TICK_SEQ:
    // Bars are numbered from 1, so index 0 answers 1.
    case FIELD_510: return double(i + 1);
    case FIELD_TICK_OPEN: return t.m_dOpen;
    case FIELD_TICK_HIGH: return t.m_dHigh;
    case FIELD_TICK_LOW: return t.m_dLow;
    case FIELD_TICK_CLOSE: return t.m_dClose;
    case FIELD_TICK_BAR_VOLUME: return t.m_dVolume;
    case FIELD_517: return t.m_dVolume2;
    // Fields without a case here answer with the day's value, the same for each valid index:
    // FIELD_OPEN is the day's open, not the bar's.
    default: return DayValue(d, f);
  }
}

// Values come back as stored: unlike bar values they don't pass through ToLong, so no decimals are
// applied here.
long TAValue(const HistDailyTAData& ta, int i, Field f) {
  if (i < 0 || size_t(i) >= ta.m_vecValue.size()) return NO_VALUE;
  const HistDailyTAValue& v = ta.m_vecValue[size_t(i)];
  switch (int(f)) {
    case FIELD_TRADE_TIME: return long(v.m_nDate);
    case FIELD_TICK_TIME: return long(v.m_nTime / 10000 * 3600 + v.m_nTime / 100 % 100 * 60 + v.m_nTime % 100);
    case FIELD_77: return long(int32_t(v.m_nValue));
    default: return NO_VALUE;
  }
}

// The change ratio's text from the unscaled ratio: through the field's
// long (ratio x 100 x 10^decimals) read as hundredths it was right only
// for two decimals (a TX ratio of 1.23 % showed as 0.01 %).
void RatioText(double ratio, double change, int mode, bool unitInMode2, CString& text) {
  // The sign is dropped here and set again from the change. For ratio -0.0125 and change -1.5,
  // mode 1 gives "1.25%" and mode 0 gives "-1.25%"; mode 2 gives "-1.25", with the unit only if
  // unitInMode2 is set.
  const double percent = std::fabs(ratio) * 100;
  if (mode == 1) {
    text.Format("%.2f%%", percent);
    return;
  }
  // Any other mode leaves the caller's text as it was.
  if (mode != 0 && mode != 2) return;
  const char* unit = mode == 0 || unitInMode2 ? "%" : "";
  if (change != NO_VALUE_DOUBLE && change > 0)
    text.Format("+%.2f%s", percent, unit);
  else if (change != NO_VALUE_DOUBLE && change < 0)
    text.Format("-%.2f%s", percent, unit);
  else
    text.Format("%.2f%s", percent, unit);
}

}  // namespace

namespace zustock::detail {

bool AddHistDailyDataRequest(HistoryView& v, FreqType freq, long date) {
  // The previous request's registrations go before the new ones are made,
  // also for the same request: the engine counts them, and Release takes
  // back one of each.
  const bool hadRequest = v.past.day || v.past.ta;
  if (v.past.day) {
    v.past.day->Reset();
  } else {
    // past.day refers to the key's own pointer, so the object stored here outlives the view;
    // DeleteHistDaily frees it.
    v.past.day = new (std::nothrow) HistDailyData;
    if (!v.past.day) return false;
  }
  if (v.past.ta) {
    v.past.ta->Reset();
  } else {
    v.past.ta = new (std::nothrow) HistDailyTAData;
    if (!v.past.ta) return false;
  }
  // hadRequest was read before the allocations, because by now both pointers are set even on a
  // first request. The removal needs the old frequency and date, so it must run before they are
  // overwritten below.
  if (hadRequest && v.symbol) {
    VQSymbolRemoveHistDailyTickData(v.symbol, v.past.freq, v.past.date);
    VQSymbolRemoveHistDailyTickTAData(v.symbol, v.past.freq, v.past.date);
  }
  v.past.freq = freq;
  v.past.date = date;
  // Both registrations must hold: a failed day registration was reported
  // as success when only the TA registration's result was returned.
  const bool day = VQSymbolAddHistDailyTickData(v.symbol, freq, date) != 0;
  // Called on its own line, not inside the &&, so that a failed day registration doesn't skip this
  // one.
  const bool ta = VQSymbolAddHistDailyTickTAData(v.symbol, freq, date) != 0;
  return day && ta;
}

// Empties the objects but keeps them, the registration and its frequency and date, so a later
// update can fill them again.
void ClearHistDailyData(HistoryView& v) {
  if (v.past.day) v.past.day->Reset();
  if (v.past.ta) v.past.ta->Reset();
}

// Fetches the blob of the registered frequency and date and unpacks it into the existing day
// object. It needs an earlier AddHistDailyDataRequest, which creates that object.
bool UpdateHistDailyData(HistoryView& v) {
  if (!v.past.day) return false;
  uint8_t* blob = nullptr;
  int length = 0;
  const int got = VQGetSymbolHistDailyTickData(v.symbol, v.past.freq, v.past.date, &blob, &length);
  // A blob may have been set even when the call is counted as failed, so it is freed here too;
  // delete[] of null does nothing.
  if (!got || !blob || length <= 0) {
    delete[] blob;
    return false;
  }
  const bool ok = UnpackDayBlob(blob, size_t(length), v.past.freq, v.past.date,
                                                 *v.past.day);
  delete[] blob;
  return ok;
}

// Runs apart from the day's update, so either can succeed while the other fails.
bool UpdateHistDailyTAData(HistoryView& v) {
  if (!v.past.ta) return false;
  uint8_t* blob = nullptr;
  int length = 0;
  const int got = VQGetSymbolHistDailyTickTAData(v.symbol, v.past.freq, v.past.date, &blob, &length);
  if (!got || !blob || length <= 0) {
    delete[] blob;
    return false;
  }
  const bool ok = UnpackTABlob(blob, size_t(length), v.past.freq, v.past.date,
                                                *v.past.ta);
  delete[] blob;
  return ok;
}

long HistDailyFieldAdv(const HistoryView& v, Field f) {
  if (!v.past.day) return NO_VALUE;
  switch (int(f)) {
    // Answers with the local midnight of the day's date, not with the m_dDateTime that DayValue
    // would give.
    case FIELD_TRADE_TIME: return long(LocalMidnightOf(v.past.day->m_nDate));
    case FIELD_77: {
      if (!v.past.ta) return NO_VALUE;
      const auto& values = v.past.ta->m_vecValue;
      // Searches from the newest value back past empty ones: 5, 7, NO_VALUE answers 7.
      for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (long(int32_t(it->m_nValue)) != NO_VALUE) return long(int32_t(it->m_nValue));
      return NO_VALUE;
    }
    // Asked of the key itself, as the past day holds no such value.
    case FIELD_128: return v.host.GetField(FIELD_128);
    default: return ToLong(DayValue(*v.past.day, f), f, IsTruncatedDayField(f), v.attr.GetDecimalPt());
  }
}

long HistDailyFieldString(const HistoryView& v, Field f, CString& text, int mode) {
  text = "--";
  if (!v.past.day) return NO_VALUE;
  const HistDailyData& d = *v.past.day;
  // The raw long is returned beside the text; only FIELD_VOLUME replaces it below.
  long value = HistDailyFieldAdv(v, f);
  switch (int(f)) {
    case FIELD_REF_PRICE: case FIELD_OPEN: case FIELD_HIGH: case FIELD_LOW: case FIELD_10: case FIELD_11:
    case FIELD_13: case FIELD_LAST_PRICE: case FIELD_TICK_VOLUME: case FIELD_CHANGE:
      if (value != NO_VALUE) v.attr.GetFieldString(f, value, text, mode);
      break;
    case FIELD_TICK_TIME:
      // The day's last time is still HHMMSS here, so 93015 shows as 09:30:15, whereas a bar's
      // FIELD_TICK_TIME is in seconds.
      if (value < 1)
        text = "--:--:--";
      else
        text.Format("%02d:%02d:%02d", int(value / 10000), int(value / 100 % 100), int(value % 100));
      break;
    case FIELD_VOLUME:
      if (d.m_dVolume != NO_VALUE_DOUBLE) {
        const long lot = v.host.GetField(FIELD_128);
        // Volume is divided by the FIELD_128 value and truncated: 5999 with 1000 gives 5. The
        // returned value is this quotient too, unlike HistDailyFieldAdv, which returns the
        // undivided volume. A divisor of 0 or NO_VALUE leaves the volume undivided.
        value = Checked(lot != 0 && lot != NO_VALUE ? d.m_dVolume / double(lot) : d.m_dVolume);
        v.attr.GetFieldString(FIELD_VOLUME, value, text, mode);
      }
      break;
    case FIELD_77:
      if (value != NO_VALUE) FormatScaledTruncated(value, v.attr.GetDecimalPt(), v.attr.GetDecimalPt(), text);
      break;
    case FIELD_CHANGE_RATIO:
      // Uses the raw ratio and change; the scaled value only tells whether there is anything to
      // show.
      if (value != NO_VALUE) RatioText(d.m_dChangeRatio, d.m_dChange, mode, false, text);
      break;
    default: break;
  }
  return value;
}

// Returns the number of records, so the last valid index is one less.
int HistDailyTickCurrentIndex(const HistoryView& v, int tickId) {
  if (tickId == kTATickId) return v.past.ta ? int(v.past.ta->m_vecValue.size()) : 0;
  return v.past.day ? int(v.past.day->m_vecTick.size()) : 0;
}

long HistDailyTickField(const HistoryView& v, int tickId, int index, Field f) {
  if (tickId == kTATickId) return v.past.ta ? TAValue(*v.past.ta, index, f) : NO_VALUE;
  if (!v.past.day) return NO_VALUE;
  return ToLong(BarValue(*v.past.day, index, f), f, IsTruncatedBarField(f), v.attr.GetDecimalPt());
}

long HistDailyTickFieldString(const HistoryView& v, int tickId, int index, Field f, CString& text, int mode) {
  text = "--";
  // Tests only the object that this tick id reads; the other may be null.
  if (tickId == kTATickId ? !v.past.ta : !v.past.day) return NO_VALUE;
  const long value = HistDailyTickField(v, tickId, index, f);
  if (value == NO_VALUE) return value;
  if (tickId == kTATickId) {
    if (f == FIELD_77)
      FormatScaledTruncated(value, v.attr.GetDecimalPt(), v.attr.GetDecimalPt(), text);
    else
      v.attr.GetFieldString(f, value, text, mode);
    return value;
  }
  if (f == FIELD_CHANGE_RATIO) {
    // The index needs no further check: BarValue gives NO_VALUE for one out of range, and that has
    // already returned.
    const HistDailyTick& t = v.past.day->m_vecTick[size_t(index)];
    if (mode == 1 || mode == 0) RatioText(BarRatio(*v.past.day, t), BarChange(*v.past.day, t), mode, true, text);
    return value;
  }
  v.attr.GetFieldString(f, value, text, mode);
  return value;
}

const std::vector<std::pair<int, int>>& HistDailyTimeSection(const HistoryView& v) {
  // A reference is returned, so the empty answer must outlive the call. A reference to the day's
  // own sections lasts only as long as the day object.
  static const std::vector<std::pair<int, int>> none;
  return v.past.day ? v.past.day->m_vecTimeSection : none;
}

bool IsAccrossHistDateData(const HistoryView& v) { return v.past.day && v.past.day->m_bAcrossDate; }

}  // namespace zustock::detail
