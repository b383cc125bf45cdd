// The key's extended attributes, forwarded to the core operations.
#include "attr/ExtAttrText.h"
#include "key/KeyCoreView.h"

using zustock::detail::CoreOf;

int CStockKey::ParseExtAttr(const char* text, const char* name, CString& value) {
  return zustock::detail::ParseExtAttrText(text, name, value);
}

int CStockKey::FillExtAttrCache() const { return CoreOf(*this).View().FillExtAttrCache(); }

int CStockKey::ReadExtendAttr(ExtendedAttr** out, int& count) { return CoreOf(*this).View().ReadExtendAttr(out, count); }

long CStockKey::GetExtendAttr(int id, CString& text) const { return CoreOf(*this).View().GetExtendAttr(id, text); }

int CStockKey::GetExtAttrField(int id, const char* name, CString& value) const {
  return CoreOf(*this).View().GetExtAttrField(id, name, value);
}

int CStockKey::GetExtAttrIntField(int id, const char* name, int& v) const {
  return CoreOf(*this).View().GetExtAttrIntField(id, name, v);
}

int CStockKey::GetExtAttrDblField(int id, const char* name, double& v) const {
  return CoreOf(*this).View().GetExtAttrDblField(id, name, v);
}
