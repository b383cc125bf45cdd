// Binding a key to its symbol, copying one key into another, and undoing
// every registration of a key.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/StockStores.h"
#include "refdata/Frequencies.h"
#include "stockkey/KeyCore.h"
#include "stockkey/RecordBuffer.h"

namespace {

void CopySetupID(char (&dest)[20], const char* id) {
  std::memset(dest, 0, sizeof(dest));
  std::strncpy(dest, id, 19);
}

// Copies one {flag, buffer, size, mark} block of `src` into `dest`. The
// destination's flag and mark must be clear and stay clear, so the copy is
// a snapshot that receives no updates. `bytes` is how much of the buffer
// is copied (a fixed page holds three copies of its size).
// Fixed pages are array-new buffers; quote and tick buffers come from the
// key's aligned record-buffer allocator (`aligned`).
template <class Block, class Flag, class Size, class Mark>
bool CopyBlock(Block& dest, const Block& src, Flag Block::*flag, uint8_t* Block::*buffer, Size Block::*size,
               Mark Block::*mark, size_t bytes, bool aligned = false) {
  if (dest.*flag || dest.*mark) return false;
  if (!(src.*buffer) || bytes == 0) return true;
  if (dest.*size < src.*size || !(dest.*buffer)) {
    auto* fresh = aligned ? zustock::detail::NewRecordBuffer(bytes) : new (std::nothrow) uint8_t[bytes];
    if (!fresh) return false;
    if (aligned)
      zustock::detail::DeleteRecordBuffer(dest.*buffer);
    else
      delete[] (dest.*buffer);
    dest.*buffer = fresh;
    dest.*size = src.*size;
  }
  std::memcpy(dest.*buffer, src.*buffer, bytes);
  return true;
}

}  // namespace

namespace zustock::detail {

int KeyCore::Bind(const char* id, int addQuote, const BaseAttr* given) {
  CopySetupID(m_szSetupID, id);
  LoadSymbolStore(m_stockData, m_szSetupID);

  if (given) {
    std::memcpy(&m_baseAttr, given, sizeof(BaseAttr));
    // Descriptors are not filled from given attributes; those a former
    // symbol left would size this symbol's records wrongly, so the key
    // starts from the empty descriptors of a new key.
    std::memset(m_keyGuide.m_aTickDesc, 0, sizeof(m_keyGuide.m_aTickDesc));
    return 1;
  }
  if (!fnGetSymbol()) return 0;
  if (addQuote) {
    if (!VQSymbolAddQuote(m_hSymbol, 1)) return 0;
    m_keyGuide.m_bQuoteAdded = 1;
  }
  BaseAttr record{};
  if (!VQGetSymbolBaseAttr(m_hSymbol, &record)) return 0;
  std::memcpy(&m_baseAttr, &record, sizeof(BaseAttr));
  LoadSymbolTypeStore(m_symbolTypeData, m_baseAttr.m_nSymbolType);
  FillTickDescriptors();
  return 1;
}

int KeyCore::BindFixPage(const char* id) {
  CopySetupID(m_szSetupID, id);
  if (!fnGetSymbol()) return 0;
  std::memset(&m_baseAttr, 0, sizeof(BaseAttr));
  if (!VQGetSymbolBaseAttr(m_hSymbol, &m_baseAttr)) return 0;
  LoadSymbolTypeStore(m_symbolTypeData, m_baseAttr.m_nSymbolType);
  FillTickDescriptors();
  return 1;
}

void KeyCore::Release(FreqType dailyFreq, long dailyDate) {
  m_nExtAttrCount = -1;
  delete[] m_pExtAttr;
  m_pExtAttr = nullptr;

  for (int t = 1; t <= 50; ++t) {
    if (m_abDBAdded[t - 1] && m_hSymbol) RemoveDBDataType(DBType(t));
    // The key may be set up again for another symbol: none of this one's
    // blocks, text included, may stay.
    m_aDBData[t - 1].RemoveAll();
  }

  RemoveAllTAData();

  for (int ft = 1; ft <= 31; ++ft)
    if (m_abHistAdded[ft - 1] && m_hSymbol) RemoveHistDataType(HostFrequency(FreqType(ft)));

  for (int slot = 0; slot < 25; ++slot) {
    if (m_keyGuide.m_aTick[slot].m_bAdded && m_hSymbol) RemoveTickID(m_baseAttr.m_anTickID[slot]);
    ReleaseTickData(slot);
  }
  for (int page = 0; page < 2; ++page) {
    if (m_keyGuide.m_aFixPage[page].m_bAdded && m_hSymbol) RemoveFixPage(page);
    ReleaseFixPageData(page);
  }
  ReleaseQuoteData();

  if (m_hSymbol) {
    if (m_keyGuide.m_bQuoteAdded) {
      VQSymbolRemoveQuote(m_hSymbol, 1);
      m_keyGuide.m_bQuoteAdded = 0;
    }
    VQSymbolRemoveHistDailyTickData(m_hSymbol, dailyFreq, dailyDate);
    VQSymbolRemoveHistDailyTickTAData(m_hSymbol, dailyFreq, dailyDate);
    VQReleaseSymbol(m_hSymbol);
    m_hSymbol = 0;
  }
}

int KeyCore::DupCopy(const KeyCore& src) {
  if (m_hSymbol || m_pExtAttr || m_nExtAttrCount != -1) return 0;
  std::memcpy(&m_baseAttr, &src.m_baseAttr, sizeof(BaseAttr));
  std::memcpy(m_szSetupID, src.m_szSetupID, sizeof(m_szSetupID));

  KeyGuide& d = m_keyGuide;
  const KeyGuide& s = src.m_keyGuide;
  if (d.m_bQuoteAdded || d.m_nQuoteChanged) return 0;
  if (s.m_pQuote && s.m_nQuoteLen > 0) {
    if (d.m_nQuoteLen < s.m_nQuoteLen || !d.m_pQuote) {
      auto* fresh = NewRecordBuffer(size_t(s.m_nQuoteLen));
      if (!fresh) return 0;
      DeleteRecordBuffer(d.m_pQuote);
      d.m_pQuote = fresh;
      d.m_nQuoteLen = s.m_nQuoteLen;
    }
    std::memcpy(d.m_pQuote, s.m_pQuote, size_t(s.m_nQuoteLen));
  }
  for (int i = 0; i < 25; ++i) {
    const KeyGuideTick& st = s.m_aTick[i];
    if (!CopyBlock(d.m_aTick[i], st, &KeyGuideTick::m_bAdded, &KeyGuideTick::m_pData, &KeyGuideTick::m_nCapacity,
                   &KeyGuideTick::m_bUpdated, size_t(std::max(0, st.m_nCapacity)), true))
      return 0;
  }
  for (int p = 0; p < 2; ++p) {
    const KeyGuideFixPage& sp = s.m_aFixPage[p];
    if (!CopyBlock(d.m_aFixPage[p], sp, &KeyGuideFixPage::m_bAdded, &KeyGuideFixPage::m_pData,
                   &KeyGuideFixPage::m_nSize, &KeyGuideFixPage::m_nUpdateCount, 3 * size_t(std::max(0, sp.m_nSize))))
      return 0;
  }
  d.m_quoteAttr = s.m_quoteAttr;
  std::memcpy(d.m_aTickDesc, s.m_aTickDesc, sizeof(d.m_aTickDesc));
  m_strAppID = src.m_strAppID;
  return 1;
}

}  // namespace zustock::detail
