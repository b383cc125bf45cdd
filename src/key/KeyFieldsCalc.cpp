// The calculator roads of the field layer: fields 272 and 273 from the
// margin engine, and the warrant and option field strings against the
// key's companion.
#include "calc/KeyCalculators.h"
#include "key/KeyFieldsView.h"

namespace zustock::detail {

long KeyFieldView::MarginOfOneContract(Field f) const { return zustock::detail::MarginOfOneContract(*this, f); }

double KeyFieldView::CalculatorFieldString(bool warrant, Field f, const std::vector<double>& params, CString& text,
                                           int mode, bool keyData) const {
  const FieldKey* underlying = GetRelatedStockKey();
  return warrant ? WarrantFieldString(*this, underlying, f, params, text, mode, keyData)
                 : OptFieldString(*this, underlying, f, params, text, mode);
}

}  // namespace zustock::detail
