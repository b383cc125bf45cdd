// The calculator roads of the field layer: fields 272 and 273 from the
// margin engine, and the warrant and option field strings against the
// key's companion.
#include "calc/MarginFields.h"
#include "key/KeyFieldsView.h"

namespace zustock::detail {

long KeyFieldView::MarginOfOneContract(Field f) const { return zustock::detail::MarginOfOneContract(m_key, f); }

double KeyFieldView::CalculatorFieldString(bool warrant, Field f, const std::vector<double>& params, CString& text,
                                           int mode, bool keyData) const {
  CStockKey* underlying = m_key.GetRelatedStockKey();
  return warrant ? m_key.GetWarrantFieldString(f, underlying, params, text, mode, keyData)
                 : m_key.GetOptFieldString(f, underlying, params, text, mode, keyData);
}

}  // namespace zustock::detail
