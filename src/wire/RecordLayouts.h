#pragma once
// Compile-time machinery behind the record layout tables: layouts are
// written as entries in the engine's notation ("88-92 i32 10-11" is a run of
// fields 10..11 from byte 88 to byte 92), expanded into rows, checked, and
// turned into a dense per-type lookup so that one read is one table load
// and one load from the record.
#include <bit>
#include <cstring>
#include <limits>

#include "wire/RecordReaders.h"

namespace zustock::detail {

static_assert(std::endian::native == std::endian::little,
              "records are little-endian and are read with plain copies");

// Ids joined by a slash: fields that share one stored value (67/99).
struct SameValue {
  int ids[3] = {0, 0, 0};
  int count = 0;
  constexpr SameValue(int a, int b) : ids{a, b, 0}, count(2) {}
  constexpr SameValue(int a, int b, int c) : ids{a, b, c}, count(3) {}
};

// One entry of a layout: "offset kind field", "a-b kind m-n" or
// "offset kind m/n".
struct LayoutEntry {
  int from = 0;
  int to = 0;
  FieldKind kind = FieldKind::None;
  int first = 0;
  int last = 0;
  int same[3] = {0, 0, 0};
  int sameCount = 0;

  constexpr LayoutEntry(int offset, FieldKind k, int field)
      : from(offset), to(offset), kind(k), first(field), last(field) {}
  constexpr LayoutEntry(int a, int b, FieldKind k, int m, int n)
      : from(a), to(b), kind(k), first(m), last(n) {}
  constexpr LayoutEntry(int offset, FieldKind k, SameValue ids)
      : from(offset), to(offset), kind(k), same{ids.ids[0], ids.ids[1], ids.ids[2]},
        sameCount(ids.count) {}

  constexpr int RowCount() const { return sameCount ? sameCount : last - first + 1; }
};

// The notation's kind names, for the layout tables.
namespace notation {
inline constexpr FieldKind i8 = FieldKind::I8;
inline constexpr FieldKind i16 = FieldKind::I16;
inline constexpr FieldKind i32 = FieldKind::I32;
inline constexpr FieldKind u32 = FieldKind::U32;
inline constexpr FieldKind f64 = FieldKind::F64;
inline constexpr FieldKind text = FieldKind::Text;
}  // namespace notation

// A list of field ids in predicate exception tables: 181 or 226-229.
struct FieldSpan {
  int first;
  int last;
  constexpr FieldSpan(int id) : first(id), last(id) {}
  constexpr FieldSpan(int a, int b) : first(a), last(b) {}
};
inline constexpr std::array<FieldSpan, 0> kNoFields{};

// A layout's lookup, indexed by field id up to the layout's largest:
// offset << 3 | kind, 0 for a field the layout lacks.
template <std::size_t N>
using LayoutCells = std::array<uint16_t, N>;
// A predicate's answer per field id, one bit each.
using FieldBits = std::array<uint64_t, kMaxFieldId / 64 + 1>;
inline constexpr int kMaxRecordOffset = 8191;  // 13 bits of a cell

// Constant evaluation stops at a throw: a faulty table does not compile.
constexpr void LayoutCheck(bool ok, const char* what) {
  if (!ok) throw what;
}

constexpr int CountRows(std::span<const LayoutEntry> entries) {
  int n = 0;
  for (const LayoutEntry& e : entries) n += e.RowCount();
  return n;
}

constexpr void AppendRows(std::span<LayoutRow> rows, int& k, std::span<const LayoutEntry> entries) {
  for (const LayoutEntry& e : entries) {
    const int width = FieldKindWidth(e.kind);
    LayoutCheck(e.from >= 0 && e.to <= kMaxRecordOffset, "offset out of range");
    if (e.sameCount) {
      for (int i = 0; i < e.sameCount; ++i) rows[k++] = {uint16_t(e.from), e.kind, Field(e.same[i])};
      continue;
    }
    LayoutCheck(e.last >= e.first, "run of fields reversed");
    LayoutCheck(e.first == e.last ? e.from == e.to : width > 0, "run of texts");
    LayoutCheck(e.to - e.from == (e.last - e.first) * width, "run ends at the wrong byte");
    for (int id = e.first; id <= e.last; ++id)
      rows[k++] = {uint16_t(e.from + (id - e.first) * width), e.kind, Field(id)};
  }
}

// Rows of the parts in order (prologue, base, own entries).
template <const auto&... Parts>
constexpr auto ExpandLayout() {
  constexpr int n = (CountRows(Parts) + ... + 0);
  std::array<LayoutRow, n> rows{};
  int k = 0;
  (AppendRows(rows, k, Parts), ...);
  return rows;
}

constexpr int LargestField(std::span<const LayoutRow> rows) {
  int largest = 0;
  for (const LayoutRow& r : rows) largest = int(r.field) > largest ? int(r.field) : largest;
  return largest;
}

// Checks the rows (catalogue ids, each field once, no two fields sharing
// bytes unless they are one value) and builds the lookup.
template <std::size_t N>
constexpr LayoutCells<N> BuildCells(std::span<const LayoutRow> rows) {
  LayoutCells<N> cells{};
  for (const LayoutRow& r : rows) {
    const int id = int(r.field);
    LayoutCheck(IsCatalogueField(id) && id < int(N), "field id not in the catalogue");
    LayoutCheck(cells[id] == 0, "field twice in one layout");
    cells[id] = uint16_t(r.offset << 3 | int(r.kind));
  }
  for (const LayoutRow& a : rows) {
    const int end = a.offset + (a.kind == FieldKind::Text ? 1 : FieldKindWidth(a.kind));
    for (const LayoutRow& b : rows) {
      if (b.offset == a.offset) {
        LayoutCheck(b.kind == a.kind, "two kinds at one offset");
        continue;
      }
      LayoutCheck(b.offset < a.offset || b.offset >= end, "fields overlap");
    }
  }
  return cells;
}

constexpr bool TestBit(const FieldBits& bits, int id) {
  return id >= 0 && id <= kMaxFieldId && (bits[id >> 6] >> (id & 63) & 1);
}

// The predicate's fields: the layout's, less the denied, plus the added.
// A denied field must be one the reader gives, an added one must not be.
constexpr FieldBits BuildFieldBits(std::span<const LayoutRow> rows, std::span<const FieldSpan> denied,
                                   std::span<const FieldSpan> added) {
  FieldBits bits{};
  for (const LayoutRow& r : rows) bits[int(r.field) >> 6] |= uint64_t(1) << (int(r.field) & 63);
  FieldBits read = bits;
  for (const FieldSpan& s : denied)
    for (int id = s.first; id <= s.last; ++id) {
      LayoutCheck(TestBit(read, id), "denied field not in the layout");
      bits[id >> 6] &= ~(uint64_t(1) << (id & 63));
    }
  for (const FieldSpan& s : added)
    for (int id = s.first; id <= s.last; ++id) {
      LayoutCheck(id >= 0 && id <= kMaxFieldId && !TestBit(read, id), "added field in the layout");
      bits[id >> 6] |= uint64_t(1) << (id & 63);
    }
  return bits;
}

// A text travels as its address in a double. User-space addresses on LP64
// Linux are below 2^47 (2^56 only for mappings asked for above that), so
// they fit a double's 53-bit significand exactly and convert back to a long
// and to the pointer without loss.
static_assert(sizeof(uintptr_t) == 8 && std::numeric_limits<double>::digits == 53);
inline double TextAddress(const BYTE* p) { return double(reinterpret_cast<uintptr_t>(p)); }

inline double ReadCell(const BYTE* record, uint16_t cell) {
  const BYTE* p = record + (cell >> 3);
  const FieldKind kind = FieldKind(cell & 7);
  if (kind == FieldKind::I32) {  // most fields
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  switch (kind) {
    case FieldKind::I8: return double(int8_t(*p));
    case FieldKind::I16: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldKind::U32: {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldKind::F64: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldKind::Text: return TextAddress(p);
    default: return NO_VALUE_DOUBLE;
  }
}

// One record type: its rows, lookup and predicate, and the two functions
// that the reader and predicate tables point at. No layout names a field of
// its base again (checked), so one lookup over base and own rows answers
// as asking the base first and then the type's own fields would.
template <int Type, const auto& Denied, const auto& Added, const auto&... Parts>
struct RecordType {
  static constexpr int type = Type;
  static constexpr auto rows = ExpandLayout<Parts...>();
  static constexpr auto cells = BuildCells<LargestField(rows) + 1>(rows);
  static constexpr FieldBits bits = BuildFieldBits(rows, Denied, Added);

  static double Read(const BYTE* record, Field f) {
    const unsigned id = unsigned(f);
    if (id >= cells.size() || record == nullptr) return NO_VALUE_DOUBLE;
    return ReadCell(record, cells[id]);
  }
  static int Has(Field f) { return TestBit(bits, int(f)) ? 1 : 0; }
};

// What the tables hold of one type.
struct RecordTypeEntry {
  int type = 0;
  RecordReader read = nullptr;
  FieldPredicate has = nullptr;
  std::span<const LayoutRow> rows;
};

template <class T>
constexpr RecordTypeEntry EntryOf() {
  return {T::type, &T::Read, &T::Has, std::span<const LayoutRow>(T::rows)};
}

// Types numbered 1..N in order, entry 0 empty.
template <std::size_t N>
constexpr bool NumberedInOrder(const std::array<RecordTypeEntry, N>& types) {
  for (std::size_t i = 0; i < N; ++i)
    if (types[i].type != int(i)) return false;
  return true;
}

template <std::size_t N>
constexpr std::array<RecordReader, N> ReadersOf(const std::array<RecordTypeEntry, N>& types) {
  std::array<RecordReader, N> out{};
  for (std::size_t i = 1; i < N; ++i) out[i] = types[i].read;
  return out;
}

template <std::size_t N>
constexpr std::array<FieldPredicate, N> PredicatesOf(const std::array<RecordTypeEntry, N>& types) {
  std::array<FieldPredicate, N> out{};
  for (std::size_t i = 1; i < N; ++i) out[i] = types[i].has;
  return out;
}

// The layout of `type` in a table numbered from 1; none outside the table.
template <std::size_t N>
constexpr std::span<const LayoutRow> RowsOf(const std::array<RecordTypeEntry, N>& types, int type) {
  if (type < 1 || type >= int(N)) return {};
  return types[std::size_t(type)].rows;
}

}  // namespace zustock::detail
