// Reading one field out of a key's quote record: the header by its header
// type and the tick records carried after it. Every read is bounded by the
// bytes the key holds, whatever layout the attributes name.
#include <algorithm>
#include <array>
#include <span>

#include "engine/DataCheck.h"
#include "fields/FieldAccessInternal.h"
#include "wire/RecordReaders.h"
#include "zustock/StockKey.h"

namespace zustock::detail {
namespace {

constexpr int kTickSlotCount = 25;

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

bool IsPriceOfFirstTick(Field f) {
  switch (int(f)) {
    case 48: case 49: case 50: case 82: case 83: case 84: case 85: return true;
    default: return false;
  }
}

}  // namespace

long ReaderValueToLong(double value) {
  if (value == NO_VALUE_DOUBLE) return NO_VALUE;
  long result = NO_VALUE;
  CDataTypeConvert::DoubleToLong(value, true, result);
  return result;
}

long ReadHeaderField(const CStockKey& key, Field f) {
  const KeyGuide& guide = key.m_keyGuide;
  const int type = key.GetHeaderType();
  if (guide.m_pQuote == nullptr || type < 1 || type > kHeaderTypeCount) return NO_VALUE;
  const int bytes = std::min<int>(guide.m_quoteAttr.m_nHeaderSize, guide.m_nQuoteLen);
  if (!FieldFits(HeaderLayout(type), HeaderExtents()[type], f, bytes)) return NO_VALUE;
  return ReaderValueToLong(s_pfnHeaderReader[type](guide.m_pQuote, f));
}

double ReadTickRecord(int type, const BYTE* record, int recordSize, Field f) {
  if (type < 1 || type > kTickTypeCount || record == nullptr || recordSize < 0) return NO_VALUE_DOUBLE;
  if (!FieldFits(TickLayout(type), TickExtents()[type], f, recordSize)) return NO_VALUE_DOUBLE;
  return s_pfnTickReader[type](record, f);
}

long ReadCarriedTickField(const CStockKey& key, Field f) {
  const KeyGuide& guide = key.m_keyGuide;
  if (guide.m_pQuote == nullptr) return NO_VALUE;
  const int slots = std::min(key.GetTickCount(), kTickSlotCount);
  long pos = guide.m_quoteAttr.m_nHeaderSize;
  for (int i = 0; i < slots; ++i) {
    if (!key.IsTickInQuote(i)) continue;
    const int type = key.GetTickType(i);
    if (type < 1 || type > kTickTypeCount) return NO_VALUE;
    const int size = key.GetTickSize(i);
    if (size < 0) return NO_VALUE;
    if (!s_pfnTickHasField[type](f) || (f == 871 && key.GetTickID(i) != 59)) {
      pos += size;
      continue;
    }
    if (pos < 0 || pos + size > guide.m_nQuoteLen ||
        !FieldFits(TickLayout(type), TickExtents()[type], f, size))
      return NO_VALUE;
    long r = ReaderValueToLong(s_pfnTickReader[type](guide.m_pQuote + pos, f));
    if (IsSpreadSymbol(key.GetSymbolType(), key.GetSubType())) {
      if (r == kSpreadNoValue) return NO_VALUE;
      if (r == 0 && (f == FIELD_LAST_PRICE || f == FIELD_BEST_BID_PRICE || f == FIELD_BEST_ASK_PRICE) &&
          key.GetTickCurrentIndex(1) == 0)
        return NO_VALUE;
    } else if (key.GetTickID(i) == 1 && r == 0 && IsPriceOfFirstTick(f)) {
      return NO_VALUE;
    }
    return r;
  }
  return NO_VALUE;
}

}  // namespace zustock::detail
