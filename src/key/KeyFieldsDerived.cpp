// The key's series derived from its companion, forwarded to the field
// operations over the key's view.
#include "key/KeyFieldsView.h"

using zustock::detail::KeyFieldView;
using zustock::detail::UnderlyingView;

long CStockKey::GetInnerValueByPreClose() { return KeyFieldView(*this).GetInnerValueByPreClose(); }

long CStockKey::GetInnerValueCurrentIndex() { return KeyFieldView(*this).GetInnerValueCurrentIndex(); }

long CStockKey::GetInnerValueCurrentPrice() { return KeyFieldView(*this).GetInnerValueCurrentPrice(); }

long CStockKey::GetInnerValueFieldString(Field f, CString& text, int call, int strike, CStockKey* underlying) const {
  return KeyFieldView(*this).GetInnerValueFieldString(f, text, call, strike, UnderlyingView(underlying).get());
}

void CStockKey::GetInnerValueString(long value, CString& text) { KeyFieldView(*this).GetInnerValueString(value, text); }

long CStockKey::GetInnerValueTickField(int index, Field f) { return KeyFieldView(*this).GetInnerValueTickField(index, f); }

long CStockKey::GetInnerValueTickFieldString(int index, Field f, CString& text, int, int) {
  return KeyFieldView(*this).GetInnerValueTickFieldString(index, f, text);
}

long CStockKey::GetTimeValueFieldString(Field f, CString& text, CStockKey* underlying) const {
  return KeyFieldView(*this).GetTimeValueFieldString(f, text, UnderlyingView(underlying).get());
}

long CStockKey::GetTimeValueSPOTCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetTimeValueSPOTTickField(int index, Field f) {
  return KeyFieldView(*this).GetTimeValueSPOTTickField(index, f);
}

long CStockKey::GetFundFlowCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetFundFlowTickField(int index) { return KeyFieldView(*this).GetFundFlowTickField(index); }

long CStockKey::GetRatioVolCurrentIndex() { return KeyFieldView(*this).GetRatioVolCurrentIndex(); }

long CStockKey::GetRatioVolCurrentValue() { return KeyFieldView(*this).GetRatioVolCurrentValue(); }

long CStockKey::GetRatioVolTickField(int index, int field) {
  return KeyFieldView(*this).GetRatioVolTickField(index, field);
}
