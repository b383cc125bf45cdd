/*
 * Frees both past-day objects and nulls their pointers, so later accessors find no day and a
 * repeated call does nothing; engine registrations are left alone.
 */
#include "history/HistDaily.h"
#include "zustock/StockKey.h"

void CStockKey::DeleteHistDaily() {
  delete m_pHistDailyData;
  m_pHistDailyData = nullptr;
  delete m_pHistDailyTAData;
  m_pHistDailyTAData = nullptr;
}
