// The key's database blocks, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;

ZUDBData* CStockKey::GetDBDataPtr(DBType t, int add, CString param) {
  return CoreViewOf(*this).GetDBDataPtr(t, add, param);
}

void CStockKey::UpdateDBData(DBType t, CString param) { CoreViewOf(*this).UpdateDBData(t, param); }

int CStockKey::GetDBBlockData(DBType t, CString& out, CString param) {
  return CoreViewOf(*this).GetDBBlockData(t, out, param);
}

long CStockKey::GetDBDataDate(DBType t, CString param) { return CoreViewOf(*this).GetDBDataDate(t, param); }

int CStockKey::GetDBItemCount(DBType t, CString param) { return CoreViewOf(*this).GetDBItemCount(t, param); }

long CStockKey::GetDBItemDateAt(DBType t, int row, CString param) {
  return CoreViewOf(*this).GetDBItemDateAt(t, row, param);
}

CStringArray* CStockKey::GetDBItemStringArrayAt(DBType t, int row, CString param) {
  return CoreViewOf(*this).GetDBItemStringArrayAt(t, row, param);
}

void CStockKey::ReleaseDBData(DBType t, CString param) { CoreViewOf(*this).ReleaseDBData(t, param); }
