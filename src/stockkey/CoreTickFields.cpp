// Reading one field of one record of a tick series.
#include <algorithm>
#include <cmath>

#include "engine/DataCheck.h"
#include "stockkey/KeyCore.h"
#include "stockkey/TickRecords.h"
#include "wire/RecordReaders.h"

namespace zustock::detail {

namespace {

// A reader's double as a long, cut toward zero. Values carry 32-bit
// integers, or a text's address (wider than 32 bits on this platform);
// what no long can hold has no value.
long TruncateToLong(double v) {
  if (v == NO_VALUE_DOUBLE || !std::isfinite(v) || v <= -9.2e18 || v >= 9.2e18) return NO_VALUE;
  return long(v);
}

// The board lot as the display text of field 176 gives it: a lot of 0 or
// below has no value.
long BoardLot(const BaseAttr& attr) { return attr.m_nLotSize > 0 ? attr.m_nLotSize : NO_VALUE; }

// Symbol types whose basis difference needs the companion key.
bool BasisNeedsCompanion(int symbolType) { return symbolType == SYMBOL_TYPE_EXCHANGE_FUTURES || symbolType == SYMBOL_TYPE_FUTURES_13 || symbolType == SYMBOL_TYPE_FUTURES_18; }

// Record index of a slot, or null when it is not held. The engine may give
// back another record size than the buffer was sized for, so the record
// must also lie inside the buffer.
const BYTE* HeldRecord(const KeyGuideTick& tick, const KeyGuideTickDesc& desc, int tickId, int index) {
  if (desc.m_nTickID != tickId || !tick.m_pData || index < 0 || index >= desc.m_nCurIndex) return nullptr;
  if ((index + 1LL) * desc.m_nTickSize > tick.m_nCapacity) return nullptr;
  return tick.m_pData + long(index) * desc.m_nTickSize;
}

// A record reader's double as a field value: no value stays no value.
long RecordValue(double v) { return v == NO_VALUE_DOUBLE ? NO_VALUE : CDataTypeConvert::TruncateToLong(v); }

// The reference price (field 6) as the key's field read gives it: the
// quote header's, else the first carried tick record whose type has the
// field; a spread symbol's no-value mark in either is no value.
long ReferencePrice(const CStockAttr& key, const KeyGuide& guide) {
  constexpr long kSpreadNoValue = -999999999;
  const int headerType = key.GetHeaderType();
  if (guide.m_pQuote == nullptr || headerType < 1 || headerType > kHeaderTypeCount) return NO_VALUE;
  const BaseAttr& attr = key.m_baseAttr;
  const bool spread = IsSpreadSymbol(attr.m_nSymbolType, attr.m_nSubType);
  const int headerBytes = std::min<int>(guide.m_quoteAttr.m_nHeaderSize, guide.m_nQuoteLen);
  const long r =
      RecordValue(ReadHeaderRecord(headerType, guide.m_pQuote, headerBytes, FIELD_REF_PRICE));
  if (spread && r == kSpreadNoValue) return NO_VALUE;
  if (r != NO_VALUE) return r;

  const int slots = std::min<int>(key.GetTickCount(), 25);
  long pos = guide.m_quoteAttr.m_nHeaderSize;
  for (int i = 0; i < slots; ++i) {
    if (attr.m_abTickInQuote[i] == 0) continue;
    const int type = attr.m_anTickType[i];
    if (type < 1 || type > kTickTypeCount) return NO_VALUE;
    const int size = attr.m_anTickSize[i];
    if (size < 0) return NO_VALUE;
    if (!s_pfnTickHasField[type](FIELD_REF_PRICE)) {
      pos += size;
      continue;
    }
    if (pos < 0 || pos + size > guide.m_nQuoteLen) return NO_VALUE;
    const long v = RecordValue(ReadTickRecord(type, guide.m_pQuote + pos, size, FIELD_REF_PRICE));
    return spread && v == kSpreadNoValue ? NO_VALUE : v;
  }
  return NO_VALUE;
}

}  // namespace

long TickRecords::GetTickField(int tickId, int index, Field f) const {
  const int slot = TickSlotOf(attr.m_baseAttr, tickId);
  if (slot < 0) return hasCompanion ? CompanionTickField(tickId, index, f) : NO_VALUE;
  const int symbolType = attr.m_baseAttr.m_nSymbolType;
  if (f == FIELD_BASIS_DIFF && BasisNeedsCompanion(symbolType) && !hasCompanion) return NO_VALUE;
  if (symbolType == SYMBOL_TYPE_BID_QUOTED && f == FIELD_LAST_PRICE) f = FIELD_BEST_BID_PRICE;

  const long adv = GetTickFieldAdv(tickId, index, f);
  if (adv != NO_VALUE) return adv;

  const KeyGuideTick& tick = guide.m_aTick[slot];
  const KeyGuideTickDesc& desc = guide.m_aTickDesc[slot];
  const int type = attr.m_baseAttr.m_anTickType[slot];
  const BYTE* record = HeldRecord(tick, desc, tickId, index);
  if (!record) return NO_VALUE;
  // A field the layout places beyond the slot's record size has no value.
  const long v = TruncateToLong(ReadTickRecord(type, record, desc.m_nTickSize, f));
  if (IsSpreadSymbol(symbolType, attr.m_baseAttr.m_nSubType) && v == -999999999) return NO_VALUE;
  return v;
}

long TickRecords::GetTickFieldAdv(int tickId, int index, Field f) const {
  auto tick = [&](int field) { return GetTickField(tickId, index, Field(field)); };
  auto difference = [&](int a, int b) {
    const long x = tick(a);
    if (x == NO_VALUE) return NO_VALUE;
    const long y = tick(b);
    return y == NO_VALUE ? NO_VALUE : x - y;
  };
  // Averages of two volumes; both 0 is an average of 0.
  auto average = [&](int a, int b) {
    const long x = tick(a);
    if (x == NO_VALUE) return NO_VALUE;
    const long y = tick(b);
    if (y == NO_VALUE) return NO_VALUE;
    return x == 0 && y == 0 ? 0L : attr.CalcVolumeAverage(x, y);
  };

  switch (int(f)) {
    case FIELD_CHANGE: {
      const long ref = ReferencePrice(attr, guide);
      if (ref == NO_VALUE || ref == 0) return NO_VALUE;
      const long price = tick(FIELD_LAST_PRICE);
      if (price == NO_VALUE || price == 0) return NO_VALUE;
      return attr.CalcPriceDiff(price, ref);
    }
    case FIELD_CHANGE_RATIO: {
      const long ref = ReferencePrice(attr, guide);
      if (ref == NO_VALUE || ref == 0) return NO_VALUE;
      const long change = tick(FIELD_CHANGE);
      return change == NO_VALUE ? NO_VALUE : attr.CalcPriceRatio(change, ref);
    }
    case 115: return difference(40, 42);
    case 116: return difference(41, 43);
    case FIELD_AVG_BID: return average(40, 41);
    case FIELD_AVG_ASK: return average(42, 43);
    case 119: return average(97, 98);
    case 120: return difference(FIELD_AVG_BID, FIELD_AVG_ASK);
    default: return NO_VALUE;
  }
}

double TickRecords::GetDoubleTickField(int tickId, int index, Field f) const {
  const int slot = TickSlotOf(attr.m_baseAttr, tickId);
  if (slot < 0) return hasCompanion ? CompanionDoubleTickField(tickId, index, f) : NO_VALUE_DOUBLE;
  const int symbolType = attr.m_baseAttr.m_nSymbolType;
  if (f == FIELD_BASIS_DIFF && BasisNeedsCompanion(symbolType) && !hasCompanion) return NO_VALUE_DOUBLE;
  if (symbolType == SYMBOL_TYPE_BID_QUOTED && f == FIELD_LAST_PRICE && tickId != 54) f = FIELD_BEST_BID_PRICE;

  const long adv = GetTickFieldAdv(tickId, index, f);
  double v = NO_VALUE_DOUBLE;
  if (adv != NO_VALUE) {
    v = double(adv);
  } else {
    const KeyGuideTick& tick = guide.m_aTick[slot];
    const KeyGuideTickDesc& desc = guide.m_aTickDesc[slot];
    const int type = attr.m_baseAttr.m_anTickType[slot];
    const BYTE* record = HeldRecord(tick, desc, tickId, index);
    if (!record) return NO_VALUE_DOUBLE;
    // As in GetTickField: a field placed beyond the record size has no value.
    v = ReadTickRecord(type, record, desc.m_nTickSize, f);
    if (IsSpreadSymbol(symbolType, attr.m_baseAttr.m_nSubType) && v == -999999999.0) return NO_VALUE_DOUBLE;
  }
  if (f == FIELD_976 && v != NO_VALUE_DOUBLE) {
    // Shares to board lots. A lot of 0 has no value and leaves v as it is.
    const long lot = BoardLot(attr.m_baseAttr);
    if (lot != NO_VALUE && lot != 0) v /= double(lot);
  }
  return v;
}

}  // namespace zustock::detail
