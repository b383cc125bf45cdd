// The key's fixed pages, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;

int CStockKey::AllocateDefaultFixPage(int page) { return CoreOf(*this).View().AllocateDefaultFixPage(page); }

int CStockKey::UpdateFullFixPage(int page) { return CoreOf(*this).View().UpdateFullFixPage(page); }

int CStockKey::UpdateFixPage(int page, const CString& rows) { return CoreOf(*this).View().UpdateFixPage(page, rows); }

int CStockKey::UpdatePartialFixPage(int page, const CString& rows) {
  return CoreOf(*this).View().UpdatePartialFixPage(page, rows);
}

int CStockKey::ReadFixPageField(int page, int start, int count, unsigned char** out) const {
  return CoreOf(*this).View().ReadFixPageField(page, start, count, out);
}

int CStockKey::GetFixPageAttr(int page, FixPageAttr* out) const { return CoreOf(*this).View().GetFixPageAttr(page, out); }

int CStockKey::GetFixPageAttrCount() { return CoreOf(*this).View().GetFixPageAttrCount(); }

int CStockKey::IsFixPageUpdated(int page) const { return CoreOf(*this).View().IsFixPageUpdated(page); }
