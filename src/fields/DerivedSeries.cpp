// Series a warrant or option key derives from its companion (the
// underlying): the intrinsic value at each of its trades, the time value,
// the traded volume as fund flow and, for symbol type 9, ratio volume.
#include <cmath>
#include <cstdlib>

#include "attr/ScaledNumber.h"
#include "fields/FieldKey.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/Codes.h"

namespace zustock::detail {
namespace {

// Trade series of the companion, and its ratio-volume series.
constexpr int kTradeTicks = 1;
constexpr int kRatioVolumeTicks = 22;

int TermsGroup(const CStockAttr& key) { return zustock::detail::extattr::TermsGroupOf(key.GetSymbolType()); }

bool IsCallIn(const CStockAttr& key, int group) {
  CString side;
  key.GetExtAttrField(group, zustock::detail::extattr::kSide, side);
  return side.CompareNoCase("C") == 0;
}

// Terms that name a side and a strike above 0: without either there is no
// intrinsic value (not a put's, not the whole underlying price's).
bool HasTerms(const CStockAttr& key, long strike) {
  CString side;
  key.GetExtAttrField(TermsGroup(key), zustock::detail::extattr::kSide, side);
  return !side.IsEmpty() && strike != NO_VALUE && strike > 0;
}

// A companion value in this key's scale. A key with fewer decimals than
// its companion divides instead of multiplying by a factor of 0.
long ToKeyScale(const CStockAttr& key, const CStockAttr& companion, long v) {
  if (v == NO_VALUE) return NO_VALUE;
  const int shift = key.GetDecimalPt() - companion.GetDecimalPt();
  const double factor = std::trunc(std::pow(10.0, std::abs(shift)));
  return shift >= 0 ? long(double(v) * factor) : long(double(v) / factor);
}

// max(S - K, 0) for a call, max(K - S, 0) for a put; K in whole price
// units of the companion.
long Intrinsic(const CStockAttr& companion, long S, long strike, bool call) {
  const long K = long(std::trunc(std::pow(10.0, companion.GetDecimalPt()))) * strike;
  const long v = call ? S - K : K - S;
  return v > 0 ? v : 0;
}

}  // namespace

long FieldKey::GetInnerValueByPreClose() const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr || !IsSupportInnerValueField()) return NO_VALUE;
  const long strike = GetInnerValueBase();
  const long S = other->GetField(FIELD_REF_PRICE);
  if (!HasTerms(attr, strike) || S == NO_VALUE || S == 0) return NO_VALUE;
  // The side lives beside the strike: group 101 for warrants.
  return ToKeyScale(attr, other->attr, Intrinsic(other->attr, S, strike, IsCallIn(attr, TermsGroup(attr))));
}

long FieldKey::GetInnerValueCurrentIndex() const {
  const FieldKey* other = GetRelatedStockKey();
  return other ? other->GetTickCurrentIndex(kTradeTicks) : 0;
}

long FieldKey::GetInnerValueCurrentPrice() const {
  const FieldKey* other = GetRelatedStockKey();
  return other ? other->GetField(FIELD_LAST_PRICE) : NO_VALUE;
}

long FieldKey::GetInnerValueFieldString(Field f, CString& text, int call, int strike, const FieldKey* underlying) const {
  text = "--";
  const FieldKey* u = underlying ? underlying : GetRelatedStockKey();
  if (u == nullptr) return NO_VALUE;
  if (f == FIELD_TICK_TIME) {
    const long v = u->GetField(FIELD_TICK_TIME);
    attr.GetFieldString(FIELD_TICK_TIME, v, text, 0);
    return v;
  }
  if (f != FIELD_LAST_PRICE) return NO_VALUE;
  // A strike of 0 would show the whole underlying price as intrinsic value.
  if (strike <= 0) return NO_VALUE;
  const long S = u->GetField(FIELD_LAST_PRICE);
  if (S == 0 || S == NO_VALUE) return S;
  const long iv = Intrinsic(u->attr, S, strike, call != 0);
  FormatScaledTruncated(iv, u->GetDecimalPt(), u->GetDecimalPt(), text);
  return ToKeyScale(attr, u->attr, iv);
}

void FieldKey::GetInnerValueString(long value, CString& text) const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr) return;
  FormatScaledTruncated(value, GetDecimalPt(), other->GetDecimalPt(), text);
}

long FieldKey::GetInnerValueTickField(int index, Field f) const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr) return NO_VALUE;
  if (f == FIELD_TICK_TIME) return other->GetTickField(kTradeTicks, index, FIELD_TICK_TIME);
  if (f != FIELD_LAST_PRICE) return NO_VALUE;
  const long strike = GetInnerValueBase();
  if (!HasTerms(attr, strike)) return NO_VALUE;
  const long S = other->GetTickField(kTradeTicks, index, FIELD_LAST_PRICE);
  // A trade without a price has no intrinsic value (NO_VALUE is no price
  // of 2^31 below zero).
  if (S == 0 || S == NO_VALUE) return NO_VALUE;
  return ToKeyScale(attr, other->attr, Intrinsic(other->attr, S, strike, IsCallIn(attr, TermsGroup(attr))));
}

long FieldKey::GetInnerValueTickFieldString(int index, Field f, CString& text) const {
  if (GetRelatedStockKey() == nullptr || (f != FIELD_TICK_TIME && f != FIELD_LAST_PRICE)) return NO_VALUE;
  const long v = GetInnerValueTickField(index, f);
  if (v == NO_VALUE) return v;
  attr.GetFieldString(f, v, text, 0);
  return v;
}

// The text takes the companion's decimals also when the intrinsic value is
// 0 (the option's whole price is time value).
long FieldKey::GetTimeValueFieldString(Field f, CString& text, const FieldKey* underlying) const {
  const FieldKey* u = underlying ? underlying : GetRelatedStockKey();
  if (u == nullptr || (f != FIELD_TICK_TIME && f != FIELD_LAST_PRICE)) return NO_VALUE;
  if (f == FIELD_TICK_TIME) {
    const long v = GetField(FIELD_TICK_TIME);
    attr.GetFieldString(FIELD_TICK_TIME, v, text, 0);
    return v;
  }
  text = "--";
  if (GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return NO_VALUE;
  CString shown;
  const long iv = GetFieldString(FIELD_INNER_VALUE, shown, 0);
  if (iv == NO_VALUE) return NO_VALUE;
  const long p = GetField(FIELD_LAST_PRICE);
  if (p == NO_VALUE || p == 0) return NO_VALUE;
  const long tv = p - iv;
  // Written from this key's scale: no division by a factor that is 0 for
  // a key with fewer decimals than its underlying.
  FormatScaledTruncated(tv, GetDecimalPt(), u->GetDecimalPt(), text);
  return tv;
}

long FieldKey::GetTimeValueSPOTTickField(int index, Field f) const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr) return NO_VALUE;
  const long v = other->GetTickField(kTradeTicks, index, f);
  return f == FIELD_LAST_PRICE ? ToKeyScale(attr, other->attr, v) : v;
}

long FieldKey::GetFundFlowTickField(int index) const {
  const FieldKey* other = GetRelatedStockKey();
  return other ? other->GetTickField(kTradeTicks, index, FIELD_VOLUME) : NO_VALUE;
}

long FieldKey::GetRatioVolCurrentIndex() const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return 0;
  return other->GetTickCurrentIndex(kRatioVolumeTicks);
}

long FieldKey::GetRatioVolCurrentValue() const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return NO_VALUE;
  return other->GetField(FIELD_RATIO_VOL);
}

long FieldKey::GetRatioVolTickField(int index, int field) const {
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return NO_VALUE;
  return other->GetTickField(kRatioVolumeTicks, index, Field(field));
}

}  // namespace zustock::detail
