// Row-level reading and writing by a layout, for callers that walk a
// layout (the encoder of replayed records, the text-room queries). The four
// reader tables themselves live beside the layouts they read.
#include "wire/RecordReaders.h"

#include <cmath>
#include <cstring>

#include "wire/RecordLayouts.h"

namespace zustock::detail {

// Maps a field to its place in a raw record and moves values in or out there. WriteField and
// WriteText look the row up by linear scan in FindLayoutRow, while ReadLayoutRow and
// WriteLayoutRow take a row the caller already holds. Nothing is kept between calls, and a row's
// offset is not compared with the record's length, so the caller must pass a record that covers
// the row.
const LayoutRow* FindLayoutRow(std::span<const LayoutRow> layout, Field f) {
  for (const LayoutRow& row : layout)
    if (row.field == f) return &row;
  return nullptr;
}

double ReadLayoutRow(const BYTE* record, const LayoutRow& row) {
  if (record == nullptr) return NO_VALUE_DOUBLE;
  // The cell code holds the kind in its low three bits and the offset above them, so offset 10
  // with I32 (3) gives 83. Offsets must stay below 8192 to fit the 16 bits.
  return ReadCell(record, uint16_t(row.offset << 3 | int(row.kind)));
}

int TextRoom(std::span<const LayoutRow> layout, Field f) {
  const LayoutRow* text = FindLayoutRow(layout, f);
  if (text == nullptr || text->kind != FieldKind::Text) return -1;
  int next = -1;
  // Rows need not be in offset order: a text at 4 with rows at 20 and 12 gets room 8.
  for (const LayoutRow& row : layout)
    if (row.offset > text->offset && (next < 0 || row.offset < next)) next = row.offset;
  return next < 0 ? -1 : next - text->offset;
}

bool WriteLayoutRow(BYTE* record, const LayoutRow& row, double value) {
  if (record == nullptr || row.kind == FieldKind::Text) return false;
  BYTE* p = record + row.offset;
  if (row.kind == FieldKind::F64) {
    std::memcpy(p, &value, sizeof value);
    return true;
  }
  // 2^63 bounds the conversion; beyond it the cast would be undefined.
  if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0) return false;
  // Going through int64_t lets negatives wrap, as a direct cast of a negative double to unsigned
  // is undefined. Storing 300 as I8 keeps the low byte, 44.
  const uint64_t bits = uint64_t(int64_t(value));
  switch (row.kind) {
    case FieldKind::I8: {
      const uint8_t v = uint8_t(bits);
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    case FieldKind::I16: {
      const uint16_t v = uint16_t(bits);
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    case FieldKind::I32:
    case FieldKind::U32: {
      const uint32_t v = uint32_t(bits);
      std::memcpy(p, &v, sizeof v);
      return true;
    }
    default: return false;
  }
}

bool WriteField(BYTE* record, std::span<const LayoutRow> layout, Field f, double value) {
  const LayoutRow* row = FindLayoutRow(layout, f);
  return row != nullptr && WriteLayoutRow(record, *row, value);
}

bool WriteText(BYTE* record, std::span<const LayoutRow> layout, Field f, const char* text,
               int recordSize) {
  const LayoutRow* row = FindLayoutRow(layout, f);
  if (record == nullptr || text == nullptr || row == nullptr || row->kind != FieldKind::Text)
    return false;
  int room = TextRoom(layout, f);
  if (room < 0) room = recordSize - row->offset;
  if (room <= 0) return false;
  const std::size_t length = std::strlen(text);
  // With room 4, "ABC" is copied whole, while "ABCD" becomes "ABC" and returns false.
  const std::size_t copied = length < std::size_t(room) ? length : std::size_t(room - 1);
  std::memcpy(record + row->offset, text, copied);
  record[row->offset + copied] = 0;
  return copied == length;
}

}  // namespace zustock::detail
