// The key's warrant and option field strings, forwarded to the
// calculators over the key's view and its underlying's.
#include "calc/KeyCalculators.h"
#include "fields/FieldStringsInternal.h"
#include "key/KeyFieldsView.h"

namespace calc = zustock::detail;
using zustock::detail::FieldViewOf;
using zustock::detail::UnderlyingView;

int CStockKey::IsMultiWarrant() const { return calc::IsMultiWarrant(FieldViewOf(*this)) ? 1 : 0; }

double CStockKey::GetWarrantFieldString(Field f, CStockKey* U, const std::vector<double>& params, CString& text,
                                        int mode, bool keyData) const {
  return calc::WarrantFieldString(FieldViewOf(*this), UnderlyingView(U).get(), f, params, text, mode, keyData);
}

double CStockKey::GetOptFieldString(Field f, CStockKey* U, const std::vector<double>& params, CString& text, int mode,
                                    bool) const {
  return calc::OptFieldString(FieldViewOf(*this), UnderlyingView(U).get(), f, params, text, mode);
}

long CStockKey::GetOptInnerValueFieldString(Field f, bool call, CStockKey* U, CString& text, long strike,
                                            bool fromAttr) {
  return calc::OptInnerValueFieldString(FieldViewOf(*this), f, call, UnderlyingView(U).get(), text, strike, fromAttr);
}

long CStockKey::GetOptTimeValueFieldString(CString& text, long intrinsic, int decimals) {
  return calc::OptTimeValueFieldString(FieldViewOf(*this), text, intrinsic, decimals);
}

long CStockKey::GetOPTVolatilityString(long value, CString& text, int which, int mode) {
  return calc::OptVolatilityString(*this, value, text, which, mode);
}

void CStockKey::GetTheoryPriceString(long value, CString& text, int mode) {
  calc::TheoryPriceString(*this, value, text, mode);
}
