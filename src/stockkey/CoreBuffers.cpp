// Freeing the key's record buffers.
#include "stockkey/KeyCore.h"
#include "stockkey/RecordBuffer.h"

namespace zustock::detail {

void ReleaseTickData(KeyGuide& guide, int slot) {
  if (unsigned(slot) >= 25) return;
  KeyGuideTick& tick = guide.m_aTick[slot];
  DeleteRecordBuffer(tick.m_pData);
  tick.m_pData = nullptr;
  tick.m_nCapacity = 0;
  guide.m_aTickDesc[slot].m_nCurIndex = 0;
}

void ReleaseFixPageData(KeyGuide& guide, int page) {
  if (unsigned(page) >= 2) return;
  KeyGuideFixPage& fp = guide.m_aFixPage[page];
  delete[] fp.m_pData;
  fp.m_pData = nullptr;
  fp.m_nSize = 0;
}

void ReleaseQuoteData(KeyGuide& guide) {
  DeleteRecordBuffer(guide.m_pQuote);
  guide.m_pQuote = nullptr;
  guide.m_nQuoteLen = 0;
}

}  // namespace zustock::detail
