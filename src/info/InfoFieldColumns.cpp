/*
 * Builds and serves the lookup from a field to the attribute column that holds it in one of two
 * info documents. Two tables of pairs and one run of consecutive fields go into a single map,
 * where the 10000 added to extend-data columns keeps the two kinds apart. The map is built at the
 * first lookup and is only read after that.
 */
#include "info/InfoFieldColumns.h"

#include "zustock/platform/Collections.h"

namespace zustock::detail {
namespace {

struct FieldColumn {
  int field;
  int column;
};

// Trade-info document, field:column.
constexpr FieldColumn kTradeInfoColumns[] = {
    {169, 1},  {179, 2},  {170, 3},  {171, 4},  {186, 5},  {187, 6},  {215, 8},  {216, 9},
    {230, 10}, {305, 11}, {310, 12}, {312, 13}, {313, 14}, {452, 18}, {877, 28}, {878, 29},
};
static_assert(std::size(kTradeInfoColumns) == 16);

// Extend-data document, field:column (column of the document, before the
// 10000 that marks the kind is added).
constexpr FieldColumn kExtendDataColumns[] = {
    {129, 1},  {130, 2},  {131, 3},  {134, 4},  {135, 5},  {153, 6},  {162, 7},  {154, 8},
    {178, 9},  {173, 10}, {177, 11}, {152, 12}, {188, 60}, {189, 14}, {190, 15}, {191, 16},
    {192, 17}, {199, 21}, {200, 22}, {201, 23}, {202, 24}, {203, 25}, {204, 26}, {274, 30},
    {299, 31}, {301, 32}, {275, 33},
    // 276:34 ... 298:56 is the run below.
    {303, 57}, {304, 58}, {314, 61}, {321, 62}, {327, 63}, {328, 64}, {330, 65}, {331, 66},
    {333, 67}, {334, 68}, {337, 69}, {338, 70}, {339, 71}, {340, 72}, {355, 73}, {356, 74},
    {323, 75}, {324, 76}, {325, 77}, {358, 78}, {359, 79}, {360, 80}, {361, 81}, {362, 82},
    {379, 83}, {380, 84}, {381, 85}, {382, 86}, {383, 87}, {384, 88}, {385, 89}, {386, 90},
    {375, 91}, {376, 92}, {377, 93}, {378, 94}, {391, 95}, {392, 96}, {394, 97},
};

// Fields 276 to 298 in order take extend-data columns 34 to 56.
struct FieldRun {
  int firstField;
  int lastField;
  int firstColumn;
};
constexpr FieldRun kExtendDataRun = {276, 298, 34};
// The run covers 298 - 276 + 1 = 23 fields, which with the 66 listed pairs makes 89. The check
// catches a row lost or added, not a wrong number within a row.
static_assert(std::size(kExtendDataColumns) + (kExtendDataRun.lastField - kExtendDataRun.firstField + 1) == 89);

using FieldColumnMap = CMap<Field, Field, int, int>;

FieldColumnMap BuildMap() {
  FieldColumnMap map(10);
  for (const FieldColumn& row : kTradeInfoColumns) map.SetAt(Field(row.field), row.column);
  for (const FieldColumn& row : kExtendDataColumns) map.SetAt(Field(row.field), kExtendDataColumnBase + row.column);
  // Field 280 lies 4 past the start of the run, so it maps to 10000 + 34 + 4 = 10038.
  for (int f = kExtendDataRun.firstField; f <= kExtendDataRun.lastField; ++f)
    map.SetAt(Field(f), kExtendDataColumnBase + kExtendDataRun.firstColumn + (f - kExtendDataRun.firstField));
  return map;
}

}  // namespace

int InfoColumnOfField(Field field) {
  static const FieldColumnMap map = BuildMap();
  int column = 0;
  // 0 can stand for "not found" because the lowest column in the tables is 1.
  return map.Lookup(field, column) ? column : 0;
}

}  // namespace zustock::detail
