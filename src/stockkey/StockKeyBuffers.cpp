// Freeing the key's record buffers and caches.
#include "stockkey/RecordBuffer.h"
#include "zustock/StockKey.h"

void CStockKey::ReleaseTickData(int slot) {
  // The cast turns a negative slot into a large number, so one comparison rejects both ends.
  if (unsigned(slot) >= 25) return;
  KeyGuideTick& tick = m_keyGuide.m_aTick[slot];
  // The buffer starts 64 bytes into its block, behind the stored room, so plain delete[] must not
  // be used here.
  zustock::detail::DeleteRecordBuffer(tick.m_pData);
  tick.m_pData = nullptr;
  tick.m_nCapacity = 0;
  m_keyGuide.m_aTickDesc[slot].m_nCurIndex = 0;
}

void CStockKey::ReleaseFixPageData(int page) {
  if (unsigned(page) >= 2) return;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  delete[] fp.m_pData;
  fp.m_pData = nullptr;
  fp.m_nSize = 0;
}

void CStockKey::ReleaseQuoteData() {
  zustock::detail::DeleteRecordBuffer(m_keyGuide.m_pQuote);
  m_keyGuide.m_pQuote = nullptr;
  m_keyGuide.m_nQuoteLen = 0;
}

void CStockKey::ClearMinTickCache() {
  // The map holds raw pointers, so each array is freed before the map is cleared.
  for (auto& [ft, buffer] : m_mapMinTickL2) delete[] buffer.m_pData;
  m_mapMinTickL2.clear();
  for (auto& [ft, buffer] : m_mapMinTickK) delete[] buffer.m_pData;
  m_mapMinTickK.clear();
  m_mapMinTick.clear();
}
