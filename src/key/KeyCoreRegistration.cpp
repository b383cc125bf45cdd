// The key's registrations with the engine, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;

// Registers, removes and queries the key's tick series, pages, history, TA and database data by
// passing each call to the core view, which the key keeps in its own storage and which works on
// references to the key's members. The plain tick lookups are answered here from the key's
// attributes and symbol handle. ClearBuffer and UpdateData run on the companion key first, when
// there is one, and then on this key.
int CStockKey::GetTickIndexInBaseAttr(int tickId, int bAdd) const {
  const int slot = zustock::detail::TickSlotOf(m_baseAttr, tickId);
  // With bAdd zero this is a pure lookup: the slot goes back as found, negative included, and
  // nothing is registered.
  if (!bAdd) return slot;
  // Registered already, and no companion to pass the registration on to:
  // AddTickID would do nothing (the minute series ask on every call).
  if (slot >= 0 && m_hSymbol && m_keyGuide.m_aTick[slot].m_bAdded && !m_pOtherKey) return slot;
  // Reached when the slot is negative, the symbol is unbound, the series is not yet added, or a
  // companion exists that may need the registration too.
  return CoreViewOf(*this).GetTickIndexInBaseAttr(tickId, bAdd);
}

int CStockKey::AddTickID(int tickId) { return CoreViewOf(*this).AddTickID(tickId); }

int CStockKey::RemoveTickID(int tickId) { return CoreViewOf(*this).RemoveTickID(tickId); }

int CStockKey::IsTickIDAdded(int tickId) const {
  return zustock::detail::TickAddedOf(m_baseAttr, m_keyGuide, m_hSymbol, tickId);
}

int CStockKey::AddFixPage(int page, int allocDefault) { return CoreViewOf(*this).AddFixPage(page, allocDefault); }

int CStockKey::RemoveFixPage(int page) { return CoreViewOf(*this).RemoveFixPage(page); }

int CStockKey::AddHistDataType(FrequencyType f) { return CoreViewOf(*this).AddHistDataType(f); }

int CStockKey::RemoveHistDataType(FrequencyType f) { return CoreViewOf(*this).RemoveHistDataType(f); }

int CStockKey::IsHistDataTypeAdded(FreqType ft) const { return CoreViewOf(*this).IsHistDataTypeAdded(ft); }

int CStockKey::AddTADataType(TADataType t, FrequencyType f, const char* param, int* info) {
  return CoreViewOf(*this).AddTADataType(t, f, param, info);
}

int CStockKey::RemoveTADataType(TADataType t, FrequencyType f, const char* param) {
  return CoreViewOf(*this).RemoveTADataType(t, f, param);
}

int CStockKey::IsTADataTypeAdded(TADataType t, FreqType ft, const char* param) const {
  return CoreViewOf(*this).IsTADataTypeAdded(t, ft, param);
}

int CStockKey::AddDBDataType(DBType t, CString param) { return CoreViewOf(*this).AddDBDataType(t, param); }

int CStockKey::RemoveDBDataType(DBType t) { return CoreViewOf(*this).RemoveDBDataType(t); }

int CStockKey::IsDBDataTypeAdded(DBType t) const { return CoreViewOf(*this).IsDBDataTypeAdded(t); }

void CStockKey::ClearBuffer(long n) {
  // Goes through the companion's own ClearBuffer, so its minute-tick cache is dropped along with
  // its buffers.
  if (m_pOtherKey) m_pOtherKey->ClearBuffer(n);
  CoreViewOf(*this).ClearBuffer(n);
  ClearMinTickCache();
}

void CStockKey::UpdateData(long n) {
  if (m_pOtherKey) m_pOtherKey->UpdateData(n);
  CoreViewOf(*this).UpdateData(n);
}

// True means only that UpdateQuote was called, not that it brought new data; a key that is not
// passive is left untouched.
bool CStockKey::PassiveUpdate() {
  if (!m_bPassive) return false;
  UpdateQuote();
  return true;
}

int CStockKey::GetRelationID(CString& out) { return CoreViewOf(*this).GetRelationID(out); }
