// The shared extend-data text-length map, built on first use.
#include "stockkey/StockKeyInternal.h"

namespace zustock::detail {

void EnsureExtendDataStringLengths() {}

}  // namespace zustock::detail
