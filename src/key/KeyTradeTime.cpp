// The key's frequencies, trading-time sections and trading-day dates,
// forwarded to the history operations.
#include "history/History.h"
#include "key/KeyParts.h"
#include "refdata/Frequencies.h"

namespace history = zustock::detail;
using history::HistoryOf;

// The two beta_From overloads convert in opposite directions, so the type of the argument alone
// selects the direction.
FreqType CStockKey::beta_From(FrequencyType f) { return history::EngineFrequency(f); }

FrequencyType CStockKey::beta_From(FreqType ft) { return history::HostFrequency(ft); }

int CStockKey::TransformToMin(FrequencyType f) { return history::MinutesPerBar(f); }

// The HistoryOf temporary lives to the end of the full expression, which covers the whole call.
// Its view must not be stored, since it would outlive the object it came from.
long CStockKey::GetTradeTime(int index) const { return history::TradeTimeOf(HistoryOf(*this, Parts()).View(), index); }

long CStockKey::GetTradeTime(FrequencyType f, long date, int index) const {
  return history::TradeTimeOn(HistoryOf(*this, Parts()).View(), f, date, index);
}

// The ranges are returned by value, so they stay usable after the temporary view is gone.
std::vector<std::pair<long, long>> CStockKey::GetTradeTimeRange(FrequencyType f, long date) const {
  return history::TradeTimeRange(HistoryOf(*this, Parts()).View(), f, date);
}

// The unnamed long between date and time is ignored here and in the next two methods; the result
// follows from frequency, date and time alone.
int CStockKey::FindTradeTimeIndex(FrequencyType f, long date, long, long time) const {
  return history::FindTradeTimeIndex(HistoryOf(*this, Parts()).View(), f, date, time);
}

long CStockKey::FindTradeTimeBegin(FrequencyType f, long date, long, long time) const {
  return history::FindTradeTimeBegin(HistoryOf(*this, Parts()).View(), f, date, time);
}

long CStockKey::TransferCrossDateSec(FrequencyType f, long date, long, long time) const {
  return history::TransferCrossDateSec(HistoryOf(*this, Parts()).View(), f, date, time);
}

// The three dates below take no argument beyond the key, so they depend on its state at the time
// of the call.
unsigned long CStockKey::GetTradingDate() const { return history::TradingDate(HistoryOf(*this, Parts()).View()); }

unsigned long CStockKey::GetStartDate() const { return history::StartDate(HistoryOf(*this, Parts()).View()); }

unsigned long CStockKey::GetEndDate() const { return history::EndDate(HistoryOf(*this, Parts()).View()); }

long CStockKey::GetSegDate(long seconds) const { return history::SegDate(HistoryOf(*this, Parts()).View(), seconds); }

// The caller provides the three arrays; only their addresses are passed on, and no length is
// checked here.
void CStockKey::GetSegDataParam(long* starts, long* ends, long* dates, int& count) const {
  history::SegDataParam(HistoryOf(*this, Parts()).View(), starts, ends, dates, count);
}
