#pragma once
// Helpers of the stock key's field access, shared by its source files.
#include "zustock/Field.h"
#include "zustock/Types.h"

namespace zustock::detail {

class FieldKey;

// Symbol type 6 with sub type 1 marks a missing value with this number.
inline constexpr long kSpreadNoValue = -999999999;

// A reader's double as GetField's long: truncated toward zero; NO_VALUE
// for the no-value mark, NaN, infinity or a value beyond the range of long.
long ReaderValueToLong(double value);

// Field f of the quote header, read only when the field lies wholly inside
// the header's bytes of the key's record; NO_VALUE otherwise, also without
// a record or with a header type outside 1..27.
long ReadHeaderField(const FieldKey& key, Field f);

// Field f of the first carried tick record whose type carries it (the
// walk of the carried slots, with the no-value rules of the carried
// records). A record that would end outside the quote record ends the walk
// with NO_VALUE.
long ReadCarriedTickField(const FieldKey& key, Field f);

// The board lot as the lot-size display reports it (NO_VALUE for none).
long BoardLotOfDisplay(const FieldKey& key);

// The number of book levels summed by fields 106 and 107: 5, or the digit
// four characters after the first "V1" of extended attribute 8 when that
// text is not empty (0 without "V1" or without such a character). Levels
// beyond the book's five are not summed.
int BookLevelsOfTotals(const FieldKey& key);

}  // namespace zustock::detail
