// Reading the quote record from the engine, keeping it in the key, and the
// update marks of the quote and the tick series.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "stockkey/RecordBuffer.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"
#include "stockkey/KeyCore.h"

namespace zustock::detail {
namespace {

// The temporary a refresh reads into when the key's buffer is large
// enough. One per thread: a key is used by one thread at a time, and the
// read is copied out before the refresh returns.
struct ScratchBuffer {
  uint8_t* data = nullptr;
  size_t size = 0;
  ~ScratchBuffer() { DeleteRecordBuffer(data); }
  uint8_t* Reserve(size_t bytes) {
    if (bytes > size) {
      uint8_t* fresh = NewRecordBuffer(bytes);
      if (!fresh) return nullptr;
      DeleteRecordBuffer(data);
      data = fresh;
      size = bytes;
    }
    return data;
  }
};

thread_local ScratchBuffer t_quoteScratch;

// The slot's record inside the quote record, or null when the quote does
// not carry it. The descriptor's record size may be one the engine gave
// back; a carried record of another size is not taken.
uint8_t* CarriedRecord(const KeyCore& key, int slot, int offset) {
  const KeyGuide& g = key.m_keyGuide;
  const int size = key.m_baseAttr.m_anTickSize[slot];
  if (!key.m_baseAttr.m_abTickInQuote[slot] || !g.m_pQuote) return nullptr;
  if (g.m_aTickDesc[slot].m_nTickSize != size || offset < 0 || 1LL * offset + size > g.m_nQuoteLen) return nullptr;
  return g.m_pQuote + offset;
}

// UpdateOneTick's common case on the quote's path, inline: the one record
// after those held, carried in the quote, into a buffer with room for it.
// Every other case is UpdateOneTick's.
[[gnu::always_inline]] inline void UpdateCarriedTick(KeyCore& key, int slot, int total, uint8_t* record) {
  KeyGuideTick& tick = key.m_keyGuide.m_aTick[slot];
  KeyGuideTickDesc& desc = key.m_keyGuide.m_aTickDesc[slot];
  const int size = desc.m_nTickSize;
  if (record && size > 0 && total >= 1 && total == desc.m_nCurIndex + 1 && 1LL * total * size <= tick.m_nCapacity) {
    desc.m_nCurIndex = total;
    tick.m_bUpdated = 1;
    CopyRecordBytes(tick.m_pData + (total - 1LL) * size, record, size_t(size));
    return;
  }
  key.UpdateOneTick(slot, total, record);
}

// fnSetQuoteData, inline on the quote read's path.
[[gnu::always_inline]] inline void SetQuote(KeyCore& key, uint8_t* record, const QuoteAttr& qa, int len, bool copyInto) {
  KeyGuide& g = key.m_keyGuide;
  const int header = qa.m_nHeaderSize;
  const int slot0End = header + qa.m_anTickSize[0];
  const bool carries0 = key.m_baseAttr.m_abTickInQuote[0] != 0;
  const bool slot0Compared = carries0 && g.m_pQuote && g.m_nQuoteLen >= slot0End && len >= slot0End;
  g.m_aTick[0].m_bUpdated = carries0 ? 1 : 0;
  if (slot0Compared)
    g.m_aTick[0].m_bUpdated = RecordBytesDiffer(record + header, g.m_pQuote + header, size_t(qa.m_anTickSize[0]));

  g.m_nQuoteChanged = 1;
  // A changed record of slot 0 lies inside the bytes compared: the whole
  // record then differs without a second look.
  const bool slot0Differs = slot0Compared && header >= 0 && g.m_aTick[0].m_bUpdated;
  if (g.m_pQuote && g.m_nQuoteLen >= len && !slot0Differs)
    g.m_nQuoteChanged = std::memcmp(record, g.m_pQuote, size_t(len)) != 0;

  if (copyInto) {
    // Equal bytes need no copy.
    if (g.m_nQuoteChanged) std::memcpy(g.m_pQuote, record, size_t(len));
  } else {
    key.ReleaseQuoteData();
    g.m_pQuote = record;
  }
  g.m_quoteAttr = qa;
  g.m_nQuoteLen = len;
}

}  // namespace

int KeyCore::fnReadQuote(int (&offsets)[25]) {
  KeyGuide& g = m_keyGuide;
  g.m_nQuoteChanged = 0;
  // Unrolled: 25 stores instead of a loop of four instructions a slot.
#pragma GCC unroll 25
  for (KeyGuideTick& tick : g.m_aTick) tick.m_bUpdated = 0;
  if (!m_hSymbol) return 0;

  QuoteAttr qa;  // GetQuoteAttrAndLength zeroes it
  std::fill(std::begin(offsets), std::end(offsets), 0);
  const int len = attr.GetQuoteAttrAndLength(&qa, offsets);
  if (len <= 0) return 0;

  // A buffer large enough is reused: the read lands in a temporary and is
  // copied in, so a failed read leaves the record intact.
  const bool copyInto = g.m_pQuote && g.m_nQuoteLen >= len;
  uint8_t* buffer = copyInto ? t_quoteScratch.Reserve(size_t(len)) : NewRecordBuffer(size_t(len));
  if (!buffer) return 0;
  std::memset(buffer, 0, size_t(len));
  static constexpr QuoteInfo kNoInfo{};
  QuoteInfo info = kNoInfo;
  if (!VQGetSymbolQuote(m_hSymbol, buffer, &qa, &info, m_strAppID) || info.m_nTickCount != m_baseAttr.m_nTickCount) {
    if (!copyInto) DeleteRecordBuffer(buffer);
    return 0;
  }
  SetQuote(*this, buffer, qa, len, copyInto);
  g.m_quoteInfo = info;
  return 1;
}

int KeyCore::UpdateQuote() {
  fnGetSymbol();
  if (hasCompanion()) host.CompanionUpdateQuote();
  int offsets[25];
  if (!fnReadQuote(offsets)) return 0;

  KeyGuide& g = m_keyGuide;
  for (int slot = 0; slot < 25; ++slot) {
    if (!g.m_aTick[slot].m_bAdded || !IsSequenceTickID(m_baseAttr.m_anTickID[slot])) continue;
    UpdateCarriedTick(*this, slot, g.m_quoteInfo.m_anTickTotal[slot], CarriedRecord(*this, slot, offsets[slot]));
  }
  return g.m_nQuoteChanged;
}

int KeyCore::UpdateQuoteByParam(UINT code, LONG lParam) {
  fnGetSymbol();
  if (hasCompanion()) host.CompanionUpdateQuoteByParam(code, lParam);
  int offsets[25];
  if (!fnReadQuote(offsets)) return 0;

  KeyGuide& g = m_keyGuide;
  if (code == NOTIFY_QUOTE_TICKS && lParam) {
    // The count is the engine's; the ids stop at the longest record.
    const NotifyTickIds ids(reinterpret_cast<const void*>(lParam));
    for (int k = 0; k < ids.size(); ++k) {
      const int tickId = ids[k];
      if (!IsSequenceTickID(tickId)) continue;
      const int slot = TickSlotOf(m_baseAttr, tickId);
      if (slot < 0 || !g.m_aTick[slot].m_bAdded) continue;
      UpdateCarriedTick(*this, slot, g.m_quoteInfo.m_anTickTotal[slot], CarriedRecord(*this, slot, offsets[slot]));
    }
  }
  return g.m_nQuoteChanged;
}

int KeyCore::UpdateOtherQuote() {
  fnGetSymbol();
  if (hasCompanion()) host.CompanionUpdateQuote();
  return 1;
}

void KeyCore::SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto) {
  if (!record || !qa) return;
  if (len <= 0) {
    if (!copyInto) delete[] record;  // taken over, and nothing to keep
    return;
  }
  if (copyInto) {
    if (m_keyGuide.m_pQuote && m_keyGuide.m_nQuoteLen >= len) {
      fnSetQuoteData(record, *qa, len, true);
      return;
    }
    // No room to copy into: the key takes a copy of its own instead.
    uint8_t* own = NewRecordBuffer(size_t(len));
    if (!own) return;
    std::memcpy(own, record, size_t(len));
    fnSetQuoteData(own, *qa, len, false);
    return;
  }
  // The record is the caller's array-new allocation: the key keeps an
  // aligned copy and frees the array.
  uint8_t* own = AdoptArray(record, size_t(len));
  if (own) fnSetQuoteData(own, *qa, len, false);
}

void KeyCore::fnSetQuoteData(uint8_t* record, const QuoteAttr& qa, int len, bool copyInto) {
  SetQuote(*this, record, qa, len, copyInto);
}

int KeyCore::IsQuoteUpdated() const {
  if (m_keyGuide.m_nQuoteChanged) return 1;
  return hasCompanion() && host.CompanionIsQuoteUpdated() == 1 ? 1 : 0;
}

int KeyCore::IsTickUpdated(int tickId) {
  const int slot = GetTickIndexInBaseAttr(tickId, 1);
  if (slot >= 0 && m_keyGuide.m_aTick[slot].m_bUpdated) return 1;
  return hasCompanion() && host.CompanionIsTickUpdated(tickId) ? 1 : 0;
}

int KeyCore::IsInnerValueTickUpdated() { return hasCompanion() ? host.CompanionIsTickUpdated(1) : 0; }

int KeyCore::IsRatioVolTickUpdated() { return IsTickUpdated(22); }

void KeyCore::ClearTickGd() {
  if (!m_hSymbol) return;
  if (hasCompanion()) host.CompanionClearTickGd();
  m_keyGuide.m_nQuoteChanged = 0;
  for (KeyGuideTick& tick : m_keyGuide.m_aTick) tick.m_bUpdated = 0;
}

}  // namespace zustock::detail
