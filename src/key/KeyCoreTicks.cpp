// The key's tick series, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;
using zustock::detail::KeyCore;

int CStockKey::IsSequenceTickID(int tickId) { return KeyCore::IsSequenceTickID(tickId); }

int CStockKey::GetTickCurrentIndex(int tickId) const { return CoreOf(*this).View().GetTickCurrentIndex(tickId); }

int CStockKey::ModifyHKTickID(int tickId) { return CoreOf(*this).View().ModifyHKTickID(tickId); }

int CStockKey::UpdateTick(int tickId, int start, int count) {
  return CoreOf(*this).View().UpdateTick(tickId, start, count);
}

int CStockKey::UpdateTick(const CString& id, int tickId, int start, int count) {
  return CoreOf(*this).View().UpdateTick(id, tickId, start, count);
}

void CStockKey::UpdateOneTick(int slot, int total, unsigned char* record) {
  CoreOf(*this).View().UpdateOneTick(slot, total, record);
}

int CStockKey::UpdateNotsequenceTick(int tickId) { return CoreOf(*this).View().UpdateNotsequenceTick(tickId); }

int CStockKey::UpdatePageupTickData(int a, int b, int c) { return CoreOf(*this).View().UpdatePageupTickData(a, b, c); }
