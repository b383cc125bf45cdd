// The key's instant indicator values and trade date, forwarded to the TA
// operations.
#include "key/KeyTA.h"
#include "zustock/Codes.h"

namespace ta = zustock::detail;
using ta::TAViewOf;

// Each forwarder asks for the view afresh, because TAViewOf makes it on first use and sets its
// symbol type rows again on each call. A view kept from an earlier call could still point to old
// rows.
long CTAStockKey::GetTradeDate() { return ta::GetTradeDate(TAViewOf(*this, Parts())); }

namespace {

// The shared path of the indicators that differ only in field, gate and scale. The caller hands in
// its own parts, and the operation's result goes back unchanged.
int Text(CTAStockKey& key, zustock::detail::KeyParts& parts, Field f, bool tickGated, double scale,
         TAData_1& record) {
  return ta::InstantText(TAViewOf(key, parts), f, tickGated, scale, record);
}

}  // namespace

// The greeks wait for records of series 21; volatilities are shown in percent.
int CTAStockKey::GetInstant_Delta(TAData_1& r) { return Text(*this, Parts(), FIELD_DELTA, true, 1, r); }
int CTAStockKey::GetInstant_Gamma(TAData_1& r) { return Text(*this, Parts(), FIELD_GAMMA, true, 1, r); }
int CTAStockKey::GetInstant_Theta(TAData_1& r) { return Text(*this, Parts(), FIELD_THETA, true, 1, r); }
int CTAStockKey::GetInstant_Vega(TAData_1& r) { return Text(*this, Parts(), FIELD_VEGA, true, 1, r); }
int CTAStockKey::GetInstant_Rho(TAData_1& r) { return Text(*this, Parts(), FIELD_RHO, true, 1, r); }
// The scale is 100 here where the greeks pass 1, and the gate is off, so this value does not wait
// for records of series 21.
int CTAStockKey::GetInstant_Volatility(TAData_1& r) { return Text(*this, Parts(), FIELD_VOLATILITY, false, 100, r); }
int CTAStockKey::GetInstant_VolatilityImply(TAData_1& r) {
  return Text(*this, Parts(), FIELD_IMPLIED_VOLATILITY, false, 100, r);
}
int CTAStockKey::GetInstant_OI(TAData_1& r) { return Text(*this, Parts(), FIELD_OPEN_INTEREST, false, 1, r); }
int CTAStockKey::GetInstant_OIPC(TAData_1& r) { return Text(*this, Parts(), FIELD_OI_PC, false, 1, r); }
int CTAStockKey::GetInstant_RatioVol(TAData_1& r) { return Text(*this, Parts(), FIELD_RATIO_VOL, false, 1, r); }
int CTAStockKey::GetInstant_TimeValue(TAData_1& r) { return Text(*this, Parts(), FIELD_TIME_VALUE, false, 1, r); }

// This has an operation of its own, so neither a gate nor a scale is chosen here.
int CTAStockKey::GetInstant_TheoryPrice(TAData_1& record) {
  return ta::InstantTheoryPrice(TAViewOf(*this, Parts()), record);
}

// No factor is passed, so the scaling of both probability volatilities is settled inside
// InstantScaled.
int CTAStockKey::GetInstant_ProbVolatility(TAData_1& record) {
  return ta::InstantScaled(TAViewOf(*this, Parts()), FIELD_PROB_VOLATILITY, record);
}

int CTAStockKey::GetInstant_ProbVolatilityImply(TAData_1& record) {
  return ta::InstantScaled(TAViewOf(*this, Parts()), FIELD_PROB_VOLATILITY_IMPLY, record);
}

int CTAStockKey::GetFieldDouble(Field f, double& value) {
  return ta::GetFieldDouble(TAViewOf(*this, Parts()), f, value);
}

// Basis difference and inner value both go through InstantFieldDouble, and GetInstant_TAData1
// reaches them through these two methods.
int CTAStockKey::GetInstant_BasDif(TAData_1& record) {
  return ta::InstantFieldDouble(TAViewOf(*this, Parts()), FIELD_BASIS_DIFF, record);
}

int CTAStockKey::GetInstant_InnerValue(TAData_1& record) {
  return ta::InstantFieldDouble(TAViewOf(*this, Parts()), FIELD_INNER_VALUE, record);
}

// Picks the indicator by field. Only the two fields below are served; for another one, such as
// FIELD_DELTA, the result is 0 and the record is left untouched.
int CTAStockKey::GetInstant_TAData1(Field f, TAData_1& record) {
  if (f == FIELD_BASIS_DIFF) return GetInstant_BasDif(record);
  if (f == FIELD_INNER_VALUE) return GetInstant_InnerValue(record);
  return 0;
}

int CTAStockKey::GetInstant_StockValue(TAData_1& record) {
  return ta::GetInstant_StockValue(TAViewOf(*this, Parts()), record);
}

int CTAStockKey::GetInstant_AvgTrade(TAData_1& record) {
  return ta::GetInstant_AvgTrade(TAViewOf(*this, Parts()), record);
}

int CTAStockKey::GetInstant_AvgBidAsk(TAData_2& record) {
  return ta::GetInstant_AvgBidAsk(TAViewOf(*this, Parts()), record);
}

// The four results come back only through the references, as there is no return value to test.
void CTAStockKey::CalcRealInOutValue(long& A, long& B, int& nIn, int& nOut) {
  ta::CalcRealInOutValue(TAViewOf(*this, Parts()), A, B, nIn, nOut);
}

int CTAStockKey::GetInstant_InOut(TAData_2& record, int type) {
  return ta::GetInstant_InOut(TAViewOf(*this, Parts()), record, type);
}

// The fields parameter is really a pointer, so the compiler does not check its length; the caller
// must provide room for two ints.
void CTAStockKey::GetOpenBidAskTickInfo(int& tickId, int& index, int fields[2]) {
  ta::GetOpenBidAskTickInfo(TAViewOf(*this, Parts()), tickId, index, fields);
}

int CTAStockKey::GetInstant_OpenBidAsk(TAData_2& record, bool adjust) {
  return ta::GetInstant_OpenBidAsk(TAViewOf(*this, Parts()), record, adjust);
}

int CTAStockKey::GetInstant_BidAsk(TAData_3& record) {
  return ta::GetInstant_BidAsk(TAViewOf(*this, Parts()), record);
}

int CTAStockKey::GetInstant_Relation(TAData_4& record) {
  return ta::GetInstant_Relation(TAViewOf(*this, Parts()), record);
}
