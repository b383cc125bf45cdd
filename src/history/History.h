#pragma once
// The history operations over a view of a key (history/HistoryView.h): the
// key's face (src/key) forwards its history members here. Each function
// answers as the CStockKey member of the same name does; only what differs
// is said.
#include <utility>
#include <vector>

#include "history/HistoryView.h"
#include "refdata/Frequencies.h"
#include "zustock/HistData.h"
#include "zustock/MinTick.h"

namespace zustock::detail {

// Trading-time sections: GetTradeTime(index), GetTradeTime(f, date, index),
// GetTradeTimeRange and the lookups in it.
long TradeTimeOf(const HistoryView& v, int index);
long TradeTimeOn(HistoryView& v, FrequencyType f, long date, int index);
std::vector<std::pair<long, long>> TradeTimeRange(HistoryView& v, FrequencyType f, long date);
int FindTradeTimeIndex(HistoryView& v, FrequencyType f, long date, long time);
long FindTradeTimeBegin(HistoryView& v, FrequencyType f, long date, long time);
long TransferCrossDateSec(HistoryView& v, FrequencyType f, long date, long time);

// Dates of the trading day and its segments.
unsigned long TradingDate(const HistoryView& v);
unsigned long StartDate(const HistoryView& v);
unsigned long EndDate(const HistoryView& v);
long SegDate(const HistoryView& v, long seconds);
void SegDataParam(const HistoryView& v, long* starts, long* ends, long* dates, int& count);

// Fetches (GetNewServerHistData, GetNewServerKData, ...). PeriodHistData is
// GetNewHistData by two points.
int ServerHistData(HistoryView& v, FreqType ft, int first, int end, ZUHistData** out);
int ServerHistData(HistoryView& v, FreqType ft, long date, long time, int count, long index, ZUHistData** out,
                   bool before, bool include);
int PeriodHistData(HistoryView& v, FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3,
                   long e4, ZUHistData** out);
ZUHistData* ToKData(FreqType ft, ZUHistData* data, int n, int& count);
ZUHistData* ServerKData(HistoryView& v, FreqType ft, int first, int end, int& count);
ZUHistData* ServerKData(HistoryView& v, FreqType ft, long date, long time, long index, int requested, bool before,
                        bool include, int& count);
ZUHistData* DesignateDateHistKData(HistoryView& v, FreqType ft, long date, int& count);
int DesignateDateHistKDataSize(HistoryView& v, FreqType ft, long date);
int ConvertToZUHistData(ZUHistTick*& ticks, ZUHistData*& bars, int n);
long PeriodDataSize(const HistoryView& v, FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2,
                    long e3, long e4);
long HistDataCount(HistoryView& v, FrequencyType f);
int HistDataDate(const HistoryView& v, FrequencyType f, long a, long b, int c, long d, HistInfo* info, int before);
long HistAckDate(HistoryView& v, FrequencyType f);
long DBLotSize(const HistoryView& v, FrequencyType f);
int NewTAData(HistoryView& v, TADataType t, FrequencyType f, const char* param, long date, int count, TAData** out,
              int* kind, int before);
// Over the view's symbol-type rows.
int IsAdjustDataAvailable(const HistoryView& v);

// The N-minute merge along the view's traded sections of f, and the bars of
// one trading section built from a tick slot.
std::pair<ZUHistData*, int> MergeNMinKData(HistoryView& v, FrequencyType f, const ZUHistData* data, int count, int n,
                                           int maxCount, bool fromEnd);
int MinTickData(const HistoryView& v, int slot, long barSec, long start, long end, long nextStart, long nextEnd,
                ZUMinTick* out, int* tickPos, long* lastPrice);

// The past day.
bool AddHistDailyDataRequest(HistoryView& v, FreqType freq, long date);
void ClearHistDailyData(HistoryView& v);
bool UpdateHistDailyData(HistoryView& v);
bool UpdateHistDailyTAData(HistoryView& v);
long HistDailyFieldAdv(const HistoryView& v, Field f);
long HistDailyFieldString(const HistoryView& v, Field f, CString& text, int mode);
int HistDailyTickCurrentIndex(const HistoryView& v, int tickId);
long HistDailyTickField(const HistoryView& v, int tickId, int index, Field f);
long HistDailyTickFieldString(const HistoryView& v, int tickId, int index, Field f, CString& text, int mode);
const std::vector<std::pair<int, int>>& HistDailyTimeSection(const HistoryView& v);
bool IsAccrossHistDateData(const HistoryView& v);
// Frees the day and TA objects.
void DeleteHistDaily(PastDay& past);

}  // namespace zustock::detail
