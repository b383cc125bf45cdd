// The key's info-table slots, forwarded to the info service's slot users.
#include "info/InfoDataSlots.h"
#include "zustock/StockKey.h"

int CStockKey::AddInfoData(InfoType type) { return zustock::detail::AddInfoTable(type); }

void CStockKey::SetInfoData(InfoType type) { zustock::detail::FillInfoTable(type); }

void CStockKey::RemoveInfoData(InfoType type) { zustock::detail::RemoveInfoTable(type); }

void CStockKey::FreeInfoData() { zustock::detail::FreeInfoTables(); }
