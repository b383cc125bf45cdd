#pragma once
// Helpers of the stock key's field access, shared by its source files.
#include <array>
#include <cstdint>

#include "engine/DataCheck.h"
#include "zustock/Field.h"
#include "zustock/Types.h"

namespace zustock::detail {

class FieldKey;

// The attribute record's tick slots (BaseAttr::m_anTickType and its
// sibling arrays).
inline constexpr int kTickSlotCount = 25;

// Symbol type 6 with sub type 1 marks a missing value with this number.
inline constexpr long kSpreadNoValue = -999999999;

// Field id -> 1 + the row of GetFieldAdv's table, 0 for a field it does
// not compute.
inline constexpr int kLargestComputedField = 864;
extern const std::array<uint8_t, kLargestComputedField + 1> kComputedRowOfField;

inline bool IsComputedField(Field f) {
  const unsigned id = unsigned(f);
  return id < kComputedRowOfField.size() && kComputedRowOfField[id] != 0;
}

// Fields whose GetField is the record read alone (the book's volume and
// board-lot runs 22-26, 32-36, 236-240, 246-250, 675-699): not computed, no
// exchange's or symbol type's own rule, no stand-in from the info service or
// the companion. FieldKey::GetPlainFields reads them.
bool IsPlainRecordField(Field f);

// A reader's double as GetField's long: truncated toward zero; NO_VALUE
// for the no-value mark, NaN, infinity or a value beyond the range of long.
inline long ReaderValueToLong(double value) {
  return value == NO_VALUE_DOUBLE ? NO_VALUE : CDataTypeConvert::TruncateToLong(value);
}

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
