// How many bytes each text of the quote record's extension area spans.
#include "fields/FieldKey.h"

namespace zustock::detail {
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

void AddExtendTextWidths(std::map<Field, int>& widths) {
  // Keys already present keep their width. Looked up first, so that keys
  // constructed on several host threads only read a full map.
  for (const ExtendTextWidth& row : kExtendTextWidths)
    if (widths.find(Field(row.field)) == widths.end()) widths.insert({Field(row.field), row.width});
}

}  // namespace zustock::detail
