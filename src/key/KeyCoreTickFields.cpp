// One field of one tick record, forwarded to the tick record reads.
#include "engine/DataCheck.h"
#include "stockkey/TickRecords.h"
#include "zustock/StockKey.h"

namespace {

// A key's tick records for one read; the companion reads through its face.
class KeyTickRecords final : public zustock::detail::TickRecords {
 public:
  explicit KeyTickRecords(const CStockKey& key)
      : TickRecords(key, key.m_keyGuide, key.m_pOtherKey != nullptr), m_key(key) {}

 private:
  long CompanionTickField(int tickId, int index, Field f) const override {
    return m_key.m_pOtherKey->GetTickField(tickId, index, f);
  }
  double CompanionDoubleTickField(int tickId, int index, Field f) const override {
    return m_key.m_pOtherKey->GetDoubleTickField(tickId, index, f);
  }
  const CStockKey& m_key;
};

}  // namespace

long CStockKey::GetTickField(int tickId, int index, Field f) const {
  return KeyTickRecords(*this).GetTickField(tickId, index, f);
}

long CStockKey::GetTickFieldAdv(int tickId, int index, Field f) const {
  return KeyTickRecords(*this).GetTickFieldAdv(tickId, index, f);
}

double CStockKey::GetDoubleTickField(int tickId, int index, Field f) const {
  return KeyTickRecords(*this).GetDoubleTickField(tickId, index, f);
}

bool CStockKey::IsPriceValid(long price, int symbolType, int subType) {
  return TADataUtil::CDataCheckUtil::IsPriceValid(price, symbolType, subType);
}
