#pragma once
// Fields 272 and 273 from the margin engine.
#include "zustock/Field.h"

class CStockKey;

namespace zustock::detail {

// Fields 272 and 273: the margin of one contract sold (272) or bought
// (273) as the margin engine gives it for the key itself; NO_VALUE for a
// symbol type without a margin or when the schedule has none.
long MarginOfOneContract(const CStockKey& key, Field f);

}  // namespace zustock::detail
