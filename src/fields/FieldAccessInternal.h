#pragma once
// Helpers of the stock key's field access, shared by its source files.
#include "zustock/Field.h"
#include "zustock/Types.h"

class CStockKey;

namespace zustock::detail {

// Symbol type 6 with sub type 1 marks a missing value with this number.
inline constexpr long kSpreadNoValue = -999999999;

// A reader's double as GetField's long: truncated toward zero; NO_VALUE
// for the no-value mark, NaN, infinity or a value beyond the range of long.
long ReaderValueToLong(double value);

// Field f of the quote header, read only when the field lies wholly inside
// the header's bytes of the key's record; NO_VALUE otherwise, also without
// a record or with a header type outside 1..27.
long ReadHeaderField(const CStockKey& key, Field f);

// Field f of the first carried tick record whose type carries it (the
// walk of the carried slots, with the no-value rules of the carried
// records). A record that would end outside the quote record ends the walk
// with NO_VALUE.
long ReadCarriedTickField(const CStockKey& key, Field f);

// Fields 272 and 273: the margin of one contract sold (272) or bought
// (273) as the margin engine gives it for the key itself; NO_VALUE for a
// symbol type without a margin or when the schedule has none. Defined with
// the margin engine (calc/MarginFields.cpp).
long MarginOfOneContract(const CStockKey& key, Field f);

// The board lot as the lot-size display reports it (NO_VALUE for none).
long BoardLotOfDisplay(const CStockKey& key);

// The number of book levels summed by fields 106 and 107: 5, or the digit
// four characters after the first "V1" of extended attribute 8 when that
// text is not empty (0 without "V1" or without such a character). Levels
// beyond the book's five are not summed.
int BookLevelsOfTotals(const CStockKey& key);

}  // namespace zustock::detail
