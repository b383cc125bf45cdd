#pragma once
// The key's private history operations, reached by the tests and the
// benchmarks (never by the library or the program).
#include <utility>
#include <vector>

#include "key/KeyParts.h"
#include "key/KeyTA.h"  // the TA view's cache
#include "zustock/StockKey.h"

struct CStockKeyTestAccess {
  static std::vector<std::pair<long, long>> Ranges(const CStockKey& k, FrequencyType f, long date) {
    return k.GetTradeTimeRange(f, date);
  }
  static int Index(const CStockKey& k, FrequencyType f, long date, long time) {
    return k.FindTradeTimeIndex(f, date, 0, time);
  }
  static long Begin(const CStockKey& k, FrequencyType f, long date, long time) {
    return k.FindTradeTimeBegin(f, date, 0, time);
  }
  static long Cross(const CStockKey& k, FrequencyType f, long date, long time) {
    return k.TransferCrossDateSec(f, date, 0, time);
  }
  static std::pair<ZUHistData*, int> Merge(CStockKey& k, FrequencyType f, ZUHistData* data, int count, int n,
                                           int maxCount, bool fromEnd) {
    return k.MergeNMinKData(f, data, count, n, maxCount, 0, 0, 0, fromEnd, false);
  }
  static FreqType BaseFreq(CStockKey& k, int n) { return k.GetFreqTypeForBuildNMinKData(n); }
  static int Factor(const CStockKey& k, int n) { return k.GetAmplificationForBuildNMinKData(n); }
  static ZUHistData* DayBars(CStockKey& k, FreqType ft, long date, int& count) {
    return k.GetDesignateDateHistKData(ft, date, count);
  }
  static int MinTicks(CStockKey& k, int slot, long barSec, long start, long end, long nextStart, long nextEnd,
                      ZUMinTick* out, int* tickPos, long* lastPrice) {
    return k.GetMinTickData(slot, barSec, start, end, nextStart, nextEnd, out, tickPos, lastPrice);
  }
  // True while the local bars' quote values are kept with the header bytes
  // they were read from.
  static bool QuoteValuesHeld(const CStockKey& k) {
    const auto& view = k.Parts().taView;
    return view && view->ta.quote.m_bHeld != 0;
  }
};
