// Reading one field out of a key's quote record: the header by its header
// type and the tick records carried after it. Every read is bounded by the
// bytes the key holds, whatever layout the attributes name.
#include <algorithm>

#include "fields/FieldAccessInternal.h"
#include "fields/FieldKey.h"
#include "wire/RecordReaders.h"

namespace zustock::detail {
namespace {

bool IsPriceOfFirstTick(Field f) {
  switch (int(f)) {
    case 48: case 49: case 50: case 82: case 83: case 84: case 85: return true;
    default: return false;
  }
}

}  // namespace

long ReadHeaderField(const FieldKey& key, Field f) {
  const KeyGuide& guide = key.guide;
  if (guide.m_pQuote == nullptr) return NO_VALUE;
  const int bytes = std::min<int>(guide.m_quoteAttr.m_nHeaderSize, guide.m_nQuoteLen);
  return ReadHeaderLong(key.GetHeaderType(), guide.m_pQuote, bytes, f);
}

long ReadCarriedTickField(const FieldKey& key, Field f) {
  const KeyGuide& guide = key.guide;
  if (guide.m_pQuote == nullptr) return NO_VALUE;
  // Slots below 25 only, so the slot arrays are read directly.
  const BaseAttr& attr = key.attr.m_baseAttr;
  const int slots = std::min(key.GetTickCount(), kTickSlotCount);
  const bool spread = IsSpreadSymbol(key.GetSymbolType(), key.GetSubType());
  long pos = guide.m_quoteAttr.m_nHeaderSize;
  for (int i = 0; i < slots; ++i) {
    if (attr.m_abTickInQuote[i] == 0) continue;
    const int type = attr.m_anTickType[i];
    if (type < 1 || type > kTickTypeCount) return NO_VALUE;
    const int size = attr.m_anTickSize[i];
    if (size < 0) return NO_VALUE;
    const int tickId = attr.m_anTickID[i];
    if (!s_pfnTickHasField[type](f) || (f == 871 && tickId != 59)) {
      pos += size;
      continue;
    }
    if (pos < 0 || pos + size > guide.m_nQuoteLen) return NO_VALUE;
    // A field beyond the slot's bytes reads as no value and ends the walk.
    long r = ReaderValueToLong(ReadTickRecord(type, guide.m_pQuote + pos, size, f));
    if (spread) {
      if (r == kSpreadNoValue) return NO_VALUE;
      if (r == 0 && (f == FIELD_LAST_PRICE || f == FIELD_BEST_BID_PRICE || f == FIELD_BEST_ASK_PRICE) &&
          key.GetTickCurrentIndex(1) == 0)
        return NO_VALUE;
    } else if (tickId == 1 && r == 0 && IsPriceOfFirstTick(f)) {
      return NO_VALUE;
    }
    return r;
  }
  return NO_VALUE;
}

}  // namespace zustock::detail
