// Placeholder until the reference tables are served.
#include "ReferenceTables.h"

namespace vq::detail {
void ResetReferenceTables() {}
}  // namespace vq::detail
