// Instant indicator values: the current value of a series as one record
// stamped with the trade date, for the host to append to what it draws.
#include <cmath>
#include <cstdlib>

#include "zustock/Codes.h"
#include "zustock/TAStockKey.h"
#include "zustock/platform/Time.h"

namespace {

// Tick series the derivative values wait for, and the book and first-quote
// series the bid/ask values read.
constexpr int kDerivativeTicks = 21;
constexpr int kBookTicks = 2;
constexpr int kTradeTicks = 1;
constexpr int kFirstQuoteTicks = 8;
constexpr int kAdjustTicks1 = 36;
constexpr int kAdjustTicks2 = 37;

double Scale(const CStockKey& key) { return std::pow(10.0, key.GetDecimalPt()); }

}  // namespace

long CTAStockKey::GetTradeDate() {
  const long t = GetField(FIELD_TRADE_TIME);
  if (t <= 0) return 0;
  const CTime time{time_t(t)};
  if (time.GetYear() < 0) return 0;
  return long(time.GetYear()) * 10000 + time.GetMonth() * 100 + time.GetDay();
}

int CTAStockKey::InstantText(Field f, bool tickGated, double scale, TAData_1& record) {
  if (tickGated) {
    UpdateTick(kDerivativeTicks, 0, 0);
    if (GetTickCurrentIndex(kDerivativeTicks) == 0) return 0;
  }
  CString text;
  if (GetFieldString(f, text, 0) == NO_VALUE) return 0;
  record.m_dValue[0] = std::atof(text.GetString()) / scale;
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_Delta(TAData_1& record) { return InstantText(FIELD_DELTA, true, 1, record); }
int CTAStockKey::GetInstant_Gamma(TAData_1& record) { return InstantText(FIELD_GAMMA, true, 1, record); }
int CTAStockKey::GetInstant_Theta(TAData_1& record) { return InstantText(FIELD_THETA, true, 1, record); }
int CTAStockKey::GetInstant_Vega(TAData_1& record) { return InstantText(FIELD_VEGA, true, 1, record); }
int CTAStockKey::GetInstant_Rho(TAData_1& record) { return InstantText(FIELD_RHO, true, 1, record); }
// Volatilities are shown in percent.
int CTAStockKey::GetInstant_Volatility(TAData_1& record) { return InstantText(FIELD_VOLATILITY, false, 100, record); }
int CTAStockKey::GetInstant_VolatilityImply(TAData_1& record) {
  return InstantText(FIELD_IMPLIED_VOLATILITY, false, 100, record);
}
int CTAStockKey::GetInstant_OI(TAData_1& record) { return InstantText(FIELD_OPEN_INTEREST, false, 1, record); }
int CTAStockKey::GetInstant_OIPC(TAData_1& record) { return InstantText(FIELD_OI_PC, false, 1, record); }
int CTAStockKey::GetInstant_RatioVol(TAData_1& record) { return InstantText(FIELD_RATIO_VOL, false, 1, record); }
int CTAStockKey::GetInstant_TimeValue(TAData_1& record) { return InstantText(FIELD_TIME_VALUE, false, 1, record); }

int CTAStockKey::GetInstant_TheoryPrice(TAData_1& record) {
  // Field 143 is a value of the quote: unlike the greeks it does not wait
  // for records of series 21, which is only refreshed.
  UpdateTick(kDerivativeTicks, 0, 0);
  if (GetTickCurrentIndex(kDerivativeTicks) == NO_VALUE) return 0;
  CString text;
  if (GetFieldString(FIELD_THEORY_PRICE, text, 0) < 0) return 0;
  record.m_dValue[0] = std::atof(text.GetString());
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

namespace {

int ScaledField(CTAStockKey& key, Field f, TAData_1& record) {
  const long v = key.GetField(f);
  if (v == NO_VALUE) return 0;
  record.m_dValue[0] = double(v) / 10000.0;
  record.m_nDate = int32_t(key.GetTradeDate());
  return 1;
}

}  // namespace

int CTAStockKey::GetInstant_ProbVolatility(TAData_1& record) { return ScaledField(*this, FIELD_PROB_VOLATILITY, record); }
int CTAStockKey::GetInstant_ProbVolatilityImply(TAData_1& record) {
  return ScaledField(*this, FIELD_PROB_VOLATILITY_IMPLY, record);
}

int CTAStockKey::GetFieldDouble(Field f, double& value) {
  if (f != FIELD_BASIS_DIFF && f != FIELD_INNER_VALUE) return 0;
  CString text;
  if (GetFieldString(f, text, 0) == NO_VALUE) return 0;
  value = std::atof(text.GetString());
  return 1;
}

int CTAStockKey::GetInstant_BasDif(TAData_1& record) {
  double v = 0;
  if (!GetFieldDouble(FIELD_BASIS_DIFF, v)) return 0;
  record.m_dValue[0] = v;
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_InnerValue(TAData_1& record) {
  double v = 0;
  if (!GetFieldDouble(FIELD_INNER_VALUE, v)) return 0;
  record.m_dValue[0] = v;
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_TAData1(Field f, TAData_1& record) {
  if (f == FIELD_BASIS_DIFF) return GetInstant_BasDif(record);
  if (f == FIELD_INNER_VALUE) return GetInstant_InnerValue(record);
  return 0;
}

int CTAStockKey::GetInstant_StockValue(TAData_1& record) {
  double v = NO_VALUE_DOUBLE;
  GetStockValue(v);
  if (v == NO_VALUE_DOUBLE) return 0;
  record.m_dValue[0] = v;
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_AvgTrade(TAData_1& record) {
  UpdateTick(kBookTicks, 0, 0);
  const int n = GetTickCurrentIndex(kBookTicks);
  if (n == 0) return 0;
  const long v = GetTickField(kBookTicks, n - 1, FIELD_ADV_119);
  if (v < 0) return 0;
  record.m_dValue[0] = double(v) / Scale(*this);
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_AvgBidAsk(TAData_2& record) {
  CString bid, ask;
  if (GetFieldString(FIELD_AVG_BID, bid, 0) < 0 || GetFieldString(FIELD_AVG_ASK, ask, 0) < 0) return 0;
  record.m_dValue[0] = std::atof(bid.GetString());
  record.m_dValue[1] = std::atof(ask.GetString());
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

void CTAStockKey::CalcRealInOutValue(long& A, long& B, int& nIn, int& nOut) {
  switch (GetSymbolType()) {
    case SYMBOL_TYPE_SECURITY: {
      const int n = GetTickCurrentIndex(kTradeTicks);
      for (int i = 0; i < n; ++i) {
        if (GetTickField(kTradeTicks, i, FIELD_TICK_TIME) <= 0) continue;
        CString text;
        GetTickFieldString(kTradeTicks, i, FIELD_TICK_INOUT, text, 0);
        const long side = std::strtol(text.GetString(), nullptr, 10);
        if (side == 1) ++nIn;
        if (side == 2) ++nOut;
      }
      A = GetField(FIELD_INOUT_TOTAL_1);
      B = GetField(FIELD_INOUT_TOTAL_2);
      break;
    }
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2: case SYMBOL_TYPE_FUND_FLOW_3: case SYMBOL_TYPE_FUND_FLOW_4:
      A = GetField(FIELD_INOUT_TOTAL_1);
      B = GetField(FIELD_INOUT_TOTAL_2);
      break;
    default:
      break;
  }
}

int CTAStockKey::GetInstant_InOut(TAData_2& record, int type) {
  // Symbol types without in/out totals set neither: no value, not garbage.
  long a = NO_VALUE, b = NO_VALUE;
  int in = 0, out = 0;
  CalcRealInOutValue(a, b, in, out);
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
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

void CTAStockKey::GetOpenBidAskTickInfo(int& tickId, int& index, int fields[2]) {
  switch (GetSymbolType()) {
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

int CTAStockKey::GetInstant_OpenBidAsk(TAData_2& record, bool adjust) {
  adjust = adjust && GetSymbolType() == SYMBOL_TYPE_VALUE_AS_VOLUME_2;
  int tickId = 0, index = -1, fields[2] = {0, 0};
  GetOpenBidAskTickInfo(tickId, index, fields);
  if (tickId <= 0 || index < 0) return 0;
  UpdateTick(tickId, 0, 0);
  if (GetTickCurrentIndex(tickId) == 0) return 0;
  long values[2] = {GetTickField(tickId, index, Field(fields[0])), GetTickField(tickId, index, Field(fields[1]))};
  if (adjust) {
    for (int k = 0; k < 2; ++k) {
      UpdateTick(kAdjustTicks1, 0, 0);
      UpdateTick(kAdjustTicks2, 0, 0);
      const long x36 = GetTickField(kAdjustTicks1, index, Field(fields[k]));
      const long x37 = GetTickField(kAdjustTicks2, index, Field(fields[k]));
      if (values[k] == NO_VALUE || (x36 == NO_VALUE && x37 == NO_VALUE)) return 0;
      // A missing one of the two adjustments subtracts nothing.
      values[k] -= (x37 == NO_VALUE ? 0 : x37) + (x36 == NO_VALUE ? 0 : x36);
    }
  }
  if (values[0] < 0 || values[1] < 0) return 0;
  record.m_dValue[0] = double(values[0]);
  record.m_dValue[1] = double(values[1]);
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_BidAsk(TAData_3& record) {
  UpdateTick(kBookTicks, 0, 0);
  if (GetTickCurrentIndex(kBookTicks) < 1) return 0;
  const long bid = GetField(FIELD_40), ask = GetField(FIELD_42);
  long third = 0;
  switch (GetSymbolType()) {
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2: third = GetField(FIELD_97); break;
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_OPTION_7: case SYMBOL_TYPE_EXCHANGE_OPTION:
    case SYMBOL_TYPE_OPTION_10: case SYMBOL_TYPE_FUTURES_18: third = GetField(FIELD_VOLUME); break;
    default: break;
  }
  if (bid < 0 || ask < 0 || third < 0) return 0;
  record.m_dValue[0] = double(bid);
  record.m_dValue[1] = double(ask);
  record.m_dValue[2] = double(third);
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}

int CTAStockKey::GetInstant_Relation(TAData_4& record) {
  static constexpr Field kFields[4] = {FIELD_LAST_PRICE, FIELD_OPEN, FIELD_HIGH, FIELD_LOW};
  const double scale = Scale(*this);
  for (int i = 0; i < 4; ++i) {
    const long v = GetField(kFields[i]);
    if (v < 0) return 0;  // the values stored before it stay
    record.m_dValue[i] = double(v) / scale;
  }
  record.m_nDate = int32_t(GetTradeDate());
  return 1;
}
