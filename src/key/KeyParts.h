#pragma once
// The key's own state that its interface does not give it, in
// CStockKey::m_aParts, and the views the key builds for its subsystems.
#include <memory>
#include <new>
#include <span>

#include "history/HistoryView.h"
#include "refdata/ReferenceTables.h"
#include "ta/TAView.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

struct TAOf;
class KeyFieldView;
struct CoreOf;

// Built in place in the key's own storage with the key, together with its
// core and field views (MakeParts), and destroyed with it (DestroyParts):
// a const read, the release and the destructor never make a view.
struct KeyParts {
  // The key's kept views, in the key's storage right after these parts;
  // each holds only references to the key. The core view comes first, as
  // every notification's dispatch reads it.
  CoreOf* coreView = nullptr;
  KeyFieldView* fieldView = nullptr;
  // The key's TA view with the TA operations' cache, made on the first TA
  // operation (most keys never have one).
  std::unique_ptr<TAOf> taView;
  // "V1" of extended attribute 8 (the depth displays' level count), read
  // from the key's extended attributes: state -1 not yet read, 0 absent,
  // 1 present with the count. Dropped with the attributes.
  int32_t depthCountState = -1;
  int32_t depthCount = 0;
  // Per tick slot: how often held records were rewritten or dropped (an
  // append leaves it alone), so that state built from them knows it is stale.
  uint32_t tickRevision[25] = {};
  HistoryCache history;
};

// A key's parts, at the start of its storage.
struct KeyPartsAccess {
  static KeyParts& Of(const CStockKey& key) { return *std::launder(reinterpret_cast<KeyParts*>(key.m_aParts)); }
  static unsigned char* Storage(const CStockKey& key) { return key.m_aParts; }
  static constexpr size_t kStorageBytes = CStockKey::kPartsBytes;
};

// Builds the key's parts and views in its storage; called once, by the
// key's constructor, after every member of the key is built.
void MakeParts(const CStockKey& key);
// Destroys what MakeParts built; called once, by the key's destructor.
void DestroyParts(const CStockKey& key);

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
  HistoryOf(const CStockKey& key, KeyParts& parts) : HistoryOf(const_cast<CStockKey&>(key), parts, 0) {}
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
