// The key's registrations with the engine, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;

int CStockKey::GetTickIndexInBaseAttr(int tickId, int bAdd) const {
  if (!bAdd) return zustock::detail::TickSlotOf(m_baseAttr, tickId);
  return CoreOf(*this).View().GetTickIndexInBaseAttr(tickId, bAdd);
}

int CStockKey::AddTickID(int tickId) { return CoreOf(*this).View().AddTickID(tickId); }

int CStockKey::RemoveTickID(int tickId) { return CoreOf(*this).View().RemoveTickID(tickId); }

int CStockKey::IsTickIDAdded(int tickId) const {
  return zustock::detail::TickAddedOf(m_baseAttr, m_keyGuide, m_hSymbol, tickId);
}

int CStockKey::AddFixPage(int page, int allocDefault) { return CoreOf(*this).View().AddFixPage(page, allocDefault); }

int CStockKey::RemoveFixPage(int page) { return CoreOf(*this).View().RemoveFixPage(page); }

int CStockKey::AddHistDataType(FrequencyType f) { return CoreOf(*this).View().AddHistDataType(f); }

int CStockKey::RemoveHistDataType(FrequencyType f) { return CoreOf(*this).View().RemoveHistDataType(f); }

int CStockKey::IsHistDataTypeAdded(FreqType ft) const { return CoreOf(*this).View().IsHistDataTypeAdded(ft); }

int CStockKey::AddTADataType(TADataType t, FrequencyType f, const char* param, int* info) {
  return CoreOf(*this).View().AddTADataType(t, f, param, info);
}

int CStockKey::RemoveTADataType(TADataType t, FrequencyType f, const char* param) {
  return CoreOf(*this).View().RemoveTADataType(t, f, param);
}

int CStockKey::IsTADataTypeAdded(TADataType t, FreqType ft, const char* param) const {
  return CoreOf(*this).View().IsTADataTypeAdded(t, ft, param);
}

int CStockKey::AddDBDataType(DBType t, CString param) { return CoreOf(*this).View().AddDBDataType(t, param); }

int CStockKey::RemoveDBDataType(DBType t) { return CoreOf(*this).View().RemoveDBDataType(t); }

int CStockKey::IsDBDataTypeAdded(DBType t) const { return CoreOf(*this).View().IsDBDataTypeAdded(t); }

void CStockKey::ClearBuffer(long n) {
  if (m_pOtherKey) m_pOtherKey->ClearBuffer(n);
  CoreOf(*this).View().ClearBuffer(n);
  ClearMinTickCache();
}

void CStockKey::UpdateData(long n) {
  if (m_pOtherKey) m_pOtherKey->UpdateData(n);
  CoreOf(*this).View().UpdateData(n);
}

bool CStockKey::PassiveUpdate() {
  if (!m_bPassive) return false;
  UpdateQuote();
  return true;
}

int CStockKey::GetRelationID(CString& out) { return CoreOf(*this).View().GetRelationID(out); }
