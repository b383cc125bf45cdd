// The record-based calculators of CWarrantCalcEngine: greeks, prices,
// implied volatility and financing rate, leverage and gain rate.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/OptionMath.h"
#include "zustock/WarrantCalcEngine.h"

using zustock::detail::IsCallSide;
using zustock::detail::IsFinancedType;
using zustock::detail::IsValid;
using zustock::detail::NormalCdf;
using zustock::detail::NormalDensity;
using zustock::detail::RememberedExp;

// With N the normal distribution function, a call gives N(d1) * D and a put (N(d1) - 1) * D: for
// N(d1) = 0.6 and D = 1 that is 0.6 and -0.4. The result is per unit of the underlying;
// CalcWarrantFieldData applies the exercise ratio.
double CWarrantCalcEngine::CalcDeltaFieldData(const WarrantData& w) {
  const double D = w.m_dDivDiscount, d1 = w.m_dD1;
  // Written as !(x > 0) rather than x <= 0 so that a NaN volatility is refused too.
  if (!(w.m_dVolatility > 0) || !IsValid(D) || !IsValid(d1)) return NO_VALUE_DOUBLE;
  const double n1 = NormalCdf(d1);
  if (!IsValid(n1)) return NO_VALUE_DOUBLE;
  return IsCallSide(w.m_dWarrantType) ? n1 * D : (n1 - 1) * D;
}

double CWarrantCalcEngine::CalcGammaFieldData(const WarrantData& w) {
  const double sigma = w.m_dVolatility, S = w.m_dUnderlyingPrice, D = w.m_dDivDiscount,
               d1 = w.m_dD1, T = w.m_dYearPeriod;
  // T == 0 is refused because sqrt(T) ends up in the divisor.
  if (!(sigma > 0) || !IsValid(S) || !IsValid(D) || !IsValid(d1) || !IsValid(T) || T == 0)
    return NO_VALUE_DOUBLE;
  const double scale = std::sqrt(T) * (S * sigma);
  // An underlying price of 0 passes the checks above but makes the divisor 0.
  if (scale == 0) return NO_VALUE_DOUBLE;
  return NormalDensity(d1) * D / scale;
}

double CWarrantCalcEngine::CalcVegaFieldData(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, D = w.m_dDivDiscount, d1 = w.m_dD1, T = w.m_dYearPeriod;
  if (!(w.m_dVolatility > 0) || !IsValid(S) || !IsValid(D) || !IsValid(d1) || !IsValid(T) || T == 0)
    return NO_VALUE_DOUBLE;
  // This is the change for a volatility step of 1.00, not of one point. With density 0.4, T =
  // 0.25, D = 1 and S = 100 it is 20, which CalcWarrantFieldData divides by 100.
  return NormalDensity(d1) * (std::sqrt(T) * (D * S));
}

double CWarrantCalcEngine::CalcThetaFieldData(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, q = w.m_dDivYield,
               sigma = w.m_dVolatility, D = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2,
               T = w.m_dYearPeriod, r = w.m_dRisklessRate;
  if (!IsValid(S) || !IsValid(K) || !IsValid(q) || !(sigma > 0) || !IsValid(D) || !IsValid(d1) ||
      !IsValid(d2) || !IsValid(T) || T == 0 || !IsValid(r))
    return NO_VALUE_DOUBLE;
  // The sum of the two roots is the 2 * sqrt(T) of the time decay term. The result is per year;
  // the division by 365 happens in CalcWarrantFieldData.
  const double decay = sigma * (NormalDensity(d1) * (D * S)) / (std::sqrt(T) + std::sqrt(T));
  const double carry = RememberedExp(-T * r) * (K * r);
  // Decay lowers both sides, while the dividend and interest terms swap signs between call and
  // put. With the dividend yield of 0 that CalcWarrantData sets, the dividend term drops out.
  if (IsCallSide(w.m_dWarrantType))
    return NormalCdf(d1) * (q * S * D) - decay - NormalCdf(d2) * carry;
  return NormalCdf(-d2) * carry - (NormalCdf(-d1) * (q * S * D) + decay);
}

double CWarrantCalcEngine::CalcRHOFieldData(const WarrantData& w) {
  const double K = w.m_dStrikePrice, d2 = w.m_dD2, T = w.m_dYearPeriod, r = w.m_dRisklessRate;
  // T == 0 is allowed here, unlike in gamma, vega and theta: T is only a factor, so rho becomes 0.
  if (!(w.m_dVolatility > 0) || !IsValid(K) || !IsValid(d2) || !IsValid(T) || !IsValid(r))
    return NO_VALUE_DOUBLE;
  const double discounted = RememberedExp(-r * T) * (T * K);
  if (IsCallSide(w.m_dWarrantType)) return NormalCdf(d2) * discounted;
  return -(NormalCdf(-d2) * discounted);
}

double CWarrantCalcEngine::CalcTheoryPriceFieldData(const WarrantData& w) {
  return zustock::detail::WarrantTheoryPrice(w);
}

double CWarrantCalcEngine::CalcFETheoryPriceFieldData(const WarrantData& w) {
  return zustock::detail::FinancedTheoryPrice(w);
}

double CWarrantCalcEngine::CalcImplyFinExpFieldData(const WarrantData& w) {
  return zustock::detail::ImpliedFinanceRate(w);
}

// The search runs on the whole range of volatilities, not from the record's
// own one, and stops on the price error, not on a price step of 0.01.
double CWarrantCalcEngine::CalcImplyVolalitityFieldData(const WarrantData& w) {
  IVReason reason;
  return CalcImplyVolalitityFieldData(w, reason);
}

// The reason is set before each check, so an early return leaves it naming the check that failed.
// Keep each assignment ahead of its test.
double CWarrantCalcEngine::CalcImplyVolalitityFieldData(const WarrantData& w, IVReason& reason) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, T = w.m_dYearPeriod, D = w.m_dDivDiscount,
               r = w.m_dRisklessRate;
  reason = IVReason::NotAnOption;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  reason = IVReason::NoPrice;
  if (!IsValid(w.m_dPrice)) return NO_VALUE_DOUBLE;
  reason = IVReason::NoInputs;
  if (!IsValid(S) || !IsValid(K) || !IsValid(T) || !IsValid(D) || !IsValid(r) || !IsValid(w.m_dDivYield))
    return NO_VALUE_DOUBLE;
  // Spot and strike go in already discounted: K = 100, r = 0.02 and T = 0.5 give about 99.00.
  return zustock::detail::ImpliedVolatility(w.m_dPrice, S * D, K * std::exp(-r * T), T,
                                            w.m_dWarrantType == WARRANT_CALL, reason);
}

// x is the exercise ratio times delta, and the ratio cancels below. With x = 0.1 * 0.5, S = 100,
// exchange rate 1, ratio 0.1 and per-unit price 20, the result is 100 / (0.1 * 20) * 0.05 = 2.5.
double CWarrantCalcEngine::CalcLeverRatioFieldData(double x, const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, P = w.m_dPrice;
  if (!IsValid(x) || !IsValid(S) || !(P > 0)) return NO_VALUE_DOUBLE;
  const double exposure = w.m_dExchangeRate * S;
  if (w.m_dExerciseRatio > 0) return exposure / (w.m_dExerciseRatio * P) * x;
  return exposure / P * x;
}

double CWarrantCalcEngine::CalcGainProfitRateFieldData(const WarrantData& w) {
  const double ask = w.m_dAskPrice;
  if (!(ask > 0)) return NO_VALUE_DOUBLE;
  const double value = IsFinancedType(w.m_dWarrantType) ? zustock::detail::FinancedTheoryPrice(w)
                                                        : zustock::detail::WarrantTheoryPrice(w);
  if (!(value > 0) || !IsValid(w.m_dExerciseRatio)) return NO_VALUE_DOUBLE;
  // The quote source rounds through its "%.4f" text; room for any double.
  char text[400];
  // The theoretical price is rounded as a quote would show it before it meets the ask: 0.1 *
  // 12.34567 becomes 1.2346, and an ask of 1.2 then gives about 0.0288. The result is a fraction;
  // callers multiply it by 100.
  std::snprintf(text, sizeof text, "%.4f", w.m_dExerciseRatio * value);
  const double rounded = std::atof(text);
  return (rounded - ask) / ask;
}
