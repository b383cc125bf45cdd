// Bounded reads: a field is read out of a record only when it lies wholly
// inside the bytes the caller holds, whatever layout the type names.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "wire/RecordReaders.h"

namespace zustock::detail {
namespace {

// Bytes from a record's start to the end of one row. A text's room runs to
// the next field; a text that is the layout's last field counts one byte.
int RowEnd(std::span<const LayoutRow> layout, const LayoutRow& row) {
  if (row.kind != FieldKind::Text) return row.offset + FieldKindWidth(row.kind);
  const int room = TextRoom(layout, row.field);
  return row.offset + (room > 0 ? room : 1);
}

int LayoutExtent(std::span<const LayoutRow> layout) {
  int extent = 0;
  for (const LayoutRow& row : layout) extent = std::max(extent, RowEnd(layout, row));
  return extent;
}

// Bytes a record of each type must hold for every field of its layout.
const std::array<int, kHeaderTypeCount + 1>& HeaderExtents() {
  static const auto extents = [] {
    std::array<int, kHeaderTypeCount + 1> e{};
    for (int t = 1; t <= kHeaderTypeCount; ++t) e[t] = LayoutExtent(HeaderLayout(t));
    return e;
  }();
  return extents;
}

const std::array<int, kTickTypeCount + 1>& TickExtents() {
  static const auto extents = [] {
    std::array<int, kTickTypeCount + 1> e{};
    for (int t = 1; t <= kTickTypeCount; ++t) e[t] = LayoutExtent(TickLayout(t));
    return e;
  }();
  return extents;
}

// True when field f of a record of the layout lies within `bytes` bytes
// (also when the layout lacks f: its reader then reads nothing).
bool FieldFits(std::span<const LayoutRow> layout, int extent, Field f, int bytes) {
  if (bytes >= extent) return true;
  const LayoutRow* row = FindLayoutRow(layout, f);
  return row == nullptr || RowEnd(layout, *row) <= bytes;
}

// Which fields of each type's layout are texts, by field id: every read
// asks whether its field is one, and a layout holds tens of rows.
template <std::size_t N>
std::array<std::vector<bool>, N> CollectTextFields(std::span<const LayoutRow> (*layoutOf)(int)) {
  std::array<std::vector<bool>, N> texts;
  for (std::size_t t = 1; t < N; ++t) {
    for (const LayoutRow& row : layoutOf(int(t))) {
      if (row.kind != FieldKind::Text) continue;
      const std::size_t id = std::size_t(row.field);
      if (id >= texts[t].size()) texts[t].resize(id + 1);
      texts[t][id] = true;
    }
  }
  return texts;
}

const std::vector<bool>& HeaderTextFields(int type) {
  static const auto texts = CollectTextFields<kHeaderTypeCount + 1>(HeaderLayout);
  return texts[std::size_t(type)];
}

const std::vector<bool>& TickTextFields(int type) {
  static const auto texts = CollectTextFields<kTickTypeCount + 1>(TickLayout);
  return texts[std::size_t(type)];
}

// A text field reads as its address, and its display reads on to a NUL
// (or its width): the record must hold a NUL from the text's start on, or
// the display would run past the record's end.
bool TextEndsInside(const BYTE* record, std::span<const LayoutRow> layout, const std::vector<bool>& texts, Field f,
                    int bytes) {
  const unsigned id = unsigned(f);
  if (id >= texts.size() || !texts[id]) return true;
  const LayoutRow* row = FindLayoutRow(layout, f);
  if (row == nullptr || row->kind != FieldKind::Text) return true;
  return row->offset < bytes && std::memchr(record + row->offset, 0, size_t(bytes - row->offset)) != nullptr;
}

}  // namespace

double ReadHeaderRecord(int type, const BYTE* record, int bytes, Field f) {
  if (type < 1 || type > kHeaderTypeCount || record == nullptr || bytes < 0) return NO_VALUE_DOUBLE;
  const std::span<const LayoutRow> layout = HeaderLayout(type);
  if (!FieldFits(layout, HeaderExtents()[type], f, bytes) ||
      !TextEndsInside(record, layout, HeaderTextFields(type), f, bytes))
    return NO_VALUE_DOUBLE;
  return s_pfnHeaderReader[type](record, f);
}

double ReadTickRecord(int type, const BYTE* record, int bytes, Field f) {
  if (type < 1 || type > kTickTypeCount || record == nullptr || bytes < 0) return NO_VALUE_DOUBLE;
  const std::span<const LayoutRow> layout = TickLayout(type);
  if (!FieldFits(layout, TickExtents()[type], f, bytes) || !TextEndsInside(record, layout, TickTextFields(type), f, bytes))
    return NO_VALUE_DOUBLE;
  return s_pfnTickReader[type](record, f);
}

}  // namespace zustock::detail
