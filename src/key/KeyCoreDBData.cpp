// The key's database blocks, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;

ZUDBData* CStockKey::GetDBDataPtr(DBType t, int add, CString param) {
  return CoreOf(*this).View().GetDBDataPtr(t, add, param);
}

void CStockKey::UpdateDBData(DBType t, CString param) { CoreOf(*this).View().UpdateDBData(t, param); }

int CStockKey::GetDBBlockData(DBType t, CString& out, CString param) {
  return CoreOf(*this).View().GetDBBlockData(t, out, param);
}

long CStockKey::GetDBDataDate(DBType t, CString param) { return CoreOf(*this).View().GetDBDataDate(t, param); }

int CStockKey::GetDBItemCount(DBType t, CString param) { return CoreOf(*this).View().GetDBItemCount(t, param); }

long CStockKey::GetDBItemDateAt(DBType t, int row, CString param) {
  return CoreOf(*this).View().GetDBItemDateAt(t, row, param);
}

CStringArray* CStockKey::GetDBItemStringArrayAt(DBType t, int row, CString param) {
  return CoreOf(*this).View().GetDBItemStringArrayAt(t, row, param);
}

void CStockKey::ReleaseDBData(DBType t, CString param) { CoreOf(*this).View().ReleaseDBData(t, param); }
