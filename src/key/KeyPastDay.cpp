// The key's past day, forwarded to the history operations.
#include "history/History.h"
#include "key/KeyParts.h"

namespace history = zustock::detail;
using history::HistoryOf;

// Requests, updates, reads and drops the data of one past day, kept in the key apart from its live
// data. Each operation builds a history view for the one call, and that view carries the past
// day's two data objects, frequency and date. Reads are const and take the same field and tick
// arguments as the live ones.
bool CStockKey::AddHistDailyDataRequest(FreqType freq, long date) {
  return history::AddHistDailyDataRequest(HistoryOf(*this, Parts()).View(), freq, date);
}

void CStockKey::ClearHistDailyData() { history::ClearHistDailyData(HistoryOf(*this, Parts()).View()); }

bool CStockKey::UpdateHistDailyData() { return history::UpdateHistDailyData(HistoryOf(*this, Parts()).View()); }

bool CStockKey::UpdateHistDailyTAData() { return history::UpdateHistDailyTAData(HistoryOf(*this, Parts()).View()); }

// Plain and Adv reads give the same value here, as one simply calls the other; the tick pair below
// does likewise.
long CStockKey::GetHistDailyField(Field f) const { return GetHistDailyFieldAdv(f); }

long CStockKey::GetHistDailyFieldAdv(Field f) const {
  return history::HistDailyFieldAdv(HistoryOf(*this, Parts()).View(), f);
}

long CStockKey::GetHistDailyFieldString(Field f, CString& text, int mode) const {
  return history::HistDailyFieldString(HistoryOf(*this, Parts()).View(), f, text, mode);
}

int CStockKey::GetHistDailyTickCurrentIndex(int tickId) const {
  return history::HistDailyTickCurrentIndex(HistoryOf(*this, Parts()).View(), tickId);
}

long CStockKey::GetHistDailyTickField(int tickId, int index, Field f) const {
  return history::HistDailyTickField(HistoryOf(*this, Parts()).View(), tickId, index, f);
}

long CStockKey::GetHistDailyTickFieldAdv(int tickId, int index, Field f) const {
  return GetHistDailyTickField(tickId, index, f);
}

long CStockKey::GetHistDailyTickFieldString(int tickId, int index, Field f, CString& text, int mode) const {
  return history::HistDailyTickFieldString(HistoryOf(*this, Parts()).View(), tickId, index, f, text, mode);
}

// Returns a reference, so what it names has to outlive the history view built here, which is gone
// on return.
const std::vector<std::pair<int, int>>& CStockKey::GetHistDailyTimeSection() const {
  return history::HistDailyTimeSection(HistoryOf(*this, Parts()).View());
}

bool CStockKey::IsAccrossHistDateData() const {
  return history::IsAccrossHistDateData(HistoryOf(*this, Parts()).View());
}

// Needs the key's parts still alive, so it has to run before DestroyParts.
void CStockKey::DeleteHistDaily() {
  // Built from the same four members the history view gets, so the deletion needs neither a host
  // nor a full view.
  history::PastDay past{m_pHistDailyData, m_pHistDailyTAData, m_nHistDailyFreq, m_nHistDailyDate};
  history::DeleteHistDaily(past);
  // Called by Release: the history cache, like the trade-time map, belongs
  // to the symbol.
  Parts().history = history::HistoryCache{};
}
