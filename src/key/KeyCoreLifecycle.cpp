// Construction, setup, companion keys and release of a stock key: the
// face joins the core's binding and release with the companion, the
// minute and history state, and the key's own caches.
#include <cstring>
#include <new>

#include "key/KeyCoreView.h"
#include "key/KeyParts.h"

using zustock::detail::CoreViewOf;

IMPLEMENT_DYNCREATE(CStockKey, CStockAttr)

CStockKey::CStockKey()
    : m_hSymbol(0),
      m_keyGuide{},
      m_abHistAdded{},
      m_bTARemoving(0),
      m_abDBAdded{},
      m_nExtAttrCount(-1),
      m_pExtAttr(nullptr),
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
  InitExtendDataStringLenMap();
  // The parts and the views are built with the key, so that neither a
  // read of a const key, its release nor its destructor makes one.
  zustock::detail::MakeParts(*this);
}

CStockKey::~CStockKey() {
  Release();
  ClearMinTickCache();
  zustock::detail::DestroyParts(*this);
}

int CStockKey::fnGetSymbol() const { return zustock::detail::BindSymbol(m_hSymbol, m_szSetupID); }

int CStockKey::Setup(const char* id, int addQuote, BaseAttr* attr, const char* appID, int withSpotKey, bool passive) {
  Release();
  if (!id) return 0;
  m_strAppID = appID ? appID : "";
  m_bPassive = passive;
  if (!*id) return 0;
  if (!CoreViewOf(*this).Bind(id, addQuote, attr)) return Release(), 0;

  if (!SetUpCloseMonthStockKey(m_baseAttr.m_szID, addQuote, appID)) return Release(), 0;
  if (!m_pOtherKey && withSpotKey) SetUpInnerValueStockKey(addQuote, appID);
  if (!m_pOtherKey &&
      (m_baseAttr.m_nSymbolType == SYMBOL_TYPE_FUND_FLOW_3 || m_baseAttr.m_nSymbolType == SYMBOL_TYPE_FUND_FLOW_4))
    SetUpFundFlowStockKey(m_baseAttr.m_cSubExchange, addQuote, appID);
  return 1;
}

int CStockKey::SetupFixPage(const char* id, const char* appID) {
  Release();
  if (!id || !*id) return 0;
  m_strAppID = appID ? appID : "";
  if (!CoreViewOf(*this).BindFixPage(id)) return Release(), 0;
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

  zustock::detail::KeyParts& parts = Parts();
  // The depth count is read from the extended attributes the release drops.
  parts.depthCountState = -1;
  CoreViewOf(*this).Release(m_nHistDailyFreq, m_nHistDailyDate);
  // The records held are gone: what was built from them is stale.
  for (uint32_t& revision : parts.tickRevision) ++revision;
  DeleteHistDaily();
}

int CStockKey::fnDupCopy(CStockKey& src) {
  if (m_pOtherKey || m_bCloseMonthKey) return 0;
  return CoreViewOf(*this).DupCopy(CoreViewOf(src));
}
