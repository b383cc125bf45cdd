// Database blocks as the notification of code 8 refreshes them.
#include "zustock/StockKey.h"

// Asking for a block registers its type. Reading and parsing the block's
// document is not part of this library yet: the engine interface has no
// block read, so the block keeps what it holds.
void CStockKey::UpdateDBData(DBType t, CString param) {
  if (!m_hSymbol || t < 1 || t > 50) return;
  AddDBDataType(t, param);
}
