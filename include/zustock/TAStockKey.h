#pragma once
// CTAStockKey: the minute series and instant indicator values of a stock
// key. It adds no data members and no virtual functions: every piece of
// state it uses is the key's (its members, and its own caches behind its
// parts), and the same thread rule holds (one thread at a time, no locks).
#include <vector>

#include "zustock/Export.h"
#include "zustock/Field.h"
#include "zustock/Frequency.h"
#include "zustock/MinTick.h"
#include "zustock/StockKey.h"
#include "zustock/TAData.h"
#include "zustock/platform/Collections.h"

class ZUSTOCK_API CTAStockKey : public CStockKey {
 public:
  // ---- minute bars merged by the engine -------------------------------------
  // Merges the minute series (tick id 51) into bars of minute frequency f
  // and keeps them for GetMinTickData. Leaves the kept bars as they were
  // when f is not a minute frequency, the series, trading sections or
  // dates are missing, or the engine keeps failing.
  void UpdateMinTickData(FrequencyType f);
  // A copy of the bars kept for f; empty when there are none.
  std::vector<ZUMinTick> GetMinTickData(FrequencyType f);

  // ---- minute bars built from a trade series ---------------------------------
  // The day's bars of minute frequency f from tick series tickId, built
  // incrementally into the key's bar cache (symbol types 6 and 9 resume
  // at the last bar unless full; the others always build whole). out
  // points into the cache and stays valid until the next call on the key.
  // The bar count; 0 (out untouched) when the series, sections or
  // frequency are missing.
  int GetNewMinTickData(int tickId, FrequencyType f, ZUMinTick*& out, bool full);
  // The bars of one trading section [start, end] (seconds of day; an end
  // past 86400 runs past midnight) from tick slot tickIndex, resuming at
  // *tickPos; next start/end (0, 0 for the last section) bound the ticks
  // that belong to this section. Writes at most the section's own number
  // of bars to out. *tickPos, *lastPrice and *volumeBase carry over to the
  // next section. Bars written; 0 when start and end are both 0.
  int GetMinTickData_1(int tickIndex, long barSec, long start, long end, long nextStart, long nextEnd,
                       ZUMinTick* out, int* tickPos, long* lastPrice, long* volumeBase);

  // ---- minute technical-analysis series ---------------------------------------
  // Per bar of f, running values of tick series tickId: sums of the tick
  // fields fieldIds[0..kind-1], or for value type 11 in/out volume sums and
  // for 12 in/out average volumes. *out receives a new array of kind
  // `kind` (TAData_1..TAData_4; the caller frees it with delete[] of that
  // type); the record count, 0 (nothing allocated) on failure: f not a
  // minute frequency, kind outside 1-4, tickId not listed (a listed one
  // is registered as a side effect), no series held, no trading sections,
  // or no bar filled.
  int GetNewTAMinTickData(int valueType, int tickId, int* fieldIds, int kind, FrequencyType f, TAData** out);
  // One trading section of those records into out from *tickPos (out has
  // room for the section's bars); records written, 0 for a slot that
  // holds no series.
  int GetTAMinTickData(int valueType, int kind, int tickId, int* fieldIds, int tickIndex, long barSec, long start,
                       long end, long nextStart, long nextEnd, TAData* out, int* tickPos);
  // Folds tick tickPos into values; 1, or 0 when a field has no value
  // (values already added stay).
  int CalcTAMinTickData(int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values);
  // values[0] += the side-2 volume, values[1] += the side-1 volume; 1.
  int CalcInOutMinTickData(int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values);
  // values[2..5]: side-2 and side-1 volume sums and tick counts;
  // values[0..1] their averages (NaN until a side has a tick); 1.
  int CalcAvgInOutMinTickData(int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values);
  // Writes record `index` of out (an array of kind `kind`): date and the
  // first kind values. time is not stored. Nothing for other kinds.
  void AddTAMinData(int kind, double* values, int index, long date, long time, TAData* out);

  // The local date YYYYMMDD of the quote time (field 3); 0 without one.
  long GetTradeDate();
  // Always 0.
  int GetTickID(int) { return 0; }

  // ---- instant indicator values -------------------------------------------------
  // Each fills the record (date = GetTradeDate()) and answers 1, or 0 with
  // the record as it was (GetInstant_Relation keeps the values stored
  // before a failing one). Values are the numbers of the fields' display
  // texts (volatilities as fractions, not percent), fields 147 and 148
  // over 10^4, the average trade and Relation's prices over 10^decimal
  // point, BidAsk's and OpenBidAsk's values the fields as they stand.
  int GetInstant_Delta(TAData_1& record);
  int GetInstant_Gamma(TAData_1& record);
  int GetInstant_Theta(TAData_1& record);
  int GetInstant_Vega(TAData_1& record);
  int GetInstant_Rho(TAData_1& record);
  int GetInstant_TheoryPrice(TAData_1& record);
  int GetInstant_Volatility(TAData_1& record);
  int GetInstant_VolatilityImply(TAData_1& record);
  int GetInstant_ProbVolatility(TAData_1& record);
  int GetInstant_ProbVolatilityImply(TAData_1& record);
  int GetInstant_OI(TAData_1& record);
  int GetInstant_OIPC(TAData_1& record);
  int GetInstant_RatioVol(TAData_1& record);
  int GetInstant_TimeValue(TAData_1& record);
  int GetInstant_BasDif(TAData_1& record);
  int GetInstant_InnerValue(TAData_1& record);
  int GetInstant_StockValue(TAData_1& record);
  int GetInstant_AvgTrade(TAData_1& record);
  int GetInstant_AvgBidAsk(TAData_2& record);
  // type 11: the two in/out totals; other types: each divided by its
  // number of trades (side 1 and side 2; a side without trades, as on
  // symbol types 2-4 which count none, divides by 0).
  int GetInstant_InOut(TAData_2& record, int type);
  // The first record's bid and ask (symbol type 2 with adjust: less the
  // values of series 36 and 37).
  int GetInstant_OpenBidAsk(TAData_2& record, bool adjust);
  int GetInstant_BidAsk(TAData_3& record);
  // Last, open, high and low in price units.
  int GetInstant_Relation(TAData_4& record);
  // Field 66 (basis difference) or 114 (intrinsic value); 0 for others.
  int GetInstant_TAData1(Field f, TAData_1& record);

  // Fields 66 and 114 as numbers of their texts; 1 with value set when
  // the field has one, else 0.
  int GetFieldDouble(Field f, double& value);
  // A and B = the in/out totals (fields 14, 15) for symbol types 1-4, with
  // nIn and nOut counting the side-1 and side-2 trades of series 1 for
  // symbol type 1. Other types leave all four as they are.
  void CalcRealInOutValue(long& A, long& B, int& nIn, int& nOut);
  // The tick series, record index and the two fields of the opening bid
  // and ask; index -1 (nothing else set) for other symbol types.
  void GetOpenBidAskTickInfo(int& tickId, int& index, int fields[2]);

 protected:
  // Bars per day of barSec seconds over the merged trading sections
  // (starts and ends in seconds of day, an end past 86400 crossing
  // midnight); sections receives their number.
  int GetTradeTimeSize(int& sections, long barSec, CUIntArray& starts, CUIntArray& ends);

 private:
  // Doubles the buffer's capacity keeping its records, or gives an empty
  // one a day's bars of ft. Leaves it as it was when that is impossible.
  void GrowthBuf(CStockKey::MinTick_K& buffer, FreqType ft) const;
  void GrowthBuf(CStockKey::MinTick_L2& buffer, FreqType ft) const;
};
