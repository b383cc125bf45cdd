// Reading the quote record from the engine and keeping it in the key.
#include <cstring>
#include <new>

#include "zustock/StockKey.h"

int CStockKey::UpdateQuote() {
  fnGetSymbol();
  if (m_pOtherKey) m_pOtherKey->UpdateQuote();
  m_keyGuide.m_nQuoteChanged = 0;
  for (KeyGuideTick& tick : m_keyGuide.m_aTick) tick.m_bUpdated = 0;
  if (!m_hSymbol) return 0;

  QuoteAttr qa{};
  int offsets[25] = {};
  const int len = GetQuoteAttrAndLength(&qa, offsets);
  if (len <= 0) return 0;

  // Reuse the present buffer when it is large enough: the read lands in a
  // temporary and is copied in, so a failed read leaves the record intact.
  const bool copyInto = m_keyGuide.m_pQuote && m_keyGuide.m_nQuoteLen >= len;
  auto* buffer = new (std::nothrow) uint8_t[size_t(len)];
  if (!buffer) return 0;
  std::memset(buffer, 0, size_t(len));
  QuoteInfo info{};
  if (!VQGetSymbolQuote(m_hSymbol, buffer, &qa, &info, m_strAppID) || info.m_nTickCount != m_baseAttr.m_nTickCount) {
    delete[] buffer;
    return 0;
  }
  SetQuoteData(buffer, &qa, len, copyInto);
  if (copyInto) delete[] buffer;
  m_keyGuide.m_quoteInfo = info;
  return m_keyGuide.m_nQuoteChanged;
}

void CStockKey::SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto) {
  if (!record || !qa) return;
  KeyGuide& g = m_keyGuide;
  g.m_nQuoteChanged = 1;
  if (g.m_pQuote && g.m_nQuoteLen >= len) g.m_nQuoteChanged = std::memcmp(record, g.m_pQuote, size_t(len)) != 0;

  g.m_aTick[0].m_bUpdated = m_baseAttr.m_abTickInQuote[0] ? 1 : 0;
  const int slot0End = qa->m_nHeaderSize + qa->m_anTickSize[0];
  if (m_baseAttr.m_abTickInQuote[0] && g.m_pQuote && g.m_nQuoteLen >= slot0End && len >= slot0End)
    g.m_aTick[0].m_bUpdated = std::memcmp(record + qa->m_nHeaderSize, g.m_pQuote + qa->m_nHeaderSize,
                                          size_t(qa->m_anTickSize[0])) != 0;

  if (copyInto) {
    std::memcpy(g.m_pQuote, record, size_t(len));
  } else {
    ReleaseQuoteData();
    g.m_pQuote = record;
  }
  g.m_quoteAttr = *qa;
  g.m_nQuoteLen = len;
}

int CStockKey::IsQuoteUpdated() const {
  if (m_keyGuide.m_nQuoteChanged) return 1;
  return m_pOtherKey && m_pOtherKey->IsQuoteUpdated() == 1 ? 1 : 0;
}
