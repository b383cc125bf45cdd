// Series a warrant or option key derives from its companion (the
// underlying): the intrinsic value at each of its trades, the time value,
// the traded volume as fund flow and, for symbol type 9, ratio volume.
#include <cmath>
#include <cstdlib>

#include "attr/ScaledNumber.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/Codes.h"
#include "zustock/StockKey.h"

using zustock::detail::FormatScaledTruncated;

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

long CStockKey::GetInnerValueByPreClose() {
  if (m_pOtherKey == nullptr || !IsSupportInnerValueField()) return NO_VALUE;
  const long strike = GetInnerValueBase();
  const long S = m_pOtherKey->GetField(FIELD_REF_PRICE);
  if (!HasTerms(*this, strike) || S == NO_VALUE || S == 0) return NO_VALUE;
  // The side lives beside the strike: group 101 for warrants.
  return ToKeyScale(*this, *m_pOtherKey, Intrinsic(*m_pOtherKey, S, strike, IsCallIn(*this, TermsGroup(*this))));
}

long CStockKey::GetInnerValueCurrentIndex() { return m_pOtherKey ? m_pOtherKey->GetTickCurrentIndex(kTradeTicks) : 0; }

long CStockKey::GetInnerValueCurrentPrice() { return m_pOtherKey ? m_pOtherKey->GetField(FIELD_LAST_PRICE) : NO_VALUE; }

long CStockKey::GetInnerValueFieldString(Field f, CString& text, int call, int strike, CStockKey* underlying) const {
  text = "--";
  const CStockKey* u = underlying ? underlying : m_pOtherKey;
  if (u == nullptr) return NO_VALUE;
  if (f == FIELD_TICK_TIME) {
    const long v = u->GetField(FIELD_TICK_TIME);
    CStockAttr::GetFieldString(FIELD_TICK_TIME, v, text, 0);
    return v;
  }
  if (f != FIELD_LAST_PRICE) return NO_VALUE;
  // A strike of 0 would show the whole underlying price as intrinsic value.
  if (strike <= 0) return NO_VALUE;
  const long S = u->GetField(FIELD_LAST_PRICE);
  if (S == 0 || S == NO_VALUE) return S;
  const long iv = Intrinsic(*u, S, strike, call != 0);
  FormatScaledTruncated(iv, u->GetDecimalPt(), u->GetDecimalPt(), text);
  return ToKeyScale(*this, *u, iv);
}

void CStockKey::GetInnerValueString(long value, CString& text) {
  if (m_pOtherKey == nullptr) return;
  FormatScaledTruncated(value, GetDecimalPt(), m_pOtherKey->GetDecimalPt(), text);
}

long CStockKey::GetInnerValueTickField(int index, Field f) {
  if (m_pOtherKey == nullptr) return NO_VALUE;
  if (f == FIELD_TICK_TIME) return m_pOtherKey->GetTickField(kTradeTicks, index, FIELD_TICK_TIME);
  if (f != FIELD_LAST_PRICE) return NO_VALUE;
  const long strike = GetInnerValueBase();
  if (!HasTerms(*this, strike)) return NO_VALUE;
  const long S = m_pOtherKey->GetTickField(kTradeTicks, index, FIELD_LAST_PRICE);
  // A trade without a price has no intrinsic value (NO_VALUE is no price
  // of 2^31 below zero).
  if (S == 0 || S == NO_VALUE) return NO_VALUE;
  return ToKeyScale(*this, *m_pOtherKey, Intrinsic(*m_pOtherKey, S, strike, IsCallIn(*this, TermsGroup(*this))));
}

long CStockKey::GetInnerValueTickFieldString(int index, Field f, CString& text, int, int) {
  if (m_pOtherKey == nullptr || (f != FIELD_TICK_TIME && f != FIELD_LAST_PRICE)) return NO_VALUE;
  const long v = GetInnerValueTickField(index, f);
  if (v == NO_VALUE) return v;
  CStockAttr::GetFieldString(f, v, text, 0);
  return v;
}

// The text takes the companion's decimals also when the intrinsic value is
// 0 (the option's whole price is time value).
long CStockKey::GetTimeValueFieldString(Field f, CString& text, CStockKey* underlying) const {
  const CStockKey* u = underlying ? underlying : m_pOtherKey;
  if (u == nullptr || (f != FIELD_TICK_TIME && f != FIELD_LAST_PRICE)) return NO_VALUE;
  if (f == FIELD_TICK_TIME) {
    const long v = GetField(FIELD_TICK_TIME);
    CStockAttr::GetFieldString(FIELD_TICK_TIME, v, text, 0);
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

long CStockKey::GetTimeValueSPOTCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetTimeValueSPOTTickField(int index, Field f) {
  if (m_pOtherKey == nullptr) return NO_VALUE;
  const long v = m_pOtherKey->GetTickField(kTradeTicks, index, f);
  return f == FIELD_LAST_PRICE ? ToKeyScale(*this, *m_pOtherKey, v) : v;
}

long CStockKey::GetFundFlowCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetFundFlowTickField(int index) {
  return m_pOtherKey ? m_pOtherKey->GetTickField(kTradeTicks, index, FIELD_VOLUME) : NO_VALUE;
}

long CStockKey::GetRatioVolCurrentIndex() {
  if (m_pOtherKey == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return 0;
  return m_pOtherKey->GetTickCurrentIndex(kRatioVolumeTicks);
}

long CStockKey::GetRatioVolCurrentValue() {
  if (m_pOtherKey == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return NO_VALUE;
  return m_pOtherKey->GetField(FIELD_RATIO_VOL);
}

long CStockKey::GetRatioVolTickField(int index, int field) {
  if (m_pOtherKey == nullptr || GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION) return NO_VALUE;
  return m_pOtherKey->GetTickField(kRatioVolumeTicks, index, Field(field));
}
