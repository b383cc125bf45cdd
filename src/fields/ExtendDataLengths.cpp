// The shared extend-data text-length map: how many bytes each text of the
// quote record's extension area spans.
#include "stockkey/StockKeyInternal.h"
#include "zustock/StockKey.h"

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

std::map<Field, int> InitialWidths() {
  std::map<Field, int> widths;
  for (const ExtendTextWidth& row : kExtendTextWidths) widths.insert({Field(row.field), row.width});
  return widths;
}

}  // namespace

// Filled when the library is loaded; every key constructor fills it again.
std::map<Field, int> CStockKey::m_extendDataStringLen = InitialWidths();

void CStockKey::InitExtendDataStringLenMap() {
  // Keys already present keep their width. Looked up first, so that keys
  // constructed on several host threads only read a full map.
  for (const ExtendTextWidth& row : kExtendTextWidths)
    if (m_extendDataStringLen.find(Field(row.field)) == m_extendDataStringLen.end())
      m_extendDataStringLen.insert({Field(row.field), row.width});
}

namespace zustock::detail {

void EnsureExtendDataStringLengths() { CStockKey::InitExtendDataStringLenMap(); }

}  // namespace zustock::detail
