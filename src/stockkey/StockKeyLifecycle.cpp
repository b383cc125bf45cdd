// Construction, setup, companion keys and release of a stock key.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/StockStores.h"
#include "refdata/Frequencies.h"
#include "stockkey/RecordBuffer.h"
#include "stockkey/StockKeyInternal.h"
#include "zustock/StockKey.h"

IMPLEMENT_DYNCREATE(CStockKey, CStockAttr)

CStockKey::CStockKey()
    : m_hSymbol(0),
      m_keyGuide{},
      m_abHistAdded{},
      m_bTARemoving(0),
      m_abDBAdded{},
      m_nExtAttrCount(-1),
      m_pExtAttr(nullptr),
      m_nDepthCountState(-1),
      m_nDepthCount(0),
      m_pOtherKey(nullptr),
      m_bCloseMonthKey(0),
      m_companionTicks(CompanionTicks::Registered),
      m_nMinTickTickPos(0),
      m_nMinTickCount(0),
      m_pMinTickBuf(nullptr),
      m_nMinTickBufSize(0),
      m_pHistDailyData(nullptr),
      m_pHistDailyTAData(nullptr),
      m_nHistDailyFreq(FREQ_NONE),
      m_nHistDailyDate(0),
      m_bPassive(false) {
  std::memset(m_szSetupID, ' ', 19);
  m_szSetupID[19] = '\0';
  zustock::detail::EnsureExtendDataStringLengths();
}

CStockKey::~CStockKey() {
  Release();
  ClearMinTickCache();
}

int CStockKey::fnGetSymbol() const {
  if (m_hSymbol == 0) m_hSymbol = VQGetSymbol(m_szSetupID);
  return m_hSymbol != 0 ? 1 : 0;
}

namespace {

void CopySetupID(char (&dest)[20], const char* id) {
  std::memset(dest, 0, sizeof(dest));
  std::strncpy(dest, id, 19);
}

}  // namespace

int CStockKey::Setup(const char* id, int addQuote, BaseAttr* attr, const char* appID, int withSpotKey,
                     bool passive) {
  Release();
  if (!id) return 0;
  m_strAppID = appID ? appID : "";
  m_bPassive = passive;
  if (!*id) return 0;
  CopySetupID(m_szSetupID, id);
  zustock::detail::LoadSymbolStore(m_stockData, m_szSetupID);

  if (attr) {
    std::memcpy(&m_baseAttr, attr, sizeof(BaseAttr));
    // Descriptors are not filled from given attributes; those a former
    // symbol left would size this symbol's records wrongly, so the key
    // starts from the empty descriptors of a new key.
    std::memset(m_keyGuide.m_aTickDesc, 0, sizeof(m_keyGuide.m_aTickDesc));
  } else {
    if (!fnGetSymbol()) return Release(), 0;
    if (addQuote) {
      if (!VQSymbolAddQuote(m_hSymbol, 1)) return Release(), 0;
      m_keyGuide.m_bQuoteAdded = 1;
    }
    BaseAttr record{};
    if (!VQGetSymbolBaseAttr(m_hSymbol, &record)) return Release(), 0;
    std::memcpy(&m_baseAttr, &record, sizeof(BaseAttr));
    zustock::detail::LoadSymbolTypeStore(m_symbolTypeData, m_baseAttr.m_nSymbolType);
    zustock::detail::FillTickDescriptors(*this);
  }

  if (!SetUpCloseMonthStockKey(m_baseAttr.m_szID, addQuote, appID)) return Release(), 0;
  if (!m_pOtherKey && withSpotKey) SetUpInnerValueStockKey(addQuote, appID);
  if (!m_pOtherKey && (m_baseAttr.m_nSymbolType == SYMBOL_TYPE_FUND_FLOW_3 || m_baseAttr.m_nSymbolType == SYMBOL_TYPE_FUND_FLOW_4))
    SetUpFundFlowStockKey(m_baseAttr.m_cSubExchange, addQuote, appID);
  return 1;
}

int CStockKey::SetupFixPage(const char* id, const char* appID) {
  Release();
  if (!id || !*id) return 0;
  m_strAppID = appID ? appID : "";
  CopySetupID(m_szSetupID, id);
  if (!fnGetSymbol()) return Release(), 0;
  std::memset(&m_baseAttr, 0, sizeof(BaseAttr));
  if (!VQGetSymbolBaseAttr(m_hSymbol, &m_baseAttr)) return Release(), 0;
  zustock::detail::LoadSymbolTypeStore(m_symbolTypeData, m_baseAttr.m_nSymbolType);
  zustock::detail::FillTickDescriptors(*this);
  return 1;
}

int CStockKey::SetupOtherStockKey(const char* id, int addQuote, const char* appID, CompanionTicks ticks) {
  if (!id) return 0;
  if (std::strncmp(id, m_baseAttr.m_szID, sizeof(m_baseAttr.m_szID)) == 0) return 1;
  delete m_pOtherKey;
  m_pOtherKey = nullptr;
  m_companionTicks = ticks;
  auto* other = new (std::nothrow) CStockKey;
  if (!other) return 0;
  if (!other->Setup(id, addQuote, nullptr, appID, 1, false)) {
    delete other;
    return 0;
  }
  m_pOtherKey = other;
  return 1;
}

int CStockKey::SetUpCloseMonthStockKey(const char*, int addQuote, const char* appID) {
  CString readID;
  GetReadID(readID, 0);
  if (readID.IsEmpty()) return 1;
  if (!SetupOtherStockKey(readID, addQuote, appID)) return 0;
  m_bCloseMonthKey = 1;
  return 1;
}

int CStockKey::SetUpInnerValueStockKey(int addQuote, const char* appID) {
  CString spotID;
  GetSpotID(spotID, 0);
  if (spotID.IsEmpty()) return 0;
  return SetupOtherStockKey(spotID, addQuote, appID);
}

int CStockKey::SetUpFundFlowStockKey(char subExchange, int addQuote, const char* appID) {
  if (subExchange == 'T') return SetupOtherStockKey("TSE.TW", addQuote, appID);
  if (subExchange == 'O') return SetupOtherStockKey("OTC.TW", addQuote, appID);
  return 0;
}

void CStockKey::Release() {
  m_nMinTickTickPos = 0;
  m_nMinTickCount = 0;
  delete[] m_pMinTickBuf;
  m_pMinTickBuf = nullptr;
  m_nMinTickBufSize = 0;
  // The engine's merge state belongs to the symbol: a key set up again
  // must not continue the previous symbol's merge.
  ClearMinTickCache();

  delete m_pOtherKey;
  m_pOtherKey = nullptr;
  m_companionTicks = CompanionTicks::Registered;
  // The close-month mark goes with the companion it describes: a key set up
  // again without a read id must not treat a later companion's
  // notifications as its own.
  m_bCloseMonthKey = 0;

  // Traded sections belong to the symbol: a key set up for another one
  // must not find them.
  m_mapTradeTime.clear();

  m_nExtAttrCount = -1;
  delete[] m_pExtAttr;
  m_pExtAttr = nullptr;
  m_nDepthCountState = -1;

  for (int t = 1; t <= 50; ++t) {
    if (m_abDBAdded[t - 1] && m_hSymbol) RemoveDBDataType(DBType(t));
    // The key may be set up again for another symbol: none of this one's
    // blocks, text included, may stay.
    m_aDBData[t - 1].RemoveAll();
  }

  zustock::detail::RemoveAllTAData(*this);

  for (int ft = 1; ft <= 31; ++ft)
    if (m_abHistAdded[ft - 1] && m_hSymbol) RemoveHistDataType(zustock::detail::HostFrequency(FreqType(ft)));

  for (int slot = 0; slot < 25; ++slot) {
    if (m_keyGuide.m_aTick[slot].m_bAdded && m_hSymbol) RemoveTickID(m_baseAttr.m_anTickID[slot]);
    ReleaseTickData(slot);
    ++m_anTickRevision[slot];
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
    VQSymbolRemoveHistDailyTickData(m_hSymbol, m_nHistDailyFreq, m_nHistDailyDate);
    VQSymbolRemoveHistDailyTickTAData(m_hSymbol, m_nHistDailyFreq, m_nHistDailyDate);
    VQReleaseSymbol(m_hSymbol);
    m_hSymbol = 0;
  }
  DeleteHistDaily();
}

namespace {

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

int CStockKey::fnDupCopy(CStockKey& src) {
  if (m_hSymbol || m_pExtAttr || m_nExtAttrCount != -1 || m_pOtherKey || m_bCloseMonthKey) return 0;
  std::memcpy(&m_baseAttr, &src.m_baseAttr, sizeof(BaseAttr));
  std::memcpy(m_szSetupID, src.m_szSetupID, sizeof(m_szSetupID));

  KeyGuide& d = m_keyGuide;
  const KeyGuide& s = src.m_keyGuide;
  if (d.m_bQuoteAdded || d.m_nQuoteChanged) return 0;
  if (s.m_pQuote && s.m_nQuoteLen > 0) {
    if (d.m_nQuoteLen < s.m_nQuoteLen || !d.m_pQuote) {
      auto* fresh = zustock::detail::NewRecordBuffer(size_t(s.m_nQuoteLen));
      if (!fresh) return 0;
      zustock::detail::DeleteRecordBuffer(d.m_pQuote);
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
