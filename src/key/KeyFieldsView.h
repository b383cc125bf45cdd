#pragma once
// The key's view for its field operations: the key's members, its
// companion's view, and the calculators the field layer reaches through
// the key. Each key makes its view once, with its parts.

#include "fields/FieldKey.h"
#include "key/KeyParts.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

inline DepthCountCache DepthOf(KeyParts& parts) { return DepthCountCache{parts.depthCountState, parts.depthCount}; }

class KeyFieldView final : public FieldKey {
 public:
  explicit KeyFieldView(const CStockKey& key)
      : FieldKey(key, key.m_keyGuide), m_key(key) {}

  DepthCountCache DepthCount() const override { return DepthOf(KeyPartsAccess::Of(m_key)); }
  bool IsCloseMonthKey() const override { return m_key.m_bCloseMonthKey != 0; }
  const std::map<Field, int>& TextWidths() const override { return CStockKey::m_extendDataStringLen; }
  int GetTickCurrentIndex(int tickId) const override { return m_key.GetTickCurrentIndex(tickId); }
  long GetTickField(int tickId, int index, Field f) const override { return m_key.GetTickField(tickId, index, f); }
  double GetDoubleTickField(int tickId, int index, Field f) const override {
    return m_key.GetDoubleTickField(tickId, index, f);
  }
  int TickSlot(int tickId) const override { return m_key.GetTickIndexInBaseAttr(tickId, 0); }
  long GetExtendAttr(int id, CString& text) const override { return m_key.GetExtendAttr(id, text); }
  int GetExtAttrField(int id, const char* name, CString& value) const override {
    return m_key.GetExtAttrField(id, name, value);
  }
  int GetExtAttrIntField(int id, const char* name, int& v) const override {
    return m_key.GetExtAttrIntField(id, name, v);
  }
  bool ExtAttrRead() const override { return m_key.m_nExtAttrCount != -1 || m_key.m_pExtAttr != nullptr; }
  const FieldKey* GetRelatedStockKey() const override;

  long MarginOfOneContract(Field f) const override;
  double CalculatorFieldString(bool warrant, Field f, const std::vector<double>& params, CString& text, int mode,
                               bool keyData) const override;

 private:
  const CStockKey& m_key;
};

// The key's own view, kept in its storage.
inline const KeyFieldView& FieldViewOf(const CStockKey& key) { return *KeyPartsAccess::Of(key).fieldView; }

inline const FieldKey* KeyFieldView::GetRelatedStockKey() const {
  const CStockKey* other = m_key.GetRelatedStockKey();
  return other != nullptr ? &FieldViewOf(*other) : nullptr;
}

// The view of an underlying a caller passes (null stays null).
class UnderlyingView {
 public:
  explicit UnderlyingView(const CStockKey* key) : m_view(key != nullptr ? &FieldViewOf(*key) : nullptr) {}
  const FieldKey* get() const { return m_view; }

 private:
  const FieldKey* m_view;
};

}  // namespace zustock::detail
