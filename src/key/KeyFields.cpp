// The key's field reads, field checks and display strings, forwarded to the
// field operations over the key's view.
#include "key/KeyFieldsView.h"

using zustock::detail::FieldKey;
using zustock::detail::FieldViewOf;

long CStockKey::GetField(Field f) const { return FieldViewOf(*this).GetField(f); }

long CStockKey::GetFieldAdv(Field f) const { return FieldViewOf(*this).GetFieldAdv(f); }

int CStockKey::GetFieldAdv_Check(Field f) const { return FieldKey::GetFieldAdv_Check(f); }

int CStockKey::CheckValidField(Field f) const { return FieldViewOf(*this).CheckValidField(f); }

bool CStockKey::IsSymbolSupportField(Field f) const { return FieldViewOf(*this).IsSymbolSupportField(f); }

int CStockKey::CheckTFXBestBidAsk(Field f, long& v) const { return FieldViewOf(*this).CheckTFXBestBidAsk(f, v); }

int CStockKey::fnCanFindOtherSockkeyKey(Field f) const { return FieldKey::fnCanFindOtherSockkeyKey(f); }

long CStockKey::GetFieldString(Field f, CString& text, int mode) const {
  return FieldViewOf(*this).GetFieldString(f, text, mode);
}

// Filled when the library is loaded; every key constructor fills it again.
std::map<Field, int> CStockKey::m_extendDataStringLen = [] {
  std::map<Field, int> widths;
  zustock::detail::AddExtendTextWidths(widths);
  return widths;
}();

void CStockKey::InitExtendDataStringLenMap() { zustock::detail::AddExtendTextWidths(m_extendDataStringLen); }
