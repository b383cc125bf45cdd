// The option engine: an option and its underlying's keys into a
// calculation record and one field's value and text, single greeks
// straight from the keys, and the rate and dividend from the info tables.
#include <cmath>
#include <cstdlib>

#include "refdata/ReferenceTables.h"
#include "calc/EngineInputs.h"
#include "attr/ScaledNumber.h"
#include "calc/KeyCalculators.h"
#include "calc/OptionMath.h"
#include "zustock/Codes.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

using namespace zustock::detail;

namespace {

// Info tables of the option engine.
constexpr InfoType kOptionRateTable = InfoType(14);      // rate % in column 1 of the first row
constexpr InfoType kDividendTable = InfoType(15);        // product code, two integers, dividend per share

}  // namespace

// The second argument has no influence. The list decides, not the names: three types named as
// futures are accepted too.
bool COptCalcEngine::IsOptSymbol(const int& symbolType, const int&) {
  switch (symbolType) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_OPTION_7: case SYMBOL_TYPE_EXCHANGE_OPTION:
    case SYMBOL_TYPE_OPTION_10: case SYMBOL_TYPE_FUTURES_13: case SYMBOL_TYPE_OPTION_14:
    case SYMBOL_TYPE_FUTURES_18: case SYMBOL_TYPE_OPTION_19:
      return true;
    default: return false;
  }
}

bool COptCalcEngine::IsFuturesSymbol(const int& symbolType) { return zustock::detail::IsFuturesSymbol(symbolType); }

// Returns false only for a null key. Missing numbers go into the record as NO_VALUE_DOUBLE and the
// result is still true, so each calculator has to test its own inputs. FillCommonInputs must run
// first, because S, the year period and the volatility are read back from w below.
bool zustock::detail::CalcOptData(const FieldKey* pOption, const FieldKey* pUnderlying, int type, double strike,
                                  double dividend, double riskless, const std::vector<double>& params,
                                  WarrantData& w) {
  if (pOption == nullptr || pUnderlying == nullptr) return false;
  FillCommonInputs(*pOption, *pUnderlying, type, strike, riskless, params, w);
  w.m_dPrice = KeyPrice(*pOption);

  const double S = w.m_dUnderlyingPrice;
  if (IsFuturesSymbol(pUnderlying->GetSymbolType())) {
    // Black-76: a futures price carries the rate itself (no dividends, no
    // cost of holding), so the carry yield is the rate and S*e^(-rT) is
    // the discounted futures price.
    w.m_dDivYield = riskless;
    // The dividend argument is ignored on this branch. With yield and rate equal, the drift r - q
    // in GetD1 is zero. A rate of 0.03 over half a year gives the factor e^(-0.015) = 0.985.
    w.m_dDivDiscount = IsValid(riskless) && IsValid(w.m_dYearPeriod) ? std::exp(-riskless * w.m_dYearPeriod)
                                                                      : NO_VALUE_DOUBLE;
  } else if (IsValid(dividend) && IsValid(S) && S != 0) {
    // The dividend is an amount per share and becomes a yield on the current price: 1.5 on a price
    // of 50 is 0.03. A dividend of 0 is valid and gives yield 0 and factor 1.
    w.m_dDivYield = dividend / S;
    w.m_dDivDiscount = std::exp(w.m_dDivYield * (-1) * w.m_dYearPeriod);
  } else {
    // Without a dividend price and greeks have no value: callers pass 0.
    w.m_dDivYield = NO_VALUE_DOUBLE;
    // GetD1 answers a missing yield with NO_VALUE_DOUBLE, and GetD2 passes that on.
    w.m_dDivDiscount = NO_VALUE_DOUBLE;
  }
  // With a missing volatility this product means nothing, but GetD1 tests the volatility itself
  // before using it.
  const double sigmaSqrtT = std::sqrt(w.m_dYearPeriod) * w.m_dVolatility;
  w.m_dD1 = COptCalcEngine::GetD1(S, strike, w.m_dDivYield, riskless, w.m_dVolatility, w.m_dYearPeriod, sigmaSqrtT);
  w.m_dD2 = COptCalcEngine::GetD2(w.m_dD1, sigmaSqrtT);
  w.m_dExchangeRate = 1.0;
  return true;
}

// Works from a filled record alone. A case that breaks out leaves the text at "--" and returns
// NO_VALUE_DOUBLE.
double COptCalcEngine::CalcOptFieldData(Field field, WarrantData& w, CString& text) {
  text = "--";
  switch (field) {
    case FIELD_DELTA: return Shown(CWarrantCalcEngine::CalcDeltaFieldData(w), "%.4f", text);
    case FIELD_GAMMA: return Shown(CWarrantCalcEngine::CalcGammaFieldData(w), "%.4f", text);
    case FIELD_THETA: {
      const double theta = CWarrantCalcEngine::CalcThetaFieldData(w);
      // Yearly theta becomes a figure per calendar day: -7.3 gives -0.02. HasNumber comes first,
      // since dividing the no-value marker would turn it into an ordinary number; vega and rho
      // below are guarded the same way.
      return Shown(HasNumber(theta) ? theta / 365 : NO_VALUE_DOUBLE, "%.4f", text);
    }
    case FIELD_VEGA: {
      const double vega = CWarrantCalcEngine::CalcVegaFieldData(w);
      return Shown(HasNumber(vega) ? vega / 100 : NO_VALUE_DOUBLE, "%.4f", text);
    }
    case FIELD_IMPLIED_VOLATILITY: return ImpliedPercent(w, text);
    case FIELD_THEORY_PRICE:
      return Shown(IsFinancedType(w.m_dWarrantType) ? CWarrantCalcEngine::CalcFETheoryPriceFieldData(w)
                                                    : CWarrantCalcEngine::CalcTheoryPriceFieldData(w),
                   "%.4f", text);
    case FIELD_RHO: {
      const double rho = CWarrantCalcEngine::CalcRHOFieldData(w);
      return Shown(HasNumber(rho) ? rho / 100 : NO_VALUE_DOUBLE, "%.4f", text);
    }
    case FIELD_EFFECTIVE_LEVERAGE: {
      // Leverage is computed from delta, so without a delta there is none.
      const double delta = CWarrantCalcEngine::CalcDeltaFieldData(w);
      if (!HasNumber(delta)) break;
      return Shown(CWarrantCalcEngine::CalcLeverRatioFieldData(delta, w), "%.2f", text);
    }
    case FIELD_BID_IMPLIED_VOLATILITY:
    case FIELD_ASK_IMPLIED_VOLATILITY: {
      const double quoted = field == FIELD_BID_IMPLIED_VOLATILITY ? w.m_dBidPrice : w.m_dAskPrice;
      if (!(quoted > 0)) break;
      // This overwrites the price in the caller's record. Whoever goes on using w finds the bid or
      // ask there.
      w.m_dPrice = quoted;
      return ImpliedPercent(w, text);
    }
    case FIELD_GAIN_PROFIT_RATE: return CWarrantCalcEngine::CalcWarrantFieldData(field, w, text);
    default: break;
  }
  return NO_VALUE_DOUBLE;
}

// Builds a local record from the keys, then either hands it to the overload above or reads what
// the field still needs from the option key. Once CalcOptData has succeeded, both keys are known
// not to be null.
double zustock::detail::CalcOptFieldData(Field field, const FieldKey* pOption, const FieldKey* pUnderlying, int type,
                                         double strike, double dividend, double riskless,
                                         const std::vector<double>& params, CString& text) {
  text = "--";
  if (IsComputedDerivativeField(field) && (pOption == nullptr || IsUncomputedSymbol(*pOption))) return NO_VALUE_DOUBLE;
  WarrantData w;
  if (!CalcOptData(pOption, pUnderlying, type, strike, dividend, riskless, params, w)) return NO_VALUE_DOUBLE;
  switch (field) {
    case FIELD_DELTA: case FIELD_GAMMA: case FIELD_THETA: case FIELD_VEGA:
    case FIELD_IMPLIED_VOLATILITY: case FIELD_THEORY_PRICE: case FIELD_RHO: case FIELD_EFFECTIVE_LEVERAGE:
      return COptCalcEngine::CalcOptFieldData(field, w, text);
    case FIELD_BID_IMPLIED_VOLATILITY:
    case FIELD_ASK_IMPLIED_VOLATILITY:
      // The quote replaces the option's current price in the local record, so the volatility
      // solved for is that of the bid or ask.
      if (!ShownNumber(*pOption, field == FIELD_BID_IMPLIED_VOLATILITY ? FIELD_BID_PRICE1 : FIELD_ASK_PRICE1,
                       w.m_dPrice))
        break;
      return ImpliedPercent(w, text);
    case FIELD_UNDERLYING_PRICE: case FIELD_269: case FIELD_270:
      // The dividend goes into the parameter that CalcWarrantFieldData declares as unused.
      return CalcWarrantFieldData(field, pOption, pUnderlying, type, strike, dividend, riskless, params, text);
    case FIELD_GAIN_PROFIT_RATE: {
      CString ask;
      const long v = pOption->GetFieldString(FIELD_ASK_PRICE1, ask, 0);
      if (v == NO_VALUE || v <= 0 || ask == "--" || ask == "0") break;
      // The returned long only serves to reject a missing or non-positive ask; the number itself
      // is taken from the text. An exercise ratio of 1 then counts one option for one unit of the
      // underlying.
      w.m_dAskPrice = std::atof(ask);
      w.m_dExerciseRatio = 1.0;
      const double gain = CWarrantCalcEngine::CalcGainProfitRateFieldData(w);
      // The rate is a fraction and is shown in percent: 0.125 becomes 12.5.
      return HasNumber(gain) ? Shown(gain * 100, "%.2f", text) : NO_VALUE_DOUBLE;
    }
    case FIELD_WARRANT_INFO_PRICE: {
      const double v = pOption->GetServerStockInfoString(FIELD_WARRANT_INFO_PRICE, text);
      if (TruncatedOrNoValue(v) == NO_VALUE || text == "--") break;
      return std::atof(text);
    }
    default: break;
  }
  // A case that broke off may already have written to the text, so it is reset.
  text = "--";
  return NO_VALUE_DOUBLE;
}

// Computes one greek without a record. Here q is a yield, not an amount per share as in
// CalcOptData, and a futures underlying gets no special branch, so Black-76 figures need q equal
// to r. A result of 0 means an input or the field was unusable; 1 means the formula was reached,
// though out may still be NO_VALUE_DOUBLE.
int zustock::detail::CalcOptGreek(const FieldKey* pUnderlying, const FieldKey* pOption, double& out, Field field,
                                  int type, double K, double q, double r, const std::vector<double>& params) {
  out = NO_VALUE_DOUBLE;
  if (!(K > 0) || pUnderlying == nullptr || pOption == nullptr || !IsValid(q) || !IsValid(r)) return 0;
  // Negative yields and rates count as 0.
  q = std::max(q, 0.0);
  r = std::max(r, 0.0);
  double S;
  // The reference price stands in when there is no last price.
  if (!ShownNumber(*pUnderlying, FIELD_LAST_PRICE, S) && !ShownNumber(*pUnderlying, FIELD_REF_PRICE, S)) return 0;
  // No price of the underlying: ln(S/K) has no value.
  if (!(S > 0)) return 0;
  int days = 0;
  if (!OptRemDay(pOption, days)) return 0;
  // The first parameter is the volatility. Without one the method ends with 0, at the next test or
  // at the one on d1.
  double sigma = params.empty() ? NO_VALUE_DOUBLE : params[0];
  if (sigma < 0) return 0;
  const double T = COptCalcEngine::CalcYearPeriod(days);
  // GetD1 refuses a zero sigma*sqrt(T), so a tiny volatility stands in. With S = 110, K = 100, T =
  // 1 and no rates, d1 is about 9.5 million and a call's delta comes out as 1.
  if (sigma == 0) sigma = 1e-8;
  // The sign lets one formula serve both sides. For a put with d1 = 0.2, Nd1 is N(-0.2) = 0.421
  // and delta is -0.421 times the carry factor.
  const double s = (type == WARRANT_CALL || type == WARRANT_BULL) ? 1.0 : -1.0;
  const double sqrtT = std::sqrt(T);
  const double d1 = COptCalcEngine::GetD1(S, K, q, r, sigma, T, sqrtT * sigma);
  const double d2 = COptCalcEngine::GetD2(d1, sqrtT * sigma);
  if (!IsValid(d1) || !IsValid(d2)) return 0;
  const double Nd1 = COptCalcEngine::NormDist(s * d1);
  const double carry = std::exp(-q * T), discount = std::exp(-r * T);
  double v = NO_VALUE_DOUBLE;
  switch (field) {
    case FIELD_DELTA: v = s * Nd1 * carry; break;
    case FIELD_GAMMA:
      if (sqrtT * sigma * S != 0) v = COptCalcEngine::RevNormDist(d1) * carry / (sqrtT * sigma * S);
      break;
    case FIELD_THETA:
      if (T != 0)
        v = (s * q * S * carry * Nd1 -
             (COptCalcEngine::RevNormDist(d1) * S * carry * sigma / (sqrtT * 2) + s * r * K * discount * COptCalcEngine::NormDist(s * d2))) /
            365;
      break;
    // Divided by 100 to give the change for one percentage point of volatility; rho does the same
    // for the rate.
    case FIELD_VEGA: v = sqrtT * S * COptCalcEngine::RevNormDist(d1) * carry / 100; break;
    case FIELD_RHO: v = s * K * T * discount * COptCalcEngine::NormDist(s * d2) / 100; break;
    default: return 0;
  }
  // A value that overflowed or lost its meaning stays without one.
  if (HasNumber(v)) out = v;
  return 1;
}

// On failure days is left untouched. Zero or negative days are passed on, and CalcYearPeriod turns
// them into 1e-10 years.
int zustock::detail::OptRemDay(const FieldKey* pOption, int& days) {
  if (pOption == nullptr) return 0;
  CString text;
  const long v = pOption->GetFieldString(FIELD_REMAIN_DAYS, text, 0);
  if (v == NO_VALUE) return 0;
  days = int(v);
  return 1;
}

// The table holds percent, so "1.5" gives 0.015. A missing table or row gives 0, which callers
// cannot tell from a real zero rate.
double COptCalcEngine::GetRisklessRData() {
  const ZUInfoData* table = zustock::detail::InfoSlotOf(zustock::detail::InfoSlots(), kOptionRateTable);
  if (table == nullptr) return 0.0;
  const CStringArray* row = InfoRow(*table, 0, 1);
  return row == nullptr ? 0.0 : std::strtod(row->GetAt(0), nullptr) / 100;
}

// The integers are compared as text, so 7 matches "7" but not "07", and the first matching row
// wins. No match gives 0, which CalcOptData takes as a valid dividend of nothing.
double COptCalcEngine::GetOptionDPS(const char* code, int a, int b) {
  const ZUInfoData* table = zustock::detail::InfoSlotOf(zustock::detail::InfoSlots(), kDividendTable);
  if (table == nullptr || code == nullptr) return 0.0;
  CString first, second;
  first.Format("%d", a);
  second.Format("%d", b);
  for (int i = 0; i < InfoRowCount(*table); ++i) {
    const CStringArray* row = InfoRow(*table, i, 4);
    if (row != nullptr && row->GetAt(0) == code && row->GetAt(1) == first && row->GetAt(2) == second)
      return std::strtod(row->GetAt(3), nullptr);
  }
  return 0.0;
}
