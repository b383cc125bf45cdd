#pragma once
// The view the TA operations work on, built by CTAStockKey's forwarders.
#include "key/KeyParts.h"
#include "ta/TAView.h"
#include "zustock/TAStockKey.h"

namespace zustock::detail {

// The key's calls the TA operations make.
class KeyTAHost final : public TAHost {
 public:
  explicit KeyTAHost(CStockKey& key) : m_key(key) {}
  int GetTickIndexInBaseAttr(int tickId, int add) override { return m_key.GetTickIndexInBaseAttr(tickId, add); }
  long GetField(Field f) override { return m_key.GetField(f); }
  long GetFieldString(Field f, CString& text, int mode) override { return m_key.GetFieldString(f, text, mode); }
  long GetTickField(int tickId, int index, Field f) override { return m_key.GetTickField(tickId, index, f); }
  long GetTickFieldString(int tickId, int index, Field f, CString& text, int mode) override {
    return m_key.GetTickFieldString(tickId, index, f, text, mode);
  }
  int UpdateTick(int tickId, int start, int count) override { return m_key.UpdateTick(tickId, start, count); }
  int GetTickCurrentIndex(int tickId) override { return m_key.GetTickCurrentIndex(tickId); }
  int GetStockValue(double& value) override { return m_key.GetStockValue(value); }

 private:
  CStockKey& m_key;
};

// A key's TA view (kept with its parts). The operations of a const key (GrowthBuf,
// the day's bar count) still register frequencies through its history view.
struct TAOf {
  HistoryOf history;
  KeyTAHost host;
  TACache ta;  // the TA operations' own state, made with the view
  TAView view;
  TAOf(const CStockKey& key, KeyParts& parts) : TAOf(const_cast<CStockKey&>(key), parts, 0) {}
  // The view, also of a temporary (which lives to the end of the call).
  TAView& View() { return view; }

 private:
  TAOf(CStockKey& key, KeyParts& parts, int)
      : history(key, parts),
        host(key),
        view{key,
             key.m_keyGuide,
             key.m_hSymbol,
             parts.tickRevision,
             MinuteCaches{key.m_mapMinTickK, key.m_mapMinTickL2, key.m_mapMinTick, key.m_pMinTickBuf,
                          key.m_nMinTickBufSize, key.m_nMinTickCount, key.m_nMinTickTickPos},
             ta,
             history.View(),
             host,
             key.m_pOtherKey} {}
};

// The key's TA view: the one kept with its parts, its reference rows as
// the process holds them now.
// Made once per key's parts, apart from the forwarders' path.
[[gnu::cold, gnu::noinline]] inline void MakeTAView(const CStockKey& key, KeyParts& parts) {
  parts.taView = std::make_unique<TAOf>(key, parts);
}
inline TAView& TAViewOf(const CStockKey& key, KeyParts& parts) {
  if (!parts.taView) [[unlikely]] MakeTAView(key, parts);
  parts.taView->history.view.symbolTypes = SymbolTypeRows();
  return parts.taView->View();
}

}  // namespace zustock::detail
