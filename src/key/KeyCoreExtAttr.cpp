// The key's extended attributes, forwarded to the core operations.
#include "attr/ExtAttrText.h"
#include "key/KeyCoreView.h"

using zustock::detail::CoreViewOf;

int CStockKey::ParseExtAttr(const char* text, const char* name, CString& value) {
  return zustock::detail::ParseExtAttrText(text, name, value);
}

int CStockKey::FillExtAttrCache() const { return CoreViewOf(*this).FillExtAttrCache(); }

int CStockKey::ReadExtendAttr(ExtendedAttr** out, int& count) { return CoreViewOf(*this).ReadExtendAttr(out, count); }

long CStockKey::GetExtendAttr(int id, CString& text) const { return CoreViewOf(*this).GetExtendAttr(id, text); }

int CStockKey::GetExtAttrField(int id, const char* name, CString& value) const {
  return CoreViewOf(*this).GetExtAttrField(id, name, value);
}

int CStockKey::GetExtAttrIntField(int id, const char* name, int& v) const {
  return CoreViewOf(*this).GetExtAttrIntField(id, name, v);
}

int CStockKey::GetExtAttrDblField(int id, const char* name, double& v) const {
  return CoreViewOf(*this).GetExtAttrDblField(id, name, v);
}
