// Display roads of the order book: depth volumes and totals, the board lot,
// and the board-lot volumes of symbol type 12 (board lots and odd shares
// kept apart in the record, shown as shares / lot).
#include <cstdlib>

#include "attr/ScaledNumber.h"
#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"

namespace zustock::detail {
namespace {

constexpr int kBookLevels = 5;
// Symbol type 16 on this exchange counts its book in units of field 128.
constexpr int kUnitBookExchange = EXCHANGE_UNIT_BOOK;

// Symbol type 12: the record fields that hold a shown volume.
struct LotPair {
  int shown;
  int lots;
  int odd;
};

constexpr LotPair kLotPairs[] = {
    {13, 13, 1004},
    {51, 51, 229},
    {52, 52, 1001},
    {22, 675, 690}, {23, 676, 691}, {24, 677, 692}, {25, 678, 693}, {26, 679, 694},
    {32, 685, 695}, {33, 686, 696}, {34, 687, 697}, {35, 688, 698}, {36, 689, 699},
    {101, 675, 690},
    {102, 685, 695},
};

const LotPair* LotPairOf(int shown) {
  for (const LotPair& pair : kLotPairs)
    if (pair.shown == shown) return &pair;
  return nullptr;
}

bool IsUnitBook(const FieldKey& key) {
  return key.GetSymbolType() == SYMBOL_TYPE_UNIT_BOOK && key.GetExchID() == kUnitBookExchange;
}

bool HasShownSubExchange(const FieldKey& key) {
  CString sub;
  key.GetSubExchange(sub);
  return sub == "H" || sub == "S";
}

// Symbol type 12: board lots and odd shares of `shown` as shares / lot;
// the board-lot count, or NO_VALUE with "--".
long BoardLotVolume(const FieldKey& key, Field shown, CString& text) {
  const LotPair* pair = LotPairOf(shown);
  const long lot = LotSizeOf(key);
  if (pair == nullptr || !Has(lot)) return NO_VALUE;
  const long lots = Get(key, pair->lots), odd = Get(key, pair->odd);
  if (!Has(lots) || !Has(odd)) return NO_VALUE;
  ShowInLots(key, shown, lot, double(lots) * double(lot) + double(odd), odd != 0, text);
  return lots;
}

// The first level of symbol type 16 on exchange 12: board lots in units
// of field 128 plus the odd shares of fields 1002 and 1003. Levels 2 to 5
// have no odd-share field in the record, so they show units * lots alone.
long UnitBookVolume(const FieldKey& key, Field shown, int levelField, int index, CString& text) {
  const long units = Get(key, 128), lots = Get(key, levelField);
  if (!Has(units) || !Has(lots)) return NO_VALUE;
  long odd = 0;
  if (index == 0) {
    odd = Get(key, levelField < 32 ? 1002 : 1003);
    if (!Has(odd)) return NO_VALUE;
  }
  key.attr.GetFieldString(shown, units * lots + odd, text, 1);
  return lots;
}

// The sum of g over `levels` levels of the runs starting at first and
// (when not 0) second; NO_VALUE when no level has a value.
long SumOfLevels(const FieldKey& key, int first, int second, int levels) {
  if (levels > kBookLevels) levels = kBookLevels;
  if (levels <= 0) return NO_VALUE;
  long a[kBookLevels], b[kBookLevels];
  key.GetPlainFields(first, levels, a);
  if (second != 0) key.GetPlainFields(second, levels, b);
  long sum = NO_VALUE;
  for (int i = 0; i < levels; ++i) {
    for (const long v : {a[i], second != 0 ? b[i] : NO_VALUE})
      if (Has(v)) sum = Has(sum) ? sum + v : v;
  }
  return sum;
}

// Fields 72 and 74 of a book counted in shares (neither symbol type 12
// nor 16): the sum over the counted levels. Their texts in mode 0 are the
// whole number, so a sum has a text exactly when it has a value; 163 and
// 180 use this instead of reading those texts back.
bool IsShareBook(const FieldKey& key) {
  const int type = key.GetSymbolType();
  return type != SYMBOL_TYPE_EMERGING && type != SYMBOL_TYPE_UNIT_BOOK;
}

long ShareBookTotal(const FieldKey& key, bool bid, const DepthCount& depth) {
  if (depth.present && depth.count == 0) return 0;
  return SumOfLevels(key, bid ? 22 : 32, 0, depth.count);
}

}  // namespace

long LotSizeOf(const FieldKey& key) {
  const long lot = key.attr.m_baseAttr.m_nLotSize;
  return lot > 0 ? lot : NO_VALUE;
}

// Every depth text asks; the attributes change only when the key reads
// them again, so the answer is kept until the key drops its cache. Nothing
// is kept while the cache could not be filled (the engine may answer later).
DepthCount DepthCountOf(const FieldKey& key) {
  DepthCount depth;
  const DepthCountCache kept = key.DepthCount();
  if (kept.state >= 0) {
    depth.present = kept.state == 1;
    if (depth.present) depth.count = kept.count;
    return depth;
  }
  int v = 0;
  if (key.GetExtAttrIntField(8, "V1", v)) {
    depth.present = true;
    depth.count = v;
  }
  if (key.ExtAttrRead()) {
    kept.state = depth.present ? 1 : 0;
    kept.count = depth.count;
  }
  return depth;
}

void ShowInLots(const FieldKey& key, Field f, long lot, double shares, bool fraction, CString& text) {
  if (!Has(lot) || lot <= 0) return;
  const int decimals = key.GetSubType() == SUBTYPE_EMERGING_WHOLE_LOTS ? 0 : (fraction ? 3 : 0);
  key.attr.GetFieldString(f, lot, decimals, shares, text);
}

long LotSizeRoad(const FieldKey& key, Field, CString& text, int) {
  const long lot = LotSizeOf(key);
  if (Has(lot)) FormatWhole(int(lot), text);
  return lot;
}

long BoardLotVolumeRoad(const FieldKey& key, Field f, CString& text, int mode) {
  if (key.GetSymbolType() != SYMBOL_TYPE_EMERGING) return DefaultRoad(key, f, text, mode);
  return BoardLotVolume(key, f, text);
}

// Fields 22-26, 32-36 and the second book's 236-240, 246-250.
long DepthVolumeRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const int base = f <= 26 ? 22 : f <= 36 ? 32 : f <= 240 ? 236 : 246;
  const int index = f - base;
  const bool firstBook = base == 22 || base == 32;
  const int type = key.GetSymbolType();
  const DepthCount depth = DepthCountOf(key);

  if (firstBook && (type == SYMBOL_TYPE_EMERGING || IsUnitBook(key))) {
    if (depth.present && depth.count == 0) return NO_VALUE;
    return type == SYMBOL_TYPE_EMERGING ? BoardLotVolume(key, f, text) : UnitBookVolume(key, f, f, index, text);
  }
  long v;
  key.GetPlainFields(f, 1, &v);
  if (!Has(v)) return NO_VALUE;
  if (type == SYMBOL_TYPE_SUB_EXCHANGE_BOOK && !HasShownSubExchange(key)) return v;
  if (type == SYMBOL_TYPE_UNIT_BOOK && (depth.count == 0 || depth.count < index)) return v;
  key.attr.GetFieldString(f, v, text, mode);
  return v;
}

// Fields 72 and 74: the bid and ask depth totals.
long DepthTotalRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const bool bid = f == 72;
  const int type = key.GetSymbolType();
  const DepthCount depth = DepthCountOf(key);
  long sum = NO_VALUE;

  if (type == SYMBOL_TYPE_EMERGING) {
    const long lot = LotSizeOf(key);
    if (!Has(lot)) return NO_VALUE;
    long lotRun[kBookLevels], oddRun[kBookLevels];
    key.GetPlainFields(bid ? 675 : 685, kBookLevels, lotRun);
    key.GetPlainFields(bid ? 690 : 695, kBookLevels, oddRun);
    for (int i = 0; i < kBookLevels; ++i) {
      const long lots = lotRun[i], odd = oddRun[i];
      if (!Has(lots) || !Has(odd)) continue;
      const long shares = lots * lot + odd;
      sum = Has(sum) ? sum + shares : shares;
    }
    if (!Has(sum)) return NO_VALUE;
    ShowInLots(key, f, lot, double(sum), sum % lot != 0, text);
    return sum;
  }

  const int levelRun = bid ? 22 : 32;
  if (type == SYMBOL_TYPE_UNIT_BOOK) {
    if (depth.present && depth.count == 0) return NO_VALUE;
    if (key.GetExchID() == kUnitBookExchange) {
      const ShownField level = Show(key, levelRun);
      const long units = Get(key, 128);
      if (!Has(units)) {
        if (!Has(level.result)) return NO_VALUE;
        key.attr.GetFieldString(Field(levelRun), level.result, text, mode);
        return level.result;
      }
      if (!level.HasText()) return NO_VALUE;
      key.attr.GetFieldString(Field(levelRun), TruncateReadBack(level.Number() * double(units)), text, 1);
      return level.result;
    }
    const int secondRun = key.GetExchID() == EXCHANGE_SECOND_BOOK ? (bid ? 236 : 246) : 0;
    sum = SumOfLevels(key, levelRun, secondRun, depth.count);
  } else {
    sum = ShareBookTotal(key, bid, depth);
  }
  if (!Has(sum)) return NO_VALUE;
  key.attr.GetFieldString(f, sum, text, mode);
  return sum;
}

// Fields 101 and 102: the volume at the best bid and ask.
long BestVolumeRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const DepthCount depth = DepthCountOf(key);
  if (depth.present && depth.count == 0) return NO_VALUE;
  const int levelField = f == 101 ? 22 : 32;
  if (key.GetSymbolType() == SYMBOL_TYPE_EMERGING) return BoardLotVolume(key, f, text);
  if (IsUnitBook(key)) return UnitBookVolume(key, f, levelField, 0, text);

  long v;
  key.GetPlainFields(levelField, 1, &v);
  if (key.CheckTFXBestBidAsk(f, v)) {
    if (Has(v)) key.attr.GetFieldString(f, v, text, 1);
    return v;
  }
  if (Has(v) && (key.GetSymbolType() != SYMBOL_TYPE_SUB_EXCHANGE_BOOK || HasShownSubExchange(key)))
    key.attr.GetFieldString(Field(levelField), v, text, mode);
  return v;
}

// Fields 106 and 107: volumes summed over the book, as shares.
long BookVolumeTotalRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  if (!Has(v)) return NO_VALUE;
  if (key.GetSymbolType() != SYMBOL_TYPE_EMERGING) {
    key.attr.GetFieldString(f, v, text, mode);
    return v;
  }
  const long lot = LotSizeOf(key);
  if (!Has(lot)) return v;
  ShowInLots(key, f, lot, double(v), v % lot != 0, text);
  return v;
}

// Field 163: bid depth total minus ask depth total.
long DepthDifferenceRoad(const FieldKey& key, Field f, CString& text, int mode) {
  if (IsShareBook(key)) {
    const DepthCount depth = DepthCountOf(key);
    const long bid = ShareBookTotal(key, true, depth), ask = ShareBookTotal(key, false, depth);
    if (!Has(bid) || !Has(ask)) return NO_VALUE;
    key.attr.GetFieldString(f, bid - ask, text, mode);
    return bid - ask;
  }
  const ShownField bid = Show(key, 72), ask = Show(key, 74);
  if (!Has(bid.result) || !Has(ask.result) || !bid.HasText() || !ask.HasText()) return NO_VALUE;
  const long result = bid.result - ask.result;
  if (key.GetSymbolType() == SYMBOL_TYPE_EMERGING) {
    const long lot = Show(key, 176).result;
    if (!Has(lot)) return NO_VALUE;
    const long diff = TruncateReadBack(bid.Number() * double(lot)) - TruncateReadBack(ask.Number() * double(lot));
    ShowInLots(key, f, lot, double(diff), diff % lot != 0, text);
  } else if (IsUnitBook(key)) {
    const long units = Get(key, 128);
    if (!Has(units)) return NO_VALUE;
    const long diff =
        TruncateReadBack(bid.Number() * double(units)) - TruncateReadBack(ask.Number() * double(units));
    key.attr.GetFieldString(f, diff, text, 1);
  } else {
    key.attr.GetFieldString(f, result, text, mode);
  }
  return result;
}

// Field 180: (bid - ask) / (bid + ask) of the depth totals, in percent.
long DepthRatioRoad(const FieldKey& key, Field, CString& text, int) {
  long a, b;
  if (IsShareBook(key)) {
    const DepthCount depth = DepthCountOf(key);
    a = ShareBookTotal(key, true, depth);
    b = ShareBookTotal(key, false, depth);
    if (!Has(a) || !Has(b) || a + b <= 0) return NO_VALUE;
  } else {
    const ShownField bid = Show(key, 72), ask = Show(key, 74);
    if (!Has(bid.result) || !Has(ask.result) || !bid.HasText() || !ask.HasText()) return NO_VALUE;
    if (bid.result + ask.result <= 0) return NO_VALUE;
    a = bid.result;
    b = ask.result;
    if (key.GetSymbolType() == SYMBOL_TYPE_EMERGING || IsUnitBook(key)) {
      const long unit = key.GetSymbolType() == SYMBOL_TYPE_EMERGING ? Show(key, 176).result : Get(key, 128);
      if (!Has(unit)) return NO_VALUE;
      a = TruncateReadBack(bid.Number() * double(unit));
      b = TruncateReadBack(ask.Number() * double(unit));
    }
  }
  if (!Has(a) || !Has(b) || a + b == 0) return NO_VALUE;
  const double ratio = double(a - b) / double(a + b);
  FormatDouble(ratio * 100.0, 2, text);
  return TruncateReadBack(ratio * 10000.0);
}

}  // namespace zustock::detail
