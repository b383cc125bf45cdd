// The key's tick series, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;
using zustock::detail::KeyCore;

// Hands the key's tick series operations to its core view; the sequence test alone needs no key
// state and is asked of the KeyCore class itself. Updates change the tick records that the key's
// field reads later return.
int CStockKey::IsSequenceTickID(int tickId) { return KeyCore::IsSequenceTickID(tickId); }

int CStockKey::GetTickCurrentIndex(int tickId) const { return CoreViewOf(*this).GetTickCurrentIndex(tickId); }

int CStockKey::ModifyHKTickID(int tickId) { return CoreViewOf(*this).ModifyHKTickID(tickId); }

int CStockKey::UpdateTick(int tickId, int start, int count) {
  return CoreViewOf(*this).UpdateTick(tickId, start, count);
}

// A companion's id-named update does not come through here: KeyCoreHost calls the companion's core
// view directly.
int CStockKey::UpdateTick(const CString& id, int tickId, int start, int count) {
  return CoreViewOf(*this).UpdateTick(id, tickId, start, count);
}

void CStockKey::UpdateOneTick(int slot, int total, unsigned char* record) {
  CoreViewOf(*this).UpdateOneTick(slot, total, record);
}

int CStockKey::UpdateNotsequenceTick(int tickId) { return CoreViewOf(*this).UpdateNotsequenceTick(tickId); }

int CStockKey::UpdatePageupTickData(int a, int b, int c) { return CoreViewOf(*this).UpdatePageupTickData(a, b, c); }
