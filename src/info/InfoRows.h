#pragma once
// Rows of an info data document, as the keys and calculators read them:
// one CStringArray of column texts per row.
#include <memory>
#include <vector>

#include "zustock/platform/Collections.h"

namespace zustock::detail {

using InfoRowList = std::vector<std::unique_ptr<CStringArray>>;

// An element's "V%d" attributes beyond this many make the document
// malformed: a "Count" of millions would otherwise fill memory.
inline constexpr int kMaxInfoValuesPerElement = 1000;

// Parses `length` bytes of `text` and builds the rows below the element
// "//Data", whose attribute "InfoType" must be present and equal `type`.
// Each element below it without child elements is one row: the values of
// its ancestors below Data, then its own, in document order. An element's
// values are its attributes V1..Vn, n its "Count" when present, else the
// highest k in 100..0 whose Vk exists; a missing one is an empty text.
// False, `rows` untouched, when the text does not parse, has no Data
// element, names another type, or is beyond the limit above. Never throws.
bool BuildInfoRows(const char* text, size_t length, int type, InfoRowList& rows);

// The decimal value of a text as the C library's atoi reads it (leading
// blanks, a sign, digits; 0 when none), clamped to int.
int DecimalValue(const char* text);

}  // namespace zustock::detail
