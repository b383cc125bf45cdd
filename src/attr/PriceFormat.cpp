// Price arithmetic and the price, change and ratio texts of a key.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FieldLists.h"
#include "InfoSource.h"
#include "PriceText.h"
#include "ScaledNumber.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/StockAttr.h"

namespace zustock::detail {

// Writes into the caller's buffer and returns the length, which callers pass on to SetString. The
// decimals come from the spread at this price, or at price 1 when useMinTick is set.
size_t FormatPriceText(const CStockAttr& key, long price, int useMinTick, char* buffer) {
  int dec = 0;
  key.FindSpread(useMinTick != 0 ? 1 : price, &dec);
  size_t length = FormatScaledTruncated(price, key.GetDecimalPt(), dec, buffer);
  // Stripping shortens the text, so the new length must replace the old one.
  if (key.GetExchID() == kStripZerosExchange) length = StripTrailingZeros(buffer, length);
  return length;
}

// A change is not a price level to look a spread up by, so the decimals are those at price 1.
// GetFieldString uses this buffer form to put '+' in front without a second string.
size_t FormatChangeText(const CStockAttr& key, long change, char* buffer) {
  int dec = 0;
  key.FindSpread(1, &dec);
  size_t length = FormatScaledTruncated(change, key.GetDecimalPt(), dec, buffer);
  if (key.GetExchID() == kStripZerosExchange) length = StripTrailingZeros(buffer, length);
  return length;
}

}  // namespace zustock::detail

using namespace zustock::detail;

long CStockAttr::CalcPriceDiff(long a, long b) const { return a - b; }

// The result is in hundredths of a percent: a difference of 5 on 200 gives 250, or 2.50%. A zero
// base gives 0, and a result beyond a long gives NO_VALUE.
long CStockAttr::CalcPriceRatio(long a, long b) const {
  if (b == 0) return 0;
  double r = double(a) * 10000.0 / double(b);
  return TruncatedOrNoValue(HalfAwayFromZero(r));
}

long CStockAttr::CalcVolumeAverage(long a, long b) const {
  if (b == 0) return 0;
  // Adding 0.5 before truncation rounds a non-negative average to the nearest hundredth: 2 / 3
  // gives 66.67 + 0.5, cut to 67.
  return TruncatedOrNoValue(double(a) * 100.0 / double(b) + 0.5);
}

long CStockAttr::CalcVolumeRatio(long a, long b) const {
  if (b == 0) return 0;
  // Truncated, not rounded: 1 / 3 gives 33333, which the Ratio rule in GetFieldString shows as
  // 33.33%.
  return TruncatedOrNoValue(double(a) * 100000.0 / double(b));
}

void CStockAttr::GetPriceString(long price, CString& text, int useMinTick) const {
  char buffer[128];
  const size_t length = FormatPriceText(*this, price, useMinTick, buffer);
  text.SetString(buffer, int(length));
  if (price == kSpecialPrice) text.LoadString(kSpecialPriceText);
}

void CStockAttr::GetPriceChangeString(long change, CString& text) const {
  char buffer[128];
  const size_t length = FormatChangeText(*this, change, buffer);
  text.SetString(buffer, int(length));
}

// When either price is missing or zero, the text is left untouched. Field 78 selects the Change
// rule, so mode affects the sign shown but not the signed difference returned.
long CStockAttr::GetPriceChangeString(long price, long reference, CString& text, int mode) const {
  if (price == NO_VALUE || price == 0 || reference == NO_VALUE || reference == 0) return NO_VALUE;
  long diff = CalcPriceDiff(price, reference);
  GetFieldString(Field(78), diff, text, mode);
  return diff;
}

long CStockAttr::GetPriceChangeRatioString(long price, long reference, CString& text, int mode) const {
  if (price == NO_VALUE || price == 0 || reference == NO_VALUE || reference == 0) return NO_VALUE;
  long diff = price - reference;
  long ratio = CalcPriceRatio(diff, reference);
  if (ratio == NO_VALUE) {
    text = "--";
    return NO_VALUE;
  }
  // A rise from 100 to 105 gives ratio 500: mode 0 shows +5.00%, mode 1 shows 5.00% and mode 2
  // shows +5.00. Other modes leave the text alone.
  if (mode != 0 && mode != 1 && mode != 2) return ratio;
  // "%.2f" of |ratio| / 100. The sign follows diff, not the rounded ratio:
  // a tiny rise shows +0.00.
  char buffer[130];
  size_t length = 0;
  if (mode != 1 && diff != 0) buffer[length++] = diff > 0 ? '+' : '-';
  length += FormatScaledTruncated(std::labs(ratio), 2, 2, buffer + length);
  if (mode != 2) buffer[length++] = '%';
  text.SetString(buffer, int(length));
  return ratio;
}

void CStockAttr::GetBaseDifString(long value, CString& text, int dp, int decimals) {
  FormatScaledTruncated(value, dp, decimals, text);
}

long CStockAttr::GetStringFromLong(long address, CString& text, int width) const {
  if (address == 0 || width <= 0) return NO_VALUE;
  const char* field = reinterpret_cast<const char*>(address);
  // strnlen stops at width, so a fixed-width field that fills its space needs no terminator. An
  // all-blank field trims to an empty text, which triggers the name fallbacks in GetFieldString.
  text = CString(field, int(strnlen(field, size_t(width))));
  text.TrimRight();
  return text.GetLength();
}

long CStockAttr::GetStockInfoString(Field field, CString& text) const {
  CString id;
  GetID(id, 1);
  if (zustock::detail::InfoFieldString(field, GetExchID(), id, text) == 0 || text.IsEmpty()) {
    text = "--";
    return NO_VALUE;
  }
  return text.GetLength();
}

CString CStockAttr::GetEMGStockFormat(int field, double value) const {
  CString format;
  if (GetSymbolType() != SYMBOL_TYPE_EMERGING) return format;
  int decimals = -1;
  if (GetSubType() == SUBTYPE_EMERGING_WHOLE_LOTS) {
    decimals = 0;
  } else if (field == 180 || field == 181) {
    decimals = 2;
  } else if (IsEmergingVolumeField(field)) {
    // Checks for a fraction down to thousandths: 1.5 becomes 1500, leaving 500, so three decimals;
    // 2.0 leaves 0, so none.
    decimals = std::fmod(std::trunc(value * 1000.0), 1000.0) != 0.0 ? 3 : 0;
  }
  // The doubled percent sign survives as one, so 3 yields "%.3f". A count still at -1 returns an
  // empty format.
  if (decimals >= 0) format.Format("%%.%df", decimals);
  return format;
}

long CStockAttr::GetInnerValueBase() const {
  CString text = GetInnerValueBaseStr();
  // An empty text must be caught here, because atol would turn it into 0, a possible real value.
  if (text.IsEmpty()) return NO_VALUE;
  return std::atol(text);
}

CString CStockAttr::GetInnerValueBaseStr() const {
  CString text;
  if (!IsSupportInnerValueField()) return text;
  GetExtAttrField(extattr::TermsGroupOf(GetSymbolType()), extattr::kStrike, text);
  return text;
}
