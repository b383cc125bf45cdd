#pragma once
// The library's names for the scaled-integer helpers, which hosts read from
// the public header.
#include "zustock/Decimal.h"

namespace zustock::detail {
using zustock::HalfAwayFromZero;
using zustock::kPowersOfTen;
using zustock::PowerOfTen;
}  // namespace zustock::detail
