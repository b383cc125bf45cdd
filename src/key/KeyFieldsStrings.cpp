// The key's double, server, tick and derived display strings, forwarded to
// the field operations over the key's view.
#include "key/KeyFieldsView.h"

using zustock::detail::FieldKey;
using zustock::detail::FieldViewOf;

// Turns the key's double, server, tick and derived values into display text through its kept field
// view, with the text handed back through a CString reference or as the return value. Operations
// that depend on nothing in the key are called on the FieldKey class without a view.
double CStockKey::GetDoubleFieldString(Field f, CString& text) const {
  return FieldViewOf(*this).GetDoubleFieldString(f, text);
}

double CStockKey::GetServerStockInfoString(Field f, CString& text) const {
  return FieldViewOf(*this).GetServerStockInfoString(f, text);
}

int CStockKey::GetStockValue(double& value) { return FieldViewOf(*this).GetStockValue(value); }

// Decided from the symbol type passed in, not from the key's own type.
int CStockKey::IsShowStockValueFieldAsVol(int symbolType) { return FieldKey::IsShowStockValueFieldAsVol(symbolType); }

// Formats the value given and reads nothing from the key, so the same value gives the same text on
// any key.
long CStockKey::GetMarketValueString(double value, CString& text) const {
  return FieldKey::GetMarketValueString(value, text);
}

long CStockKey::GetCurrencyPriceString(Field first, Field second, CString& text) const {
  return FieldViewOf(*this).GetCurrencyPriceString(first, second, text);
}

CString CStockKey::GetEMGStockTitleUnit() { return FieldViewOf(*this).GetEMGStockTitleUnit(); }

void CStockKey::GetBAAvgString(long value, CString& text) { FieldViewOf(*this).GetBAAvgString(value, text); }

void CStockKey::GetBaseDifString(long value, CString& text) const { FieldViewOf(*this).GetBaseDifString(value, text); }

CString CStockKey::FormatBaseDifString(long value) { return FieldViewOf(*this).FormatBaseDifString(value); }

// The view reads its tick values back through this key's GetTickField, so companion handling there
// applies to the text too.
long CStockKey::GetTickFieldString(int tickID, int index, Field f, CString& text, int mode) const {
  return FieldViewOf(*this).GetTickFieldString(tickID, index, f, text, mode);
}

double CStockKey::GetDoubleTickFieldString(int tickID, int index, Field f, CString& text, int mode) const {
  return FieldViewOf(*this).GetDoubleTickFieldString(tickID, index, f, text, mode);
}
