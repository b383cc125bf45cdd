// The shared extend-data text-length map: how many bytes each text of the
// quote record's extension area spans.
#include <mutex>

#include "stockkey/StockKeyInternal.h"
#include "zustock/StockKey.h"

std::map<Field, int> CStockKey::m_extendDataStringLen;

namespace {

struct ExtendTextWidth {
  int field;
  int width;
};

constexpr ExtendTextWidth kExtendTextWidths[] = {
    {134, 100},
    {135, 100},
    {191, 3},
    {192, 10},
    {380, 50},
    {382, 50},
    {385, 20},
    {386, 20},
    {466, 4},
    {475, 12},
    {481, 7},
    {482, 7},
    {821, 10},
};

}  // namespace

void CStockKey::InitExtendDataStringLenMap() {
  // Keys already present keep their width.
  for (const ExtendTextWidth& row : kExtendTextWidths) m_extendDataStringLen.insert({Field(row.field), row.width});
}

namespace zustock::detail {

// Keys may be constructed on several host threads: the map is filled
// once, and only read after that.
void EnsureExtendDataStringLengths() {
  static std::once_flag once;
  std::call_once(once, [] { CStockKey::InitExtendDataStringLenMap(); });
}

}  // namespace zustock::detail

namespace {

// The map is one of the process-wide objects built when the library loads;
// the key constructor's call above only guards against a key built while
// other static objects are still being initialised.
const struct ExtendDataLengthsAtLoad {
  ExtendDataLengthsAtLoad() { zustock::detail::EnsureExtendDataStringLengths(); }
} kBuildAtLoad;

}  // namespace
