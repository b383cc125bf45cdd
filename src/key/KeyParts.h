#pragma once
// The key's own state that its interface does not give it, behind
// CStockKey::m_parts, and the views the key builds for its subsystems.
#include <memory>
#include <span>

#include "history/HistoryView.h"
#include "refdata/ReferenceTables.h"
#include "ta/TAView.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

struct TAOf;
class KeyFieldView;
struct CoreOf;

struct KeyParts {
  HistoryCache history;
  TACache ta;
  // The key's TA view, made once: it holds only references to the key.
  std::unique_ptr<TAOf> taView;
  // The key's field view, made once: it holds only references to the key.
  std::unique_ptr<KeyFieldView> fieldView;
  // The key's core view, made once: it holds only references to the key.
  std::unique_ptr<CoreOf> coreView;
  // "V1" of extended attribute 8 (the depth displays' level count), read
  // from the key's extended attributes: state -1 not yet read, 0 absent,
  // 1 present with the count. Dropped with the attributes.
  int32_t depthCountState = -1;
  int32_t depthCount = 0;
  // Per tick slot: how often held records were rewritten or dropped (an
  // append leaves it alone), so that state built from them knows it is stale.
  uint32_t tickRevision[25] = {};
};

// A key's parts for the views the face builds (made on first use).
struct KeyPartsAccess {
  static KeyParts& Of(const CStockKey& key) { return key.m_parts ? *key.m_parts : key.Parts(); }
};

// The key's calls the history operations make.
class KeyHistoryHost final : public HistoryHost {
 public:
  explicit KeyHistoryHost(const CStockKey& key) : m_key(const_cast<CStockKey&>(key)) {}
  int AddHistDataType(FrequencyType f) override { return m_key.AddHistDataType(f); }
  int AddTADataType(TADataType t, FrequencyType f, const char* param, int* info) override {
    return m_key.AddTADataType(t, f, param, info);
  }
  long GetField(Field f) const override { return m_key.GetField(f); }

 private:
  // The history operations of a const key register frequencies, a side
  // effect of a const query as the lazy symbol binding is.
  CStockKey& m_key;
};

}  // namespace zustock::detail

namespace zustock::detail {

// A key's history view for one call. A const key's history operations
// still fill its caches and register frequencies (the day objects change
// only in the operations that are not const).
struct HistoryOf {
  KeyHistoryHost host;
  HistoryView view;
  HistoryOf(const CStockKey& key, KeyParts& parts)
      : HistoryOf(const_cast<CStockKey&>(key), parts, 0) {}
  // The view, also of a temporary (which lives to the end of the call).
  HistoryView& View() { return view; }

 private:
  HistoryOf(CStockKey& key, KeyParts& parts, int)
      : host(key),
        view{key,
             key.m_keyGuide,
             key.m_hSymbol,
             key.m_strAppID,
             key.m_mapTradeTime,
             parts.history,
             PastDay{key.m_pHistDailyData, key.m_pHistDailyTAData, key.m_nHistDailyFreq, key.m_nHistDailyDate},
             SymbolTypeRows(),
             host} {}
};

}  // namespace zustock::detail
