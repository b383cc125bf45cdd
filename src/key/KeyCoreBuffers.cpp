// Freeing the key's record buffers (the core's) and minute caches.
#include "key/KeyCoreView.h"

void CStockKey::ReleaseTickData(int slot) { zustock::detail::ReleaseTickData(m_keyGuide, slot); }

void CStockKey::ReleaseFixPageData(int page) { zustock::detail::ReleaseFixPageData(m_keyGuide, page); }

void CStockKey::ReleaseQuoteData() { zustock::detail::ReleaseQuoteData(m_keyGuide); }

void CStockKey::ClearMinTickCache() {
  for (auto& [ft, buffer] : m_mapMinTickL2) delete[] buffer.m_pData;
  m_mapMinTickL2.clear();
  for (auto& [ft, buffer] : m_mapMinTickK) delete[] buffer.m_pData;
  m_mapMinTickK.clear();
  m_mapMinTick.clear();
}
