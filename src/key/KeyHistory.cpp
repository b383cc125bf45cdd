// The key's history requests, N-minute merge and minute bars from ticks,
// forwarded to the history operations.
#include <climits>

#include "history/History.h"
#include "history/HistoryInternal.h"
#include "key/KeyParts.h"

namespace history = zustock::detail;
using history::HistoryOf;

namespace {

// Answers requests for history rows, ticks, bars, TA data and merged minute bars by building a
// short-lived history view for each call and passing it to the history operations. FrequencyType
// overloads mostly convert with beta_From and join the FreqType ones, and tick requests join them
// too, under this frequency. The view refers to the key's members and to the history cache in its
// parts, so results cached by one call are there for the next. The bar conversions and
// minute-count lookups need no view.
constexpr FreqType kTickFreq = FreqType(1);

}  // namespace

int CStockKey::GetNewServerHistData(FreqType ft, int first, int end, ZUHistData** out) {
  // The HistoryOf temporary lives to the end of this full expression, which keeps View() valid for
  // the call; a reference to it stored in a variable would dangle on the next line.
  return history::ServerHistData(HistoryOf(*this, Parts()).View(), ft, first, end, out);
}

// Here count comes before index, while GetNewServerKData takes index before requested. Both orders
// compile, as int and long convert silently: a count of 50 at index 0 is passed as 50, 0 here and
// as 0, 50 there.
int CStockKey::GetNewServerHistData(FreqType ft, long date, long time, int count, long index, ZUHistData** out,
                                    bool before, bool include) {
  return history::ServerHistData(HistoryOf(*this, Parts()).View(), ft, date, time, count, index, out, before,
                                 include);
}

int CStockKey::GetNewHistData(FrequencyType f, int first, int end, ZUHistData** out) {
  return GetNewServerHistData(beta_From(f), first, end, out);
}

int CStockKey::GetNewHistData(FrequencyType f, long date, long time, int count, long index, ZUHistData** out,
                              bool before, bool include) {
  return GetNewServerHistData(beta_From(f), date, time, count, index, out, before, include);
}

// Unlike its neighbours, this overload passes the FrequencyType on unconverted, because
// PeriodHistData takes that type.
int CStockKey::GetNewHistData(FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3, long e4,
                              ZUHistData** out) {
  return history::PeriodHistData(HistoryOf(*this, Parts()).View(), f, b1, b2, b3, b4, e1, e2, e3, e4, out);
}

int CStockKey::GetNewTickData(int first, int end, ZUHistTick** out) {
  // The cast changes only the pointer's type, not the records: with the tick frequency the caller
  // reads the buffer as ZUHistTick, so kTickFreq and this cast must stay together.
  return GetNewServerHistData(kTickFreq, first, end, reinterpret_cast<ZUHistData**>(out));
}

int CStockKey::GetNewTickData(long date, long time, int count, long index, ZUHistTick** out, bool before,
                              bool include) {
  return GetNewServerHistData(kTickFreq, date, time, count, index, reinterpret_cast<ZUHistData**>(out), before,
                              include);
}

ZUHistData* CStockKey::fnToKData(FreqType ft, ZUHistData* data, int n, int& count) {
  return history::ToKData(ft, data, n, count);
}

// Gives the bars back as the return value and their number through count, where
// GetNewServerHistData hands its rows out through a pointer argument.
ZUHistData* CStockKey::GetNewServerKData(FreqType ft, int first, int end, int& count) {
  return history::ServerKData(HistoryOf(*this, Parts()).View(), ft, first, end, count);
}

ZUHistData* CStockKey::GetNewServerKData(FreqType ft, long date, long time, long index, int requested, bool before,
                                         bool include, int& count) {
  return history::ServerKData(HistoryOf(*this, Parts()).View(), ft, date, time, index, requested, before, include,
                              count);
}

ZUHistData* CStockKey::GetNewKData(FrequencyType f, int first, int end, int& count) {
  return GetNewServerKData(beta_From(f), first, end, count);
}

ZUHistData* CStockKey::GetNewKData(FrequencyType f, long date, long time, long index, int requested, bool before,
                                   bool include, int& count) {
  return GetNewServerKData(beta_From(f), date, time, index, requested, before, include, count);
}

int CStockKey::GetDesignateDateHistKDataSize(FreqType ft, long date) const {
  return history::DesignateDateHistKDataSize(HistoryOf(*this, Parts()).View(), ft, date);
}

ZUHistData* CStockKey::GetDesignateDateHistKData(FreqType ft, long date, int& count) {
  return history::DesignateDateHistKData(HistoryOf(*this, Parts()).View(), ft, date, count);
}

// Both pointers are taken by reference, so the conversion can replace the caller's own pointers;
// use them only as they stand after the call.
int CStockKey::ConvertToZUHistData(ZUHistTick*& ticks, ZUHistData*& bars, int n) {
  return history::ConvertToZUHistData(ticks, bars, n);
}

long CStockKey::GetPeriodDataSize(FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3,
                                  long e4) const {
  return history::PeriodDataSize(HistoryOf(*this, Parts()).View(), f, b1, b2, b3, b4, e1, e2, e3, e4);
}

long CStockKey::GetHistDataCount(FrequencyType f) const {
  return history::HistDataCount(HistoryOf(*this, Parts()).View(), f);
}

// Const here does not mean free of side effects: the view's host casts const away, so a history
// query may register a frequency on the key.
int CStockKey::GetHistDataDate(FrequencyType f, long a, long b, int c, long d, HistInfo* info, int before) const {
  return history::HistDataDate(HistoryOf(*this, Parts()).View(), f, a, b, c, d, info, before);
}

long CStockKey::GetHistAckDate(FrequencyType f) const {
  return history::HistAckDate(HistoryOf(*this, Parts()).View(), f);
}

long CStockKey::GetDBLotSize(FrequencyType f) const { return history::DBLotSize(HistoryOf(*this, Parts()).View(), f); }

int CStockKey::GetNewTAData(TADataType t, FrequencyType f, const char* param, long date, int count, TAData** out,
                            int* kind, int before) {
  return history::NewTAData(HistoryOf(*this, Parts()).View(), t, f, param, date, count, out, kind, before);
}

// Answers true whatever the frequency, so a caller cannot use it to tell frequencies apart.
bool CStockKey::IsServerSupport(FrequencyType) const { return true; }

int CStockKey::IsAdjustDataAvailable() {
  return history::IsAdjustDataAvailable(HistoryOf(*this, Parts()).View());
}

// The three unnamed longs and the last bool are ignored; only f, data, count, n, maxCount and
// fromEnd shape the merge. The data pointer is passed by reference and may differ afterwards.
std::pair<ZUHistData*, int> CStockKey::MergeNMinKData(FrequencyType f, ZUHistData*& data, int count, int n,
                                                      int maxCount, long, long, long, bool fromEnd, bool) {
  return history::MergeNMinKData(HistoryOf(*this, Parts()).View(), f, data, count, n, maxCount, fromEnd);
}

// Pairs with GetAmplificationForBuildNMinKData: ask both with the same n, as one gives the base
// frequency to build from and the other its multiplier.
FreqType CStockKey::GetFreqTypeForBuildNMinKData(int n) { return FreqType(history::BaseFreqForMinutes(n)); }

int CStockKey::GetAmplificationForBuildNMinKData(int n) const { return history::AmplificationForMinutes(n); }

int CStockKey::GetMinTickData(int slot, long barSec, long start, long end, long nextStart, long nextEnd,
                              ZUMinTick* out, int* tickPos, long* lastPrice) {
  return history::MinTickData(HistoryOf(*this, Parts()).View(), slot, barSec, start, end, nextStart, nextEnd, out,
                              tickPos, lastPrice);
}
