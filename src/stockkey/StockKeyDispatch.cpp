// Notification dispatch: which update a notification starts on this key
// and its companion.
#include "zustock/StockKey.h"

int CStockKey::OnOtherKeyVQSDataNotify(UINT code, LONG lParam) {
  return m_pOtherKey ? m_pOtherKey->OnVQSDataNotify(code, lParam) : 0;
}

int CStockKey::OnVQSDataNotify(UINT code, LONG lParam) {
  if (m_bPassive) return 0;
  const int other = OnOtherKeyVQSDataNotify(code, lParam);
  int mine = CStockAttr::OnVQSDataNotify(code, lParam);
  if (m_bCloseMonthKey && other) mine = 1;

  int result = mine;
  switch (code) {
    case 3:
      if (mine) result = UpdateQuote();
      break;
    case 13:
    case 14:
      result = 1;
      break;
    default:
      break;
  }
  if (m_pOtherKey && !m_bCloseMonthKey) result = (result || other) ? 1 : 0;
  return result;
}
