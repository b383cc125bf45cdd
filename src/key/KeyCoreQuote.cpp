// The key's quote and its update marks, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;

int CStockKey::fnReadQuote(int (&offsets)[25]) { return CoreViewOf(*this).fnReadQuote(offsets); }

int CStockKey::UpdateQuote() { return CoreViewOf(*this).UpdateQuote(); }

int CStockKey::UpdateQuoteByParam(UINT code, LONG lParam) {
  return CoreViewOf(*this).UpdateQuoteByParam(code, lParam);
}

int CStockKey::UpdateOtherQuote() { return CoreViewOf(*this).UpdateOtherQuote(); }

void CStockKey::SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto) {
  CoreViewOf(*this).SetQuoteData(record, qa, len, copyInto);
}

void CStockKey::fnSetQuoteData(uint8_t* record, const QuoteAttr& qa, int len, bool copyInto) {
  CoreViewOf(*this).fnSetQuoteData(record, qa, len, copyInto);
}

int CStockKey::IsQuoteUpdated() const { return CoreViewOf(*this).IsQuoteUpdated(); }

int CStockKey::IsDefaultTickUpdated() const { return m_keyGuide.m_aTick[0].m_bUpdated != 0 ? 1 : 0; }

int CStockKey::IsTickUpdated(int tickId) { return CoreViewOf(*this).IsTickUpdated(tickId); }

int CStockKey::IsInnerValueTickUpdated() { return CoreViewOf(*this).IsInnerValueTickUpdated(); }

int CStockKey::IsRatioVolTickUpdated() { return CoreViewOf(*this).IsRatioVolTickUpdated(); }

void CStockKey::ClearTickGd() { CoreViewOf(*this).ClearTickGd(); }
