#pragma once
// The view the core operations work on, built by CStockKey's forwarders.
#include "stockkey/KeyCore.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

// The key's companion, as the core operations reach it.
class KeyCoreHost final : public CoreHost {
 public:
  explicit KeyCoreHost(const CStockKey& key) : m_key(key) {}
  void CompanionAddTickID(int tickId) override {
    if (m_key.m_pOtherKey) m_key.m_pOtherKey->AddTickID(tickId);
  }
  void CompanionRemoveTickID(int tickId) override {
    if (m_key.m_pOtherKey) m_key.m_pOtherKey->RemoveTickID(tickId);
  }

 private:
  const CStockKey& m_key;
};

// A key's core view for one call. The core operations of a const key
// still bind lazily and fill its extended-attribute cache (members the key
// keeps mutable) and register a series when asked to.
struct CoreOf {
  KeyCoreHost host;
  KeyCore view;
  explicit CoreOf(const CStockKey& key) : CoreOf(const_cast<CStockKey&>(key), 0) {}
  // The view, also of a temporary (which lives to the end of the call).
  KeyCore& View() { return view; }

 private:
  CoreOf(CStockKey& key, int)
      : host(key),
        view{key,
             key.m_baseAttr,
             key.m_szSetupID,
             key.m_hSymbol,
             key.m_keyGuide,
             key.m_abHistAdded,
             key.m_mapTAData,
             key.m_bTARemoving,
             key.m_abDBAdded,
             key.m_aDBData,
             key.m_strAppID,
             key.m_stockData,
             key.m_symbolTypeData,
             key.m_nExtAttrCount,
             key.m_pExtAttr,
             key.m_pOtherKey != nullptr && key.m_companionTicks == CompanionTicks::Registered,
             host} {}
};

}  // namespace zustock::detail
