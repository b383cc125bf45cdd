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

namespace zustock::detail {

class FieldKey;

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

using FieldRoad = long (*)(const FieldKey& key, Field f, CString& text, int mode);

// The display of another field in mode 0 (or `mode`), kept with its number.
struct ShownField {
  CString text;
  long result = NO_VALUE;
  // A text that is neither empty nor "--".
  bool HasText() const;
  // The text read with atof.
  double Number() const;
};
ShownField Show(const FieldKey& key, int field, int mode = 0);

bool IsNoText(const CString& text);
bool Has(long v);
long Get(const FieldKey& key, int field);

// A double made from texts read back, cut toward zero to a long. The cut
// is nudged by 1e-7 away from zero first, so that 12.34 * 100 read from
// text gives 1234 rather than 1233; NO_VALUE for what no long holds.
long TruncateReadBack(double v);
// A value of the record cut toward zero; NO_VALUE for NO_VALUE_DOUBLE.
long TruncateValue(double v);

// Field 176: the board lot, or NO_VALUE (a lot <= 0).
long LotSizeOf(const FieldKey& key);
// Extended attribute "V1" of group 8; present = the attribute exists.
struct DepthCount {
  bool present = false;
  int count = 5;
};
DepthCount DepthCountOf(const FieldKey& key);
// Shares shown in board lots (symbol type 12): decimals 0 for subtype
// 602, else 3 when `fraction` is non-zero. The text stays "--" without a
// lot.
void ShowInLots(const FieldKey& key, Field f, long lot, double shares, bool fraction, CString& text);

// "V1" of group 102 is set.
bool IsMultiWarrant(const FieldKey& key);
// Symbol type 1 with subtype 2.
bool IsWarrantSymbol(int symbolType, int subType);
// Symbol types 6, 7, 9, 10, 13, 14, 18, 19.
bool IsOptSymbol(int symbolType);

// Field f of the quote header as a double, read only when it lies inside
// the header bytes the key holds; NO_VALUE_DOUBLE otherwise. `room` (when
// not null) gets the bytes from the field's offset to the header's end.
double ReadQuoteDouble(const FieldKey& key, Field f, int* room = nullptr);
// The text of at most width bytes at address, cut at its first NUL and
// right-trimmed: its length, NO_VALUE (text untouched) for a null address
// or width <= 0.
long TextAt(long address, int width, CString& text);

// The road of every field without one of its own: its number formatted by
// the attribute object's rule of the field.
long DefaultRoad(const FieldKey& key, Field f, CString& text, int mode);

// Roads of the depth and board-lot fields.
long LotSizeRoad(const FieldKey&, Field, CString&, int);
long BoardLotVolumeRoad(const FieldKey&, Field, CString&, int);
long DepthVolumeRoad(const FieldKey&, Field, CString&, int);
long DepthTotalRoad(const FieldKey&, Field, CString&, int);
long BestVolumeRoad(const FieldKey&, Field, CString&, int);
long BookVolumeTotalRoad(const FieldKey&, Field, CString&, int);
long DepthDifferenceRoad(const FieldKey&, Field, CString&, int);
long DepthRatioRoad(const FieldKey&, Field, CString&, int);

// Roads of warrants and options.
long DerivativeRoad(const FieldKey&, Field, CString&, int);
long IntrinsicValueRoad(const FieldKey&, Field, CString&, int);
long TimeValueRoad(const FieldKey&, Field, CString&, int);
long WarrantTypeCodeRoad(const FieldKey&, Field, CString&, int);
long UnderlyingRoad(const FieldKey&, Field, CString&, int);
long ExerciseRatioRoad(const FieldKey&, Field, CString&, int);
long StrikePriceRoad(const FieldKey&, Field, CString&, int);
long ExpiryDateRoad(const FieldKey&, Field, CString&, int);
long MoneynessRoad(const FieldKey&, Field, CString&, int);
long RemainDaysRoad(const FieldKey&, Field, CString&, int);
long PremiumRoad(const FieldKey&, Field, CString&, int);
long BreakEvenRoad(const FieldKey&, Field, CString&, int);

// Roads of the server stock information and the info service.
long ServerTextRoad(const FieldKey&, Field, CString&, int);
long ServerTwoDecimalsRoad(const FieldKey&, Field, CString&, int);
long ServerStrippedRoad(const FieldKey&, Field, CString&, int);
long ServerThreeDecimalsRoad(const FieldKey&, Field, CString&, int);
long ServerWholeRoad(const FieldKey&, Field, CString&, int);
long ServerSharesInLotsRoad(const FieldKey&, Field, CString&, int);
long ServerSumRoad(const FieldKey&, Field, CString&, int);
long ServerPerShareRoad(const FieldKey&, Field, CString&, int);
long ServerSignRoad(const FieldKey&, Field, CString&, int);
long ServerHundredthsRoad(const FieldKey&, Field, CString&, int);
long ServerPercentRoad(const FieldKey&, Field, CString&, int);
long MarketValueRoad(const FieldKey&, Field, CString&, int);
long PriceEarningsRoad(const FieldKey&, Field, CString&, int);
long PriceBookRoad(const FieldKey&, Field, CString&, int);
long ServerSlashedDateRoad(const FieldKey&, Field, CString&, int);
long ServerDateRoad(const FieldKey&, Field, CString&, int);
long ServerPositiveTextRoad(const FieldKey&, Field, CString&, int);
long ServerMonthDayRoad(const FieldKey&, Field, CString&, int);
long ServerNumberRoad(const FieldKey&, Field, CString&, int);
long ServerTwoDigitsRoad(const FieldKey&, Field, CString&, int);
long ServerNonEmptyRoad(const FieldKey&, Field, CString&, int);
long ServerScaledRoad(const FieldKey&, Field, CString&, int);
long TurnoverRoad(const FieldKey&, Field, CString&, int);
long DoubleFieldRoad(const FieldKey&, Field, CString&, int);
long DoubleRatioToPriceRoad(const FieldKey&, Field, CString&, int);
long InfoNumberRoad(const FieldKey&, Field, CString&, int);
long InfoQuietRoad(const FieldKey&, Field, CString&, int);

}  // namespace zustock::detail
