// The key's fixed pages, forwarded to the core operations.
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;

int CStockKey::AllocateDefaultFixPage(int page) { return CoreViewOf(*this).AllocateDefaultFixPage(page); }

int CStockKey::UpdateFullFixPage(int page) { return CoreViewOf(*this).UpdateFullFixPage(page); }

int CStockKey::UpdateFixPage(int page, const CString& rows) { return CoreViewOf(*this).UpdateFixPage(page, rows); }

int CStockKey::UpdatePartialFixPage(int page, const CString& rows) {
  return CoreViewOf(*this).UpdatePartialFixPage(page, rows);
}

int CStockKey::ReadFixPageField(int page, int start, int count, unsigned char** out) const {
  return CoreViewOf(*this).ReadFixPageField(page, start, count, out);
}

int CStockKey::GetFixPageAttr(int page, FixPageAttr* out) const { return CoreViewOf(*this).GetFixPageAttr(page, out); }

int CStockKey::GetFixPageAttrCount() { return CoreViewOf(*this).GetFixPageAttrCount(); }

int CStockKey::IsFixPageUpdated(int page) const { return CoreViewOf(*this).IsFixPageUpdated(page); }
