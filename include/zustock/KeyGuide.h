#pragma once
// A stock key's bookkeeping of its quote, tick series and fixed pages.
#include <cstdint>

#include "zustock/Records.h"

// One registered tick series: its record buffer and change mark.
struct KeyGuideTick {
  int32_t m_bAdded;
  uint8_t* m_pData;     // owned by the key's record-buffer allocator: never freed by others
  int32_t m_nCapacity;  // bytes
  int32_t m_bUpdated;   // updated since the marks were last cleared
};

// One fixed page: three copies of m_nSize bytes each.
struct KeyGuideFixPage {
  int32_t m_bAdded;
  uint8_t* m_pData;     // owned, array allocation
  int32_t m_nSize;      // bytes of one copy
  int32_t m_nUpdateCount;  // 1 when the last refresh changed the page
};

// A tick slot's descriptor, laid out like the engine's request descriptor.
struct KeyGuideTickDesc {
  int16_t m_nTickID;
  int32_t m_nFirst;     // 1
  int32_t m_nCurIndex;  // number of records held
  int16_t m_nTickSize;
};
static_assert(sizeof(KeyGuideTickDesc) == 16);

struct KeyGuide {
  int32_t m_bQuoteAdded;
  uint8_t* m_pQuote;    // latest quote record, owned like a tick buffer
  int32_t m_nQuoteLen;
  int32_t m_nQuoteChanged;
  QuoteAttr m_quoteAttr;
  QuoteInfo m_quoteInfo;
  KeyGuideTick m_aTick[25];
  KeyGuideFixPage m_aFixPage[2];
  KeyGuideTickDesc m_aTickDesc[25];
};
