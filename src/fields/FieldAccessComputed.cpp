// GetFieldAdv: the fields computed from other fields of the key. Every
// input is read with GetField; an input is present when it has a value.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/DataCheck.h"
#include "fields/FieldAccessInternal.h"
#include "fields/FieldKey.h"

namespace zustock::detail {
namespace {

using TADataUtil::CDataCheckUtil;

// Serves both as the default number of levels and as the upper limit on what extended attribute 8
// may ask for.
constexpr int kBookLevels = 5;
// Series whose newest record carries the depth averages (fields 40-43,
// 97, 98): the depth series first, then the trade series.
constexpr int kDepthTickId = 33;
constexpr int kTradeTickId = 2;

bool Has(long v) { return v != NO_VALUE; }
long Get(const FieldKey& key, int f) { return key.GetField(Field(f)); }

long NoComputedValue(const FieldKey&, Field) { return NO_VALUE; }

// Fields 272 and 273 come from the margin engine above this layer.
long Margin(const FieldKey& key, Field f) { return key.MarginOfOneContract(f); }

long NewestTickRecord(const FieldKey& key, int tickId, Field f) {
  const int held = key.GetTickCurrentIndex(tickId);
  return held > 0 ? key.GetTickField(tickId, held - 1, f) : NO_VALUE;
}

long DepthOfNewestTick(const FieldKey& key, Field f) {
  const long v = NewestTickRecord(key, kDepthTickId, f);
  return Has(v) ? v : NewestTickRecord(key, kTradeTickId, f);
}

long Change(const FieldKey& key, Field) {
  const long ref = Get(key, 6);
  if (!Has(ref) || ref == 0) return NO_VALUE;
  const long p = Get(key, key.GetSymbolType() == SYMBOL_TYPE_BID_QUOTED ? 49 : 48);
  if (!Has(p) || p == 0) return NO_VALUE;
  return key.CalcPriceDiff(p, ref);
}

long ChangeRatio(const FieldKey& key, Field) {
  const long ref = Get(key, 6);
  if (!Has(ref) || ref == 0) return NO_VALUE;
  const long c = Get(key, 78);
  return Has(c) ? key.CalcPriceRatio(c, ref) : NO_VALUE;
}

long VolumeRatio(const FieldKey& key, Field) {
  if (key.GetSymbolType() == SYMBOL_TYPE_NO_CHANGE) return NO_VALUE;
  const long a = Get(key, 14), b = Get(key, 15);
  if (!Has(a) || !Has(b)) return NO_VALUE;
  int flag = 0;
  if (key.GetSymbolType() == SYMBOL_TYPE_UNIT_BOOK && key.GetExtAttrIntField(7, "V1", flag) && flag == 1) return NO_VALUE;
  if (a == 0 && b == 0) return NO_VALUE;
  return key.CalcVolumeRatio(a, a + b);
}

// Fields 106 and 107: volume summed over the book levels. Symbol type 12
// keeps board lots and odd shares apart and sums them as shares.
long BookVolumeTotal(const FieldKey& key, Field f) {
  const bool bid = f == 106;
  const int levels = BookLevelsOfTotals(key);
  if (levels <= 0) return NO_VALUE;
  const bool emerging = key.GetSymbolType() == SYMBOL_TYPE_EMERGING;
  long first[kBookLevels], odds[kBookLevels];
  key.GetPlainFields(emerging ? (bid ? 675 : 685) : (bid ? 22 : 32), levels, first);
  if (emerging) key.GetPlainFields(bid ? 690 : 695, levels, odds);
  long sum = NO_VALUE;
  for (int i = 0; i < levels; ++i) {
    long term;
    if (emerging) {
      const long lots = first[i], odd = odds[i];
      if (!Has(lots) || !Has(odd)) continue;
      const long lot = BoardLotOfDisplay(key);
      if (!Has(lot)) break;
      term = lots * lot + odd;
    } else {
      term = first[i];
      if (!Has(term)) continue;
    }
    sum = Has(sum) ? sum + term : term;
  }
  return sum;
}

long Difference(const FieldKey& key, int a, int b) {
  const long x = Get(key, a), y = Get(key, b);
  return Has(x) && Has(y) ? x - y : NO_VALUE;
}

long BidDepthDifference(const FieldKey& key, Field) { return Difference(key, 40, 42); }
long AskDepthDifference(const FieldKey& key, Field) { return Difference(key, 41, 43); }
long AverageDifference(const FieldKey& key, Field) { return Difference(key, 117, 118); }
long Difference122And123(const FieldKey& key, Field) { return Difference(key, 122, 123); }

long Average(const FieldKey& key, int a, int b) {
  const long x = Get(key, a), y = Get(key, b);
  if (!Has(x) || !Has(y)) return NO_VALUE;
  if (x == 0 && y == 0) return 0;
  return key.CalcVolumeAverage(x, y);
}

long BidAverage(const FieldKey& key, Field) { return Average(key, 40, 41); }
long AskAverage(const FieldKey& key, Field) { return Average(key, 42, 43); }
long Average97And98(const FieldKey& key, Field) { return Average(key, 97, 98); }

long SpreadRatio(const FieldKey& key, Field) {
  const long p = Get(key, key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_FUTURES ? 17 : 49);
  if (p <= 0) return NO_VALUE;
  const long s = Get(key, 322);
  if (!Has(s)) return NO_VALUE;
  long r = NO_VALUE;
  CDataTypeConvert::DoubleToLong(double(s) / double(p) * std::pow(10.0, key.GetDecimalPt()), true, r);
  return r;
}

long BidAskSpread(const FieldKey& key, Field) {
  const bool spread = key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_FUTURES;
  const long a = Get(key, spread ? 17 : 49), b = Get(key, spread ? 27 : 50);
  return a >= 0 && b >= 0 ? key.CalcPriceDiff(b, a) : NO_VALUE;
}

// Fields 858 and 859: the sum of five fields, an absent one counting 0.
long SumOfFive(const FieldKey& key, Field f) {
  const int first = f == 858 ? 832 : 842;
  long sum = 0;
  for (int i = 0; i < 5; ++i) {
    const long v = Get(key, first + i);
    if (Has(v)) sum += v;
  }
  return CDataCheckUtil::IsVolumeValid(double(sum)) ? sum : NO_VALUE;
}

// Fields 863 and 864: field 228 (863) or 863 (864) against field 850.
long AgainstField850(const FieldKey& key, Field f) {
  const long a = Get(key, f == 863 ? 228 : 863), b = Get(key, 850);
  const int type = key.GetSymbolType(), sub = key.GetSubType();
  if (!CDataCheckUtil::IsPriceValid(a, type, sub) || !CDataCheckUtil::IsPriceValid(b, type, sub)) return NO_VALUE;
  if (a == 0 || b == 0) return NO_VALUE;
  return f == 863 ? key.CalcPriceDiff(a, b) : key.CalcPriceRatio(a, b);
}

// Fields 199-204: how far the price lies from server stock-info value
// 427..432, in 1/10000, both read back from their display texts.
long InfoDistance(const FieldKey& key, Field f) {
  const bool spread = IsSpreadSymbol(key.GetSymbolType(), key.GetSubType());
  auto usable = [spread](long v) { return Has(v) && (spread || v != 0); };
  CString price;
  if (!usable(key.GetFieldString(FIELD_LAST_PRICE, price, 0)) &&
      !usable(key.GetFieldString(FIELD_REF_PRICE, price, 0)))
    return NO_VALUE;
  CString info;
  const double v = key.GetServerStockInfoString(Field(427 + (f - 199)), info);
  if (v == NO_VALUE_DOUBLE || v == 0.0) return NO_VALUE;
  const double base = std::atof(info);
  long r = NO_VALUE;
  CDataTypeConvert::DoubleToLong((std::atof(price) - base) / base * 10000.0, false, r);
  return r;
}

// Fields 226-229 stand in for fields 827, 837, 933 and 934.
long StandIn(const FieldKey& key, Field f) {
  static constexpr int kSource[] = {827, 837, 933, 934};
  return Get(key, kSource[f - 226]);
}

using Compute = long (*)(const FieldKey&, Field);
struct ComputedRow {
  int first;
  int last;
  Compute compute;
};

// One row per computed field or run of fields.
constexpr ComputedRow kComputed[] = {
    {40, 43, DepthOfNewestTick},
    {78, 78, Change},
    {79, 79, ChangeRatio},
    {80, 80, VolumeRatio},
    {97, 98, DepthOfNewestTick},
    {106, 107, BookVolumeTotal},
    {115, 115, BidDepthDifference},
    {116, 116, AskDepthDifference},
    {117, 117, BidAverage},
    {118, 118, AskAverage},
    {119, 119, Average97And98},
    {120, 120, AverageDifference},
    {137, 140, NoComputedValue},  // the derivative calculators give these
    {142, 144, NoComputedValue},
    {199, 204, InfoDistance},
    {226, 229, StandIn},
    {265, 271, NoComputedValue},
    {272, 273, Margin},
    {311, 311, Difference122And123},
    {319, 319, SpreadRatio},
    {320, 321, NoComputedValue},
    {322, 322, BidAskSpread},
    {858, 859, SumOfFive},
    {863, 864, AgainstField850},
};

// Strict order also rules out overlaps, so a field cannot belong to two rows and have the later
// one silently win in the index.
constexpr bool RowsAscending() {
  int prev = 0;
  for (const ComputedRow& row : kComputed) {
    if (row.first <= prev || row.last < row.first || !IsCatalogueField(row.first) ||
        !IsCatalogueField(row.last))
      return false;
    prev = row.last;
  }
  return true;
}
static_assert(RowsAscending(), "computed rows strictly increasing, catalogue ids only");

}  // namespace

constexpr std::array<uint8_t, kLargestComputedField + 1> kComputedRowOfField = [] {
  std::array<uint8_t, kLargestComputedField + 1> rows{};
  for (int i = 0; i < int(std::size(kComputed)); ++i)
    for (int id = kComputed[i].first; id <= kComputed[i].last; ++id) rows[id] = uint8_t(i + 1);
  // The stored number is the row index plus 1 in one byte, which limits the table to 255 rows.
  return rows;
}();
static_assert(std::size(kComputed) < 255 && kComputed[std::size(kComputed) - 1].last == kLargestComputedField);

long BoardLotOfDisplay(const FieldKey& key) {
  CString text;
  return key.GetFieldString(FIELD_LOT_SIZE, text, 0);
}

int BookLevelsOfTotals(const FieldKey& key) {
  CString text;
  if (key.GetExtendAttr(8, text) == NO_VALUE || text.IsEmpty()) return kBookLevels;
  const char* s = text;
  const char* v1 = std::strstr(s, "V1");
  // The digit sits four characters on: V1='3'.
  if (v1 == nullptr || std::strlen(v1) < 5) return 0;
  const char digit[2] = {v1[4], 0};
  const int levels = std::atoi(digit);
  return levels < kBookLevels ? levels : kBookLevels;
}

}  // namespace zustock::detail

using namespace zustock::detail;

long FieldKey::GetFieldAdv(Field f) const {
  if (!IsComputedField(f)) return NO_VALUE;
  return kComputed[kComputedRowOfField[unsigned(f)] - 1].compute(*this, f);
}
