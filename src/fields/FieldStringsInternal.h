#pragma once
// Helpers shared by the source files of the key's display strings. A road
// writes the text of one field (preset to "--") and returns its number.
#include <array>
#include <cstddef>
#include <cstdint>

#include "attr/FieldLists.h"
#include "zustock/Field.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"

class CStockKey;

namespace zustock::detail {

// field -> 1 + the index of the row whose `fields` list names it, 0 for
// none; a field named by two rows stops compilation.
template <class Row, size_t N>
constexpr std::array<uint8_t, kFieldLimit> IndexFieldRows(const Row (&rows)[N]) {
  static_assert(N < 255);
  std::array<uint8_t, kFieldLimit> index{};
  for (size_t i = 0; i < N; ++i) {
    ForEachFieldRange(rows[i].fields, [&](int first, int last) {
      for (int f = first; f <= last; ++f) {
        if (index[size_t(f)] != 0) throw "field table: a field in two rows";
        index[size_t(f)] = uint8_t(i + 1);
      }
    });
  }
  return index;
}

// The row of field f in a table indexed by IndexFieldRows, or null.
template <class Row, size_t N>
const Row* RowOfField(const Row (&rows)[N], const std::array<uint8_t, kFieldLimit>& index, int f) {
  const uint8_t i = f >= 0 && f < kFieldLimit ? index[size_t(f)] : 0;
  return i != 0 ? &rows[i - 1] : nullptr;
}

using FieldRoad = long (*)(const CStockKey& key, Field f, CString& text, int mode);

// The display of another field in mode 0 (or `mode`), kept with its number.
struct ShownField {
  CString text;
  long result = NO_VALUE;
  // A text that is neither empty nor "--".
  bool HasText() const;
  // The text read with atof.
  double Number() const;
};
ShownField Show(const CStockKey& key, int field, int mode = 0);

bool IsNoText(const CString& text);
bool Has(long v);
long Get(const CStockKey& key, int field);

// A double made from texts read back, cut toward zero to a long. The cut
// is nudged by 1e-7 away from zero first, so that 12.34 * 100 read from
// text gives 1234 rather than 1233; NO_VALUE for what no long holds.
long TruncateReadBack(double v);
// A value of the record cut toward zero; NO_VALUE for NO_VALUE_DOUBLE.
long TruncateValue(double v);

// Field 176: the board lot, or NO_VALUE (a lot <= 0).
long LotSizeOf(const CStockKey& key);
// Extended attribute "V1" of group 8; present = the attribute exists.
struct DepthCount {
  bool present = false;
  int count = 5;
};
DepthCount DepthCountOf(const CStockKey& key);
// Shares shown in board lots (symbol type 12): decimals 0 for subtype
// 602, else 3 when `fraction` is non-zero. The text stays "--" without a
// lot.
void ShowInLots(const CStockKey& key, Field f, long lot, double shares, bool fraction, CString& text);

// "V1" of group 102 is set.
bool IsMultiWarrant(const CStockKey& key);
// Symbol type 1 with subtype 2.
bool IsWarrantSymbol(int symbolType, int subType);
// Symbol types 6, 7, 9, 10, 13, 14, 18, 19.
bool IsOptSymbol(int symbolType);

// Field f of the quote header as a double, read only when it lies inside
// the header bytes the key holds; NO_VALUE_DOUBLE otherwise. `room` (when
// not null) gets the bytes from the field's offset to the header's end.
double ReadQuoteDouble(const CStockKey& key, Field f, int* room = nullptr);
// The text of at most width bytes at address, cut at its first NUL and
// right-trimmed: its length, NO_VALUE (text untouched) for a null address
// or width <= 0.
long TextAt(long address, int width, CString& text);

// The road of every field without one of its own: its number formatted by
// the attribute object's rule of the field.
long DefaultRoad(const CStockKey& key, Field f, CString& text, int mode);

// Roads of the depth and board-lot fields.
long LotSizeRoad(const CStockKey&, Field, CString&, int);
long BoardLotVolumeRoad(const CStockKey&, Field, CString&, int);
long DepthVolumeRoad(const CStockKey&, Field, CString&, int);
long DepthTotalRoad(const CStockKey&, Field, CString&, int);
long BestVolumeRoad(const CStockKey&, Field, CString&, int);
long BookVolumeTotalRoad(const CStockKey&, Field, CString&, int);
long DepthDifferenceRoad(const CStockKey&, Field, CString&, int);
long DepthRatioRoad(const CStockKey&, Field, CString&, int);

// Roads of warrants and options.
long DerivativeRoad(const CStockKey&, Field, CString&, int);
long IntrinsicValueRoad(const CStockKey&, Field, CString&, int);
long TimeValueRoad(const CStockKey&, Field, CString&, int);
long WarrantTypeCodeRoad(const CStockKey&, Field, CString&, int);
long UnderlyingRoad(const CStockKey&, Field, CString&, int);
long ExerciseRatioRoad(const CStockKey&, Field, CString&, int);
long StrikePriceRoad(const CStockKey&, Field, CString&, int);
long ExpiryDateRoad(const CStockKey&, Field, CString&, int);
long MoneynessRoad(const CStockKey&, Field, CString&, int);
long RemainDaysRoad(const CStockKey&, Field, CString&, int);
long PremiumRoad(const CStockKey&, Field, CString&, int);
long BreakEvenRoad(const CStockKey&, Field, CString&, int);

// Roads of the server stock information and the info service.
long ServerTextRoad(const CStockKey&, Field, CString&, int);
long ServerTwoDecimalsRoad(const CStockKey&, Field, CString&, int);
long ServerStrippedRoad(const CStockKey&, Field, CString&, int);
long ServerThreeDecimalsRoad(const CStockKey&, Field, CString&, int);
long ServerWholeRoad(const CStockKey&, Field, CString&, int);
long ServerSharesInLotsRoad(const CStockKey&, Field, CString&, int);
long ServerSumRoad(const CStockKey&, Field, CString&, int);
long ServerPerShareRoad(const CStockKey&, Field, CString&, int);
long ServerSignRoad(const CStockKey&, Field, CString&, int);
long ServerHundredthsRoad(const CStockKey&, Field, CString&, int);
long ServerPercentRoad(const CStockKey&, Field, CString&, int);
long MarketValueRoad(const CStockKey&, Field, CString&, int);
long PriceEarningsRoad(const CStockKey&, Field, CString&, int);
long PriceBookRoad(const CStockKey&, Field, CString&, int);
long ServerSlashedDateRoad(const CStockKey&, Field, CString&, int);
long ServerDateRoad(const CStockKey&, Field, CString&, int);
long ServerPositiveTextRoad(const CStockKey&, Field, CString&, int);
long ServerMonthDayRoad(const CStockKey&, Field, CString&, int);
long ServerNumberRoad(const CStockKey&, Field, CString&, int);
long ServerTwoDigitsRoad(const CStockKey&, Field, CString&, int);
long ServerNonEmptyRoad(const CStockKey&, Field, CString&, int);
long ServerScaledRoad(const CStockKey&, Field, CString&, int);
long TurnoverRoad(const CStockKey&, Field, CString&, int);
long DoubleFieldRoad(const CStockKey&, Field, CString&, int);
long DoubleRatioToPriceRoad(const CStockKey&, Field, CString&, int);
long InfoNumberRoad(const CStockKey&, Field, CString&, int);
long InfoQuietRoad(const CStockKey&, Field, CString&, int);

}  // namespace zustock::detail
