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

// Where the first row of one field id lies: the bytes a record must hold
// for it, its offset and whether it is a text.
struct FieldBound {
  bool present = false;
  int end = 0;
  int offset = 0;
  bool text = false;
};

// What a read of each type must check beyond its reader: the bytes a
// record must hold for every field of its layout, which fields are texts
// (by field id), and each field's first row by id. Built once per kind of
// record; every field read of a key asks, so no read walks a layout.
struct TypeBounds {
  int extent = 0;
  std::vector<uint8_t> texts;  // bytes, not bits: every read asks
  std::vector<FieldBound> fields;
  // Each field's first row as offset << 3 | kind (0 for none), as the
  // readers keep it: a run's reads touch two bytes a field.
  std::vector<uint16_t> cells;
};

template <std::size_t N>
std::array<TypeBounds, N> CollectBounds(std::span<const LayoutRow> (*layoutOf)(int)) {
  std::array<TypeBounds, N> bounds;
  for (std::size_t t = 1; t < N; ++t) {
    const std::span<const LayoutRow> layout = layoutOf(int(t));
    bounds[t].extent = LayoutExtent(layout);
    for (const LayoutRow& row : layout) {
      const std::size_t id = std::size_t(row.field);
      if (id >= bounds[t].fields.size()) bounds[t].fields.resize(id + 1);
      // A lookup by field finds the first row of that field.
      FieldBound& first = bounds[t].fields[id];
      if (!first.present) {
        first = {true, RowEnd(layout, row), row.offset, row.kind == FieldKind::Text};
        if (id >= bounds[t].cells.size()) bounds[t].cells.resize(id + 1);
        bounds[t].cells[id] = uint16_t(row.offset << 3 | int(row.kind));
      }
      if (row.kind != FieldKind::Text) continue;
      if (id >= bounds[t].texts.size()) bounds[t].texts.resize(id + 1);
      bounds[t].texts[id] = 1;
    }
  }
  return bounds;
}

// Built when the library loads, from the constant layouts alone: a read
// then finds its table with one load (a table built on first use made every
// read check for it and keep registers for the build).
const std::array<TypeBounds, kHeaderTypeCount + 1> kHeaderBounds = CollectBounds<kHeaderTypeCount + 1>(HeaderLayout);
const std::array<TypeBounds, kTickTypeCount + 1> kTickBounds = CollectBounds<kTickTypeCount + 1>(TickLayout);

const TypeBounds& HeaderBounds(int type) { return kHeaderBounds[std::size_t(type)]; }
const TypeBounds& TickBounds(int type) { return kTickBounds[std::size_t(type)]; }

bool IsText(const TypeBounds& bounds, Field f) {
  const unsigned id = unsigned(f);
  return id < bounds.texts.size() && bounds.texts[id] != 0;
}

const FieldBound* BoundOf(const TypeBounds& bounds, Field f) {
  const unsigned id = unsigned(f);
  if (id >= bounds.fields.size() || !bounds.fields[id].present) return nullptr;
  return &bounds.fields[id];
}

// True when field f lies within `bytes` bytes (also when the layout lacks
// f: its reader then reads nothing).
bool FieldFits(const TypeBounds& bounds, Field f, int bytes) {
  const FieldBound* row = BoundOf(bounds, f);
  return row == nullptr || row->end <= bytes;
}

// A text field reads as its address, and its display reads on to a NUL
// (or its width): the record must hold a NUL from the text's start on, or
// the display would run past the record's end.
bool TextEndsInside(const BYTE* record, const TypeBounds& bounds, Field f, int bytes) {
  const FieldBound* row = BoundOf(bounds, f);
  if (row == nullptr || !row->text) return true;
  return row->offset < bytes && std::memchr(record + row->offset, 0, size_t(bytes - row->offset)) != nullptr;
}

// The checks of a short record or a text field.
bool ReadableInLayout(const TypeBounds& bounds, const BYTE* record, int bytes, Field f) {
  if (bytes < bounds.extent && !FieldFits(bounds, f, bytes)) return false;
  return !IsText(bounds, f) || TextEndsInside(record, bounds, f, bytes);
}

// A cell as the readers give it, cut to a long as a field read is: a
// 32-bit integer as it stands (INT32_MIN, the no-value mark, is NO_VALUE
// either way), a double cut toward zero (NO_VALUE for the mark, NaN or a
// value beyond a long), a text as its address.
long ReadCellLong(const BYTE* p, FieldKind kind) {
  switch (kind) {
    case FieldKind::I32: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldKind::I8: return int8_t(*p);
    case FieldKind::I16: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldKind::U32: {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      return long(v);
    }
    case FieldKind::F64: {
      double v;
      std::memcpy(&v, p, sizeof v);
      constexpr double kLongLimit = 9223372036854775808.0;  // 2^63
      return v != NO_VALUE_DOUBLE && v >= -kLongLimit && v < kLongLimit ? long(v) : NO_VALUE;
    }
    case FieldKind::Text: return long(reinterpret_cast<uintptr_t>(p));
    default: return NO_VALUE;
  }
}

}  // namespace

double ReadHeaderRecord(int type, const BYTE* record, int bytes, Field f) {
  if (type < 1 || type > kHeaderTypeCount || record == nullptr || bytes < 0) return NO_VALUE_DOUBLE;
  const TypeBounds& bounds = HeaderBounds(type);
  if ((bytes < bounds.extent || IsText(bounds, f)) && !ReadableInLayout(bounds, record, bytes, f))
    return NO_VALUE_DOUBLE;
  return s_pfnHeaderReader[type](record, f);
}

namespace {

// One field of a run: bounds as ReadHeaderRecord checks them.
inline long ReadRunField(const TypeBounds& bounds, bool whole, const BYTE* record, int bytes, Field f) {
  const unsigned id = unsigned(f);
  const unsigned cell = id < bounds.cells.size() ? bounds.cells[id] : 0;
  const FieldKind kind = FieldKind(cell & 7);
  if (kind == FieldKind::None || ((!whole || kind == FieldKind::Text) && !ReadableInLayout(bounds, record, bytes, f)))
    return NO_VALUE;
  return ReadCellLong(record + (cell >> 3), kind);
}

}  // namespace

void ReadHeaderRun(int type, const BYTE* record, int bytes, int first, int count, long* out) {
  if (type < 1 || type > kHeaderTypeCount || record == nullptr || bytes < 0) {
    for (int i = 0; i < count; ++i) out[i] = NO_VALUE;
    return;
  }
  const TypeBounds& bounds = HeaderBounds(type);
  const bool whole = bytes >= bounds.extent;
  for (int i = 0; i < count; ++i) out[i] = ReadRunField(bounds, whole, record, bytes, Field(first + i));
}

long ReadHeaderLong(int type, const BYTE* record, int bytes, Field f) {
  if (type < 1 || type > kHeaderTypeCount || record == nullptr || bytes < 0) return NO_VALUE;
  const TypeBounds& bounds = HeaderBounds(type);
  return ReadRunField(bounds, bytes >= bounds.extent, record, bytes, f);
}

double ReadTickRecord(int type, const BYTE* record, int bytes, Field f) {
  if (type < 1 || type > kTickTypeCount || record == nullptr || bytes < 0) return NO_VALUE_DOUBLE;
  const TypeBounds& bounds = TickBounds(type);
  if ((bytes < bounds.extent || IsText(bounds, f)) && !ReadableInLayout(bounds, record, bytes, f))
    return NO_VALUE_DOUBLE;
  return s_pfnTickReader[type](record, f);
}

}  // namespace zustock::detail
