// The key's quote and its update marks, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;

int CStockKey::fnReadQuote(int (&offsets)[25]) { return CoreOf(*this).View().fnReadQuote(offsets); }

int CStockKey::UpdateQuote() { return CoreOf(*this).View().UpdateQuote(); }

int CStockKey::UpdateQuoteByParam(UINT code, LONG lParam) {
  return CoreOf(*this).View().UpdateQuoteByParam(code, lParam);
}

int CStockKey::UpdateOtherQuote() { return CoreOf(*this).View().UpdateOtherQuote(); }

void CStockKey::SetQuoteData(BYTE* record, QuoteAttr* qa, int len, bool copyInto) {
  CoreOf(*this).View().SetQuoteData(record, qa, len, copyInto);
}

void CStockKey::fnSetQuoteData(uint8_t* record, const QuoteAttr& qa, int len, bool copyInto) {
  CoreOf(*this).View().fnSetQuoteData(record, qa, len, copyInto);
}

int CStockKey::IsQuoteUpdated() const { return CoreOf(*this).View().IsQuoteUpdated(); }

int CStockKey::IsDefaultTickUpdated() const { return m_keyGuide.m_aTick[0].m_bUpdated != 0 ? 1 : 0; }

int CStockKey::IsTickUpdated(int tickId) { return CoreOf(*this).View().IsTickUpdated(tickId); }

int CStockKey::IsInnerValueTickUpdated() { return CoreOf(*this).View().IsInnerValueTickUpdated(); }

int CStockKey::IsRatioVolTickUpdated() { return CoreOf(*this).View().IsRatioVolTickUpdated(); }

void CStockKey::ClearTickGd() { CoreOf(*this).View().ClearTickGd(); }
