#pragma once
// Layouts of the engine's quote headers and tick records, the four tables
// of field readers and field predicates over them, and a small encoder that
// writes fields by the same layouts (for records the library makes itself).
#include <array>
#include <cstdint>
#include <span>

#include "zustock/Field.h"
#include "zustock/Types.h"

namespace zustock::detail {

inline constexpr int kHeaderTypeCount = 27;  // header types 1..27
inline constexpr int kTickTypeCount = 78;    // tick types 1..78

// How a field is stored. Integers are little-endian; Text is NUL-terminated
// and its room ends where the next field of the layout begins.
enum class FieldKind : uint8_t { None, I8, I16, I32, U32, F64, Text };

// Bytes a kind occupies; 0 for Text (its room depends on the layout).
constexpr int FieldKindWidth(FieldKind kind) {
  switch (kind) {
    case FieldKind::I8: return 1;
    case FieldKind::I16: return 2;
    case FieldKind::I32:
    case FieldKind::U32: return 4;
    case FieldKind::F64: return 8;
    default: return 0;
  }
}

// One field of a record layout: its byte offset from the record's start.
struct LayoutRow {
  uint16_t offset = 0;
  FieldKind kind = FieldKind::None;
  Field field = Field(0);
};

// Reads field f from a record; NO_VALUE_DOUBLE when the type lacks f.
// Integers convert exactly, doubles come as stored, a text as its address.
using RecordReader = double (*)(const BYTE* record, Field f);
// Non-zero when the type carries f (with the per-type exceptions that the
// field-validity check depends on).
using FieldPredicate = int (*)(Field f);

// Indexed by header type 1..27 and tick type 1..78; entry 0 is null. The
// callers check the type's range before indexing. A null record reads as
// NO_VALUE_DOUBLE in every type.
extern const std::array<RecordReader, kHeaderTypeCount + 1> s_pfnHeaderReader;
extern const std::array<FieldPredicate, kHeaderTypeCount + 1> s_pfnHeaderHasField;
extern const std::array<RecordReader, kTickTypeCount + 1> s_pfnTickReader;
extern const std::array<FieldPredicate, kTickTypeCount + 1> s_pfnTickHasField;

// The rows of header type t (prologue and base layout rows first, then the
// type's own) and of tick type t. Empty for a type out of range.
std::span<const LayoutRow> HeaderLayout(int type);
std::span<const LayoutRow> TickLayout(int type);

// The row of f in a layout, or null.
const LayoutRow* FindLayoutRow(std::span<const LayoutRow> layout, Field f);

// The value of one row of a record, as the readers give it.
double ReadLayoutRow(const BYTE* record, const LayoutRow& row);

// Bytes from a text field's offset to the next field of the layout; -1 when
// f is not a text of the layout or the text is its last field (the room
// then runs to the end of the record).
int TextRoom(std::span<const LayoutRow> layout, Field f);

// Field f of a quote header of `type` (1..27) or a tick record of `type`
// (1..78) that holds `bytes` bytes, as its reader gives it;
// NO_VALUE_DOUBLE when the type is out of range, the record null, or f
// would lie beyond the bytes; a text field also when no NUL ends it
// before the bytes do (its readers read on to the NUL).
double ReadHeaderRecord(int type, const BYTE* record, int bytes, Field f);
double ReadTickRecord(int type, const BYTE* record, int bytes, Field f);
// Fields first..first+count-1 of a quote header into out, each as
// ReadHeaderRecord reads it and cut to a long as a field read is (a
// double toward zero; NO_VALUE for NO_VALUE_DOUBLE, NaN or a value beyond
// a long), with the type's checks made once.
void ReadHeaderRun(int type, const BYTE* record, int bytes, int first, int count, long* out);
// One field as ReadHeaderRun reads it.
long ReadHeaderLong(int type, const BYTE* record, int bytes, Field f);

// Writes value into field f of a record of the layout. Integers are cut
// toward zero and stored in the kind's width (two's complement, so -1 into
// a u32 gives 0xFFFFFFFF). False when f is not in the layout, is a text, or
// the value is not finite or beyond 64 bits; the record is then unchanged.
bool WriteField(BYTE* record, std::span<const LayoutRow> layout, Field f, double value);

// Writes value into one row of a record, as WriteField does.
bool WriteLayoutRow(BYTE* record, const LayoutRow& row, double value);

// Copies text into text field f, cut to its room less the NUL; when f is
// the layout's last field the room runs to recordSize. False when f is not
// a text of the layout or the text was cut.
bool WriteText(BYTE* record, std::span<const LayoutRow> layout, Field f, const char* text,
               int recordSize);

}  // namespace zustock::detail
