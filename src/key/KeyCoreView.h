#pragma once
// The view the core operations work on, built by CStockKey's forwarders.
#include <memory>

#include "key/KeyParts.h"
#include "stockkey/KeyCore.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

// The key's companion, as the core operations reach it: through the
// companion's face, or (for a tick update named by id, which the face
// keeps private) through the companion's own view.
class KeyCoreHost final : public CoreHost {
 public:
  explicit KeyCoreHost(const CStockKey& key) : m_key(key) {}
  bool CompanionRegisters() const override { return m_key.m_companionTicks == CompanionTicks::Registered; }
  void CompanionAddTickID(int tickId) override {
    if (m_other) m_other->AddTickID(tickId);
  }
  void CompanionRemoveTickID(int tickId) override {
    if (m_other) m_other->RemoveTickID(tickId);
  }
  int CompanionOnVQSDataNotify(UINT code, LONG lParam) override {
    return m_other ? m_other->OnVQSDataNotify(code, lParam) : 0;
  }
  void CompanionUpdateQuote() override {
    if (m_other) m_other->UpdateQuote();
  }
  void CompanionUpdateQuoteByParam(UINT code, LONG lParam) override {
    if (m_other) m_other->UpdateQuoteByParam(code, lParam);
  }
  void CompanionUpdateTick(const CString& id, int tickId, int start, int count) override;
  int CompanionIsQuoteUpdated() override { return m_other ? m_other->IsQuoteUpdated() : 0; }
  int CompanionIsTickUpdated(int tickId) override { return m_other ? m_other->IsTickUpdated(tickId) : 0; }
  void CompanionClearTickGd() override {
    if (m_other) m_other->ClearTickGd();
  }
  int CompanionGetTickCurrentIndex(int tickId) override { return m_other ? m_other->GetTickCurrentIndex(tickId) : 0; }

 private:
  // The companion as the key holds it now.
  const CStockKey& m_key;
  CStockKey* const& m_other = m_key.m_pOtherKey;
};

// A key's core view: it holds only references to the key, so the key
// keeps one beside its parts (CoreViewOf). The core operations of a const
// key still bind lazily, fill its extended-attribute cache (members the
// key keeps mutable) and register a series when asked to.
struct CoreOf {
  KeyCoreHost host;
  KeyCore view;
  explicit CoreOf(const CStockKey& key) : CoreOf(const_cast<CStockKey&>(key), 0) {}
  CoreOf(const CoreOf&) = delete;
  CoreOf& operator=(const CoreOf&) = delete;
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
             KeyPartsAccess::Of(key).tickRevision,
             key.m_pOtherKey,
             key.m_bCloseMonthKey,
             host} {}
};

// The key's core view, the one kept in its storage.
inline KeyCore& CoreViewOf(const CStockKey& key) { return KeyPartsAccess::Of(key).coreView->View(); }

inline void KeyCoreHost::CompanionUpdateTick(const CString& id, int tickId, int start, int count) {
  if (m_other) CoreViewOf(*m_other).UpdateTick(id, tickId, start, count);
}

}  // namespace zustock::detail
