// Instant indicator values: the current value of a series as one record
// stamped with the trade date, for the host to append to what it draws.
#include <cmath>
#include <cstdlib>

#include "ta/TAView.h"
#include "zustock/Codes.h"
#include "zustock/platform/Time.h"

namespace zustock::detail {
namespace {

// Tick series the derivative values wait for, and the book and first-quote
// series the bid/ask values read.
constexpr int kDerivativeTicks = 21;
constexpr int kBookTicks = 2;
constexpr int kTradeTicks = 1;
constexpr int kFirstQuoteTicks = 8;
// Series 36 and 37 hold the amounts that GetInstant_OpenBidAsk subtracts when it is asked to
// adjust.
constexpr int kAdjustTicks1 = 36;
constexpr int kAdjustTicks2 = 37;

// Divisor that turns the engine's integer prices into decimal ones: with 2 decimals it is 100, so
// 12345 becomes 123.45.
double Scale(const TAView& v) { return std::pow(10.0, v.attr.GetDecimalPt()); }

}  // namespace

// Packs the date of the last trade time into YYYYMMDD, so 5 March 2024 gives 20240305. Without a
// usable trade time it returns 0; the callers here store that 0 as the date and still report
// success.
long GetTradeDate(TAView& v) {
  const long t = v.host.GetField(FIELD_TRADE_TIME);
  if (t <= 0) return 0;
  const CTime time{time_t(t)};
  if (time.GetYear() < 0) return 0;
  return long(time.GetYear()) * 10000 + time.GetMonth() * 100 + time.GetDay();
}

// Reads the field as display text and parses it. With tickGated set, series 21 is refreshed first
// and must hold records. The record is written only after the read has succeeded, so a return of 0
// leaves it as it was. Text that atof cannot parse counts as 0, not as a missing value.
int InstantText(TAView& v, Field f, bool tickGated, double scale, TAData_1& record) {
  if (tickGated) {
    v.host.UpdateTick(kDerivativeTicks, 0, 0);
    if (v.host.GetTickCurrentIndex(kDerivativeTicks) == 0) return 0;
  }
  CString text;
  if (v.host.GetFieldString(f, text, 0) == NO_VALUE) return 0;
  record.m_dValue[0] = std::atof(text.GetString()) / scale;
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

int InstantTheoryPrice(TAView& v, TAData_1& record) {
  // Field 143 is a value of the quote: unlike the greeks it does not wait
  // for records of series 21, which is only refreshed.
  v.host.UpdateTick(kDerivativeTicks, 0, 0);
  if (v.host.GetTickCurrentIndex(kDerivativeTicks) == NO_VALUE) return 0;
  CString text;
  if (v.host.GetFieldString(FIELD_THEORY_PRICE, text, 0) < 0) return 0;
  record.m_dValue[0] = std::atof(text.GetString());
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// The divisor is fixed at 10000 whatever the symbol's decimals: 12500 gives 1.25. Only NO_VALUE is
// refused, so other negative values pass through.
int InstantScaled(TAView& v, Field f, TAData_1& record) {
  const long value = v.host.GetField(f);
  if (value == NO_VALUE) return 0;
  record.m_dValue[0] = double(value) / 10000.0;
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// Accepts just these two fields, both of which may be negative; for any other field, or when the
// text is missing, value is left untouched.
int GetFieldDouble(TAView& v, Field f, double& value) {
  if (f != FIELD_BASIS_DIFF && f != FIELD_INNER_VALUE) return 0;
  CString text;
  if (v.host.GetFieldString(f, text, 0) == NO_VALUE) return 0;
  value = std::atof(text.GetString());
  return 1;
}

int InstantFieldDouble(TAView& v, Field f, TAData_1& record) {
  double value = 0;
  if (!GetFieldDouble(v, f, value)) return 0;
  record.m_dValue[0] = value;
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

int GetInstant_StockValue(TAView& v, TAData_1& record) {
  // The sentinel set beforehand is what reveals a missing value, since the call's own result is
  // not looked at.
  double value = NO_VALUE_DOUBLE;
  v.host.GetStockValue(value);
  if (value == NO_VALUE_DOUBLE) return 0;
  record.m_dValue[0] = value;
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

int GetInstant_AvgTrade(TAView& v, TAData_1& record) {
  v.host.UpdateTick(kBookTicks, 0, 0);
  const int n = v.host.GetTickCurrentIndex(kBookTicks);
  if (n == 0) return 0;
  // The newest record is the last one held: with 3 records, index 2 is read.
  const long value = v.host.GetTickField(kBookTicks, n - 1, FIELD_ADV_119);
  if (value < 0) return 0;
  record.m_dValue[0] = double(value) / Scale(v);
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// Both sides must be readable before either is stored, so the record never pairs a new bid with an
// old ask.
int GetInstant_AvgBidAsk(TAView& v, TAData_2& record) {
  CString bid, ask;
  if (v.host.GetFieldString(FIELD_AVG_BID, bid, 0) < 0 || v.host.GetFieldString(FIELD_AVG_ASK, ask, 0) < 0) return 0;
  record.m_dValue[0] = std::atof(bid.GetString());
  record.m_dValue[1] = std::atof(ask.GetString());
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// Adds to nIn and nOut without clearing them, so the caller must pass them as zero. Trades are
// counted for securities only; symbol types not listed leave A and B as the caller set them.
void CalcRealInOutValue(TAView& v, long& A, long& B, int& nIn, int& nOut) {
  switch (v.attr.GetSymbolType()) {
    case SYMBOL_TYPE_SECURITY: {
      const int n = v.host.GetTickCurrentIndex(kTradeTicks);
      for (int i = 0; i < n; ++i) {
        // Records without a positive time are not counted as trades.
        if (v.host.GetTickField(kTradeTicks, i, FIELD_TICK_TIME) <= 0) continue;
        CString text;
        v.host.GetTickFieldString(kTradeTicks, i, FIELD_TICK_INOUT, text, 0);
        // Text that is not a number parses as 0 and so counts for neither side.
        const long side = std::strtol(text.GetString(), nullptr, 10);
        if (side == 1) ++nIn;
        if (side == 2) ++nOut;
      }
      A = v.host.GetField(FIELD_INOUT_TOTAL_1);
      B = v.host.GetField(FIELD_INOUT_TOTAL_2);
      break;
    }
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2: case SYMBOL_TYPE_FUND_FLOW_3: case SYMBOL_TYPE_FUND_FLOW_4:
      A = v.host.GetField(FIELD_INOUT_TOTAL_1);
      B = v.host.GetField(FIELD_INOUT_TOTAL_2);
      break;
    default:
      break;
  }
}

// Type 11 gives the two totals as they are; any other type gives the average per trade of each
// side, so a total of 6000 over 3 trades yields 2000.
int GetInstant_InOut(TAView& v, TAData_2& record, int type) {
  // Symbol types without in/out totals set neither: no value, not garbage.
  long a = NO_VALUE, b = NO_VALUE;
  int in = 0, out = 0;
  CalcRealInOutValue(v, a, b, in, out);
  if (a == NO_VALUE || b == NO_VALUE) return 0;
  if (type == 11) {
    record.m_dValue[0] = double(a);
    record.m_dValue[1] = double(b);
  } else {
    // An average over no trades of a side has no value (types 2-4 count none).
    if (in <= 0 || out <= 0) return 0;
    record.m_dValue[0] = double(a) / double(in);
    record.m_dValue[1] = double(b) / double(out);
  }
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// For symbol types not listed only index is set, to -1, and the caller takes that as having no
// value.
void GetOpenBidAskTickInfo(const TAView& v, int& tickId, int& index, int fields[2]) {
  switch (v.attr.GetSymbolType()) {
    case SYMBOL_TYPE_SECURITY: case SYMBOL_TYPE_FUND_FLOW_3: case SYMBOL_TYPE_FUND_FLOW_4:
      tickId = kFirstQuoteTicks;
      index = 0;
      fields[0] = FIELD_BID_DEPTH_TOTAL;
      fields[1] = FIELD_ASK_DEPTH_TOTAL;
      break;
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2: case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_EXCHANGE_OPTION:
      tickId = kBookTicks;
      index = 0;
      fields[0] = FIELD_40;
      fields[1] = FIELD_42;
      break;
    default:
      index = -1;
      break;
  }
}

int GetInstant_OpenBidAsk(TAView& v, TAData_2& record, bool adjust) {
  // Adjustment applies to this one symbol type; for others the request is dropped and the plain
  // values are returned.
  adjust = adjust && v.attr.GetSymbolType() == SYMBOL_TYPE_VALUE_AS_VOLUME_2;
  int tickId = 0, index = -1, fields[2] = {0, 0};
  GetOpenBidAskTickInfo(v, tickId, index, fields);
  if (tickId <= 0 || index < 0) return 0;
  v.host.UpdateTick(tickId, 0, 0);
  if (v.host.GetTickCurrentIndex(tickId) == 0) return 0;
  long values[2] = {v.host.GetTickField(tickId, index, Field(fields[0])),
                    v.host.GetTickField(tickId, index, Field(fields[1]))};
  if (adjust) {
    for (int k = 0; k < 2; ++k) {
      v.host.UpdateTick(kAdjustTicks1, 0, 0);
      v.host.UpdateTick(kAdjustTicks2, 0, 0);
      const long x36 = v.host.GetTickField(kAdjustTicks1, index, Field(fields[k]));
      const long x37 = v.host.GetTickField(kAdjustTicks2, index, Field(fields[k]));
      // Checked before subtracting, because arithmetic on NO_VALUE would turn it into an
      // ordinary-looking number. With 500 held, 120 in series 36 and nothing in series 37, the
      // result is 380.
      if (values[k] == NO_VALUE || (x36 == NO_VALUE && x37 == NO_VALUE)) return 0;
      // A missing one of the two adjustments subtracts nothing.
      values[k] -= (x37 == NO_VALUE ? 0 : x37) + (x36 == NO_VALUE ? 0 : x36);
    }
  }
  // This also refuses a value that the adjustments have pushed below zero.
  if (values[0] < 0 || values[1] < 0) return 0;
  record.m_dValue[0] = double(values[0]);
  record.m_dValue[1] = double(values[1]);
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

int GetInstant_BidAsk(TAView& v, TAData_3& record) {
  v.host.UpdateTick(kBookTicks, 0, 0);
  if (v.host.GetTickCurrentIndex(kBookTicks) < 1) return 0;
  const long bid = v.host.GetField(FIELD_40), ask = v.host.GetField(FIELD_42);
  // Symbol types without a case below keep 0 here, which passes the check and is stored as the
  // third value.
  long third = 0;
  switch (v.attr.GetSymbolType()) {
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2: third = v.host.GetField(FIELD_97); break;
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_OPTION_7: case SYMBOL_TYPE_EXCHANGE_OPTION:
    case SYMBOL_TYPE_OPTION_10: case SYMBOL_TYPE_FUTURES_18: third = v.host.GetField(FIELD_VOLUME); break;
    default: break;
  }
  if (bid < 0 || ask < 0 || third < 0) return 0;
  record.m_dValue[0] = double(bid);
  record.m_dValue[1] = double(ask);
  record.m_dValue[2] = double(third);
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

// Stores last, open, high and low in that order. The date is written last, so a call that stops
// early leaves the former date beside any new prices; the caller must go by the return value.
int GetInstant_Relation(TAView& v, TAData_4& record) {
  static constexpr Field kFields[4] = {FIELD_LAST_PRICE, FIELD_OPEN, FIELD_HIGH, FIELD_LOW};
  const double scale = Scale(v);
  for (int i = 0; i < 4; ++i) {
    const long value = v.host.GetField(kFields[i]);
    if (value < 0) return 0;  // the values stored before it stay
    record.m_dValue[i] = double(value) / scale;
  }
  record.m_nDate = int32_t(GetTradeDate(v));
  return 1;
}

}  // namespace zustock::detail
