// Display roads of warrants and options: the fields of their attributes,
// intrinsic and time value, moneyness, premium, break-even and days to
// expiry, and the hand-over of the greeks to the derivative calculators.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/Codes.h"

namespace zustock::detail {
namespace {

using namespace extattr;

CString Attr(const FieldKey& key, int group, const char* name) {
  CString value;
  key.GetExtAttrField(group, name, value);
  return value;
}

bool IsCall(const FieldKey& key, int group) { return Attr(key, group, kSide).CompareNoCase("C") == 0; }

bool IsDashes(const CString& text) { return text.CompareNoCase("--") == 0; }

bool IsDerivativeSymbol(const FieldKey& key) {
  switch (key.GetSymbolType()) {
    case 6: case 7: case 9: case 10: case 13: case 14: case 16: case 18: case 19: return true;
    default: return IsWarrantSymbol(key.GetSymbolType(), key.GetSubType());
  }
}

// A number of a shown field; false for no value or no text.
bool Number(const FieldKey& key, int field, double& value) {
  const ShownField shown = Show(key, field);
  if (!shown.HasText()) return false;
  value = shown.Number();
  return true;
}

// The underlying's price: its last price, or its reference price when the
// last has no value.
bool UnderlyingPrice(const FieldKey& underlying, double& price) {
  ShownField shown = Show(underlying, 48);
  if (!Has(shown.result)) shown = Show(underlying, 6);
  if (!shown.HasText()) return false;
  price = shown.Number();
  return true;
}

// As UnderlyingPrice, but the reference price stands in for a last price
// that is not above 0.
bool PositivePrice(const FieldKey& key, double& price) {
  if (Number(key, 48, price) && price > 0) return true;
  return Number(key, 6, price);
}

void DateText(long n, CString& text) { text.Format("%04d/%02d/%02d", int(n / 10000), int(n / 100 % 100), int(n % 100)); }

// Local midnight of a date, or -1. Each thread remembers its last two
// answers with the time zone setting they were made under: a chain of
// options asks for the same trading and expiry dates once per series, and
// mktime is most of the cost of a remaining-days field.
time_t LocalMidnight(int year, int month, int day) {
  struct Answer {
    int year = 0, month = 0, day = 0;
    std::string zone;
    time_t midnight = -1;
  };
  thread_local Answer remembered[2];
  thread_local int next = 0;
  const char* tz = std::getenv("TZ");
  const std::string zone = tz ? std::string("=") + tz : std::string();
  for (const Answer& a : remembered)
    if (a.year == year && a.month == month && a.day == day && a.zone == zone && a.year != 0) return a.midnight;
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_isdst = -1;
  const time_t midnight = mktime(&t);
  remembered[next] = Answer{year, month, day, zone, midnight};
  next = 1 - next;
  return midnight;
}

// Three numbers separated by '/', read as sscanf's "%d/%d/%d" reads them
// (blanks and a sign before each number), without its format parsing.
bool ReadSlashedDate(const char* text, int& y, int& m, int& d) {
  int* parts[3] = {&y, &m, &d};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && *p++ != '/') return false;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    *parts[i] = int(v);
    p = end;
  }
  return true;
}

// The warrant type code of field 207: 0 for "C"/"U", 1 for "P"/"B", -1
// for any other code.
int CodeSide(const FieldKey& key) {
  const CString code = Show(key, 207).text;
  if (code.CompareNoCase("C") == 0 || code.CompareNoCase("U") == 0) return 0;
  if (code.CompareNoCase("P") == 0 || code.CompareNoCase("B") == 0) return 1;
  return -1;
}

}  // namespace

bool IsMultiWarrant(const FieldKey& key) { return !Attr(key, kMultiWarrantGroup, kMultiWarrantMark).IsEmpty(); }
bool IsWarrantSymbol(int symbolType, int subType) { return symbolType == SYMBOL_TYPE_SECURITY && subType == SUBTYPE_WARRANT; }
bool IsOptSymbol(int symbolType) {
  switch (symbolType) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES:
    case SYMBOL_TYPE_OPTION_7:
    case SYMBOL_TYPE_EXCHANGE_OPTION:
    case SYMBOL_TYPE_OPTION_10:
    case SYMBOL_TYPE_FUTURES_13:
    case SYMBOL_TYPE_OPTION_14:
    case SYMBOL_TYPE_FUTURES_18:
    case SYMBOL_TYPE_OPTION_19: return true;
    default: return false;
  }
}

// ---- roads -----------------------------------------------------------------------

// Fields 137-144, 265-271, 320 of warrants and options.
long DerivativeRoad(const FieldKey& key, Field f, CString& text, int mode) {
  if (!IsDerivativeSymbol(key)) return DefaultRoad(key, f, text, mode);
  const FieldKey* underlying = key.GetRelatedStockKey();
  if (underlying == nullptr) return NO_VALUE;
  const ShownField volatility = Show(*underlying, 219);
  const double sigma = Has(volatility.result) && volatility.text != "--" ? volatility.Number() : NO_VALUE_DOUBLE;
  const std::vector<double> params = {sigma};
  const double d = key.CalculatorFieldString(IsWarrantSymbol(key.GetSymbolType(), key.GetSubType()), f, params,
                                              text, 0, true);
  if (d == NO_VALUE_DOUBLE) {
    text = "--";
    return NO_VALUE;
  }
  return text.GetLength();
}

// Fields 114 and 214.
long IntrinsicValueRoad(const FieldKey& key, Field f, CString& text, int) {
  const FieldKey* underlying = key.GetRelatedStockKey();
  if (underlying == nullptr || !key.IsSupportInnerValueField()) return NO_VALUE;
  const bool type9 = key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_OPTION;
  if (type9) {
    if (f == 114 && IsMultiWarrant(key)) return NO_VALUE;
    // Both fields take the option's own side and strike (group 3): options
    // have no group 101, whose side and strike 0 would show every option as
    // a put worth nothing.
    // Terms without a strike (atoi("") would be strike 0, the whole
    // underlying price) or without a side have no intrinsic value.
    const CString strike = Attr(key, kOptionGroup, kStrike);
    if (strike.IsEmpty() || std::atoi(strike) <= 0 || Attr(key, kOptionGroup, kSide).IsEmpty()) return NO_VALUE;
    const long r = key.GetInnerValueFieldString(FIELD_LAST_PRICE, text, IsCall(key, kOptionGroup) ? 1 : 0,
                                                std::atoi(strike), underlying);
    if (!Has(r)) text = "--";
    return r;
  }
  const bool call = IsCall(key, kWarrantGroup);
  double s = 0, k = 0, ratio = 0;
  if (!UnderlyingPrice(*underlying, s) || !Number(key, 210, k) || !Number(key, 209, ratio)) return NO_VALUE;
  double value = 0;
  if (call && k < s) value = (s - k) * ratio;
  if (!call && s < k) value = (k - s) * ratio;
  text.Format("%.4f", value);
  return text.GetLength();
}

// Field 151.
long TimeValueRoad(const FieldKey& key, Field, CString& text, int) {
  if (key.GetSubType() != SUBTYPE_WARRANT)
    return key.GetTimeValueFieldString(FIELD_LAST_PRICE, text, key.GetRelatedStockKey());
  if (IsMultiWarrant(key)) return NO_VALUE;
  // The last price stands when its number is above 0, whatever its text.
  double price = 0, intrinsic = 0;
  const long last = Show(key, 48).result;
  if (!Number(key, Has(last) && last > 0 ? 48 : 6, price) || !Number(key, 214, intrinsic)) return NO_VALUE;
  text.Format("%.4f", price - intrinsic);
  return NO_VALUE;
}

// Field 207: the warrant type code.
long WarrantTypeCodeRoad(const FieldKey& key, Field, CString& text, int) {
  if (!key.IsSupportInnerValueField()) return NO_VALUE;
  CString code = Attr(key, kWarrantGroup, kWarrantTypeCode);
  if (code.IsEmpty() || IsDashes(code)) code = Attr(key, kWarrantGroup, kSide);
  text = code;
  if (code.IsEmpty() || IsDashes(code)) return NO_VALUE;
  return text.GetLength();
}

// Field 208: the underlying.
long UnderlyingRoad(const FieldKey& key, Field f, CString& text, int) {
  if (!key.IsSymbolSupportField(f) || IsMultiWarrant(key)) return NO_VALUE;
  if (IsOptSymbol(key.GetSymbolType())) {
    const FieldKey* underlying = key.GetRelatedStockKey();
    if (underlying == nullptr || underlying->GetID(text, 0) == 0) text = "--";
    return NO_VALUE;
  }
  if (key.GetSymbolType() == SYMBOL_TYPE_SECURITY) return TruncateValue(key.GetServerStockInfoString(Field(475), text));
  const CString id = Attr(key, kWarrantGroup, kWarrantUnderlying);
  if (id.IsEmpty() || IsDashes(id)) return NO_VALUE;
  text = id;
  return text.GetLength();
}

// Field 209: the exercise ratio.
long ExerciseRatioRoad(const FieldKey& key, Field, CString& text, int) {
  if (!key.IsSupportInnerValueField() || IsMultiWarrant(key)) return NO_VALUE;
  const CString ratio = Attr(key, kWarrantGroup, kWarrantRatio);
  if (ratio == "--") return NO_VALUE;
  text = ratio;
  return ratio.IsEmpty() ? NO_VALUE : text.GetLength();
}

// Field 210: the strike price.
long StrikePriceRoad(const FieldKey& key, Field, CString& text, int) {
  if (!key.IsSupportInnerValueField() || IsMultiWarrant(key)) return NO_VALUE;
  const CString strike = Attr(key, kWarrantGroup, kStrike);
  if (strike.IsEmpty() || strike == "--" || std::atof(strike) == 0) return NO_VALUE;
  text = strike;
  return text.GetLength();
}

// Field 211: the expiry date.
long ExpiryDateRoad(const FieldKey& key, Field, CString& text, int) {
  const int type = key.GetSymbolType();
  if (type == SYMBOL_TYPE_OPTION_7 || type == SYMBOL_TYPE_OPTION_10 || type == SYMBOL_TYPE_OPTION_14 || type == SYMBOL_TYPE_OPTION_19) return NO_VALUE;
  long date;
  if (IsWarrantSymbol(type, key.GetSubType()) || (type == SYMBOL_TYPE_UNIT_BOOK && key.GetSubType() == SUBTYPE_UNIT_BOOK_WARRANT)) {
    date = std::atol(Attr(key, kWarrantGroup, kWarrantExpiry));
  } else {
    date = key.attr.m_baseAttr.m_nDate183;
  }
  // An empty or unreadable attribute reads as 0: no date.
  if (date <= 0) return NO_VALUE;
  DateText(date, text);
  return date;
}

// Field 213: moneyness in percent of the strike.
long MoneynessRoad(const FieldKey& key, Field, CString& text, int) {
  const FieldKey* underlying = key.GetRelatedStockKey();
  if (IsMultiWarrant(key) || underlying == nullptr) return NO_VALUE;
  const bool call = IsCall(key, kWarrantGroup);
  double s = 0, k = 0;
  if (!PositivePrice(*underlying, s) || !Number(key, 210, k) || !(s > 0) || !(k > 0)) return NO_VALUE;
  text.Format("%.2f", call ? (s - k) * 100.0 / k : (k - s) * 100.0 / k);
  return NO_VALUE;
}

// Field 254: days from the trading date to the expiry date, both counted.
long RemainDaysRoad(const FieldKey& key, Field, CString& text, int) {
  const ShownField trade = Show(key, 3);
  if (!Has(trade.result) || trade.result <= 0) return NO_VALUE;
  int y = 0, m = 0, d = 0;
  if (!ReadSlashedDate(trade.text, y, m, d)) return NO_VALUE;
  const long expiry = Show(key, 212).result;
  if (!Has(expiry) || expiry <= 0) return NO_VALUE;
  const time_t from = LocalMidnight(y, m, d);
  const time_t to = LocalMidnight(int(expiry / 10000), int(expiry / 100 % 100), int(expiry % 100));
  if (from == time_t(-1) || to == time_t(-1)) return NO_VALUE;
  const long n = long(to - from) / 86400 + 1;
  text.Format("%ld", n);
  return n;
}

// Field 373: warrant premium in percent of the underlying price.
long PremiumRoad(const FieldKey& key, Field, CString& text, int) {
  const FieldKey* underlying = key.GetRelatedStockKey();
  if (!IsWarrantSymbol(key.GetSymbolType(), key.GetSubType()) || underlying == nullptr) return NO_VALUE;
  double p = 0, r = 0, k = 0, s = 0;
  if (!Number(key, 48, p) || !Number(key, 209, r) || !Number(key, 210, k) || !Number(*underlying, 48, s))
    return NO_VALUE;
  if (r == 0 || s == 0) return NO_VALUE;
  double q;
  switch (CodeSide(key)) {
    case 0: q = (p / r + k - s) / s * 100.0; break;
    case 1: q = (s - (k - p / r)) / s * 100.0; break;
    default: return NO_VALUE;
  }
  text.Format("%.2f", q);
  return TruncateReadBack(q * 100.0);
}

// Field 374: the underlying price at which the warrant breaks even.
long BreakEvenRoad(const FieldKey& key, Field, CString& text, int) {
  if (!IsWarrantSymbol(key.GetSymbolType(), key.GetSubType())) return NO_VALUE;
  double p = 0, r = 0, k = 0;
  if (!Number(key, 48, p) || !Number(key, 209, r) || !Number(key, 210, k) || r == 0) return NO_VALUE;
  switch (CodeSide(key)) {
    case 0: text.Format("%.2f", k + p / r); break;
    case 1: text.Format("%.2f", k - p / r); break;
    default: break;
  }
  return NO_VALUE;
}

}  // namespace zustock::detail
