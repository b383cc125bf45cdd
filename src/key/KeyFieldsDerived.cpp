// The key's series derived from its companion, forwarded to the field
// operations over the key's view.
#include "key/KeyFieldsView.h"

using zustock::detail::FieldViewOf;
using zustock::detail::UnderlyingView;

// Serves the inner value, time value, fund flow and volume ratio series by passing each read to
// the key's kept field view. Several series share one current index, so their methods call each
// other instead of the view. Where a caller supplies an underlying key, that key's own field view
// is passed along.
long CStockKey::GetInnerValueByPreClose() { return FieldViewOf(*this).GetInnerValueByPreClose(); }

long CStockKey::GetInnerValueCurrentIndex() { return FieldViewOf(*this).GetInnerValueCurrentIndex(); }

long CStockKey::GetInnerValueCurrentPrice() { return FieldViewOf(*this).GetInnerValueCurrentPrice(); }

long CStockKey::GetInnerValueFieldString(Field f, CString& text, int call, int strike, CStockKey* underlying) const {
  // The UnderlyingView temporary lives until the call ends, so the pointer from get() is valid
  // throughout it; a null underlying arrives as a null view.
  return FieldViewOf(*this).GetInnerValueFieldString(f, text, call, strike, UnderlyingView(underlying).get());
}

void CStockKey::GetInnerValueString(long value, CString& text) { FieldViewOf(*this).GetInnerValueString(value, text); }

long CStockKey::GetInnerValueTickField(int index, Field f) { return FieldViewOf(*this).GetInnerValueTickField(index, f); }

// The two unnamed ints are accepted but have no effect on the text.
long CStockKey::GetInnerValueTickFieldString(int index, Field f, CString& text, int, int) {
  return FieldViewOf(*this).GetInnerValueTickFieldString(index, f, text);
}

long CStockKey::GetTimeValueFieldString(Field f, CString& text, CStockKey* underlying) const {
  return FieldViewOf(*this).GetTimeValueFieldString(f, text, UnderlyingView(underlying).get());
}

// Shares the inner value's index, so a change to GetInnerValueCurrentIndex moves this series and
// the fund flow as well.
long CStockKey::GetTimeValueSPOTCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetTimeValueSPOTTickField(int index, Field f) {
  return FieldViewOf(*this).GetTimeValueSPOTTickField(index, f);
}

long CStockKey::GetFundFlowCurrentIndex() { return GetInnerValueCurrentIndex(); }

long CStockKey::GetFundFlowTickField(int index) { return FieldViewOf(*this).GetFundFlowTickField(index); }

long CStockKey::GetRatioVolCurrentIndex() { return FieldViewOf(*this).GetRatioVolCurrentIndex(); }

long CStockKey::GetRatioVolCurrentValue() { return FieldViewOf(*this).GetRatioVolCurrentValue(); }

long CStockKey::GetRatioVolTickField(int index, int field) {
  return FieldViewOf(*this).GetRatioVolTickField(index, field);
}
