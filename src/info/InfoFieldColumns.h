#pragma once
// Which column of which per-exchange info document carries a field.
#include "zustock/Field.h"

namespace zustock::detail {

// Columns above this name extend-data attributes (column - 10000); the
// others trade-info attributes.
inline constexpr int kExtendDataColumnBase = 10000;

// The column of `field` ("V%d" of the trade-info document for 1..10000,
// of the extend-data document for the column less 10000 above), or 0 when
// neither document carries it. The map is filled on the first call, once,
// whichever thread makes it.
int InfoColumnOfField(Field field);

}  // namespace zustock::detail
