#pragma once
// The normal distribution and Black-Scholes formulas behind COptCalcEngine
// and CWarrantCalcEngine, shared by the calculators of both classes without
// calls through the exported interface. Results must agree to the last
// digit with the quote source that uses the same formulas: keep the
// constants and the order of the operations. The build compiles every
// source with -ffp-contract=off, so that sums and products are rounded one
// by one, as the quote source rounds them, also where the processor could
// fuse them (keep that flag on whatever includes this header).
#include <algorithm>
#include <cmath>

#include "zustock/Types.h"
#include "zustock/WarrantData.h"

namespace zustock::detail {

inline bool IsValid(double v) { return v != NO_VALUE_DOUBLE; }

// Standard normal density phi(x) = exp(-x*x*0.5) / sqrt(6.2831853), 2*pi
// written to seven decimals as the quote source writes it.
double NormalDensity(double x);

// Cumulative standard normal by Abramowitz-Stegun 26.2.17 (error below
// 7.5e-8), summed term by term in the quote source's order with t^3, t^4
// and t^5 as the power function gives them; NO_VALUE_DOUBLE for
// NO_VALUE_DOUBLE.
double NormalCdf(double x);

// NormalCdf of two points at once (d1 and d2), faster than one by one.
void NormalCdfPair(double x1, double x2, double& n1, double& n2);

// The polynomial P(t) of NormalCdf for |x|, built without fused
// multiply-add whatever the processor has: what processors without it
// run, open to tests on those that have it.
double PortableNormalTailPolynomial(double absX);

// exp(x). These four remember their last two answers on each thread: the
// calculators of one record ask for N(d1), N(d2), phi(d1) and e^(-rT) again
// and again, one call per field, and a remembered answer is the computed
// one to the bit. Nothing else is kept between calls.
double RememberedExp(double x);

// d1 of Black-Scholes with dividend yield q; the caller supplies sigma*sqrt(T).
inline double D1(double S, double K, double q, double r, double sigma, double T, double sigmaSqrtT) {
  if (!IsValid(S) || !IsValid(K) || !IsValid(q) || !IsValid(r) || !IsValid(sigma) || !IsValid(T))
    return NO_VALUE_DOUBLE;
  if (K == 0 || sigmaSqrtT <= 0) return NO_VALUE_DOUBLE;
  return (std::log(S / K) + (sigma * 0.5 * sigma + (r - q)) * T) / sigmaSqrtT;
}

inline double D2(double d1, double sigmaSqrtT) {
  if (!IsValid(d1) || !IsValid(sigmaSqrtT)) return NO_VALUE_DOUBLE;
  return d1 - sigmaSqrtT;
}

// Calendar days to years on a 365-day year; never exactly 0, so that square
// roots and divisions by T stay defined.
inline double YearPeriod(int days) {
  const double T = (days > 0 ? days : 0) / 365.0;
  return T == 0 ? 1e-10 : T;
}

// Type 0 (call) and 2 (bull) take the call side of the greeks; any other
// value, no value included, the put side.
inline bool IsCallSide(double type) { return type == WARRANT_CALL || type == WARRANT_BULL; }
inline bool IsFinancedType(double type) { return type == WARRANT_BULL || type == WARRANT_BEAR; }

// Black-Scholes price per unit of underlying from the record's d1 and d2,
// with m_dDivDiscount read as e^(-qT).
inline double WarrantTheoryPrice(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate,
               T = w.m_dYearPeriod, D = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2;
  if (!IsValid(S) || !IsValid(K) || !IsValid(r) || !IsValid(T) || !IsValid(D) || !IsValid(d1) ||
      !IsValid(d2))
    return NO_VALUE_DOUBLE;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  const bool call = w.m_dWarrantType == WARRANT_CALL;
  double n1, n2;
  NormalCdfPair(call ? d1 : -d1, call ? d2 : -d2, n1, n2);
  if (call) return n1 * (D * S) - n2 * (RememberedExp(-T * r) * K);
  return n2 * (RememberedExp(-T * r) * K) - n1 * (D * S);
}

// Intrinsic value plus the financing cost of the bull and bear types.
inline double FinancedTheoryPrice(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, T = w.m_dYearPeriod,
               F = w.m_dFinanceRate;
  if (!IsValid(S) || !IsValid(K) || !IsValid(T) || !IsValid(F)) return NO_VALUE_DOUBLE;
  if (w.m_dWarrantType == WARRANT_BULL) return F * K * T + std::max(S - K, 0.0);
  if (w.m_dWarrantType == WARRANT_BEAR) return F * K * T + std::max(K - S, 0.0);
  return NO_VALUE_DOUBLE;
}

// The financing rate that the market price implies for the bull and bear types.
inline double ImpliedFinanceRate(const WarrantData& w) {
  const double P = w.m_dPrice, S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, T = w.m_dYearPeriod;
  if (!IsValid(P) || !IsValid(S) || !IsValid(K) || !IsValid(T)) return NO_VALUE_DOUBLE;
  if (K == 0 || T == 0) return NO_VALUE_DOUBLE;
  if (w.m_dWarrantType == WARRANT_BULL) return (P - std::max(S - K, 0.0)) / (T * K);
  if (w.m_dWarrantType == WARRANT_BEAR) return (P - std::max(K - S, 0.0)) / (T * K);
  return NO_VALUE_DOUBLE;
}

// The volatility in [IV_MIN_VOLATILITY, IV_MAX_VOLATILITY] at which the
// European price with discounted underlying Sd = S*e^(-qT) (F*e^(-rT) on a
// futures price) and discounted strike Kd = K*e^(-rT) is `price`, and why
// there is none (NO_VALUE_DOUBLE then). Prices with the exact normal
// distribution, so the answer reprices the quote to near machine precision
// rather than to the 7.5e-8 of the approximation the calculators use.
double ImpliedVolatility(double price, double Sd, double Kd, double T, bool call, IVReason& reason);

}  // namespace zustock::detail
