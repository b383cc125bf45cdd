// The primitives of COptCalcEngine and the option engine's record-based
// calculators, which read m_dDivDiscount as a continuous carry rate.

#include <cmath>

#include "calc/OptionMath.h"
#include "zustock/OptCalcEngine.h"

using zustock::detail::IsFinancedType;
using zustock::detail::IsValid;
using zustock::detail::NormalCdf;
using zustock::detail::NormalDensity;
using zustock::detail::RememberedExp;

double COptCalcEngine::NormDist(double x) { return NormalCdf(x); }

double COptCalcEngine::RevNormDist(double x) {
  if (x == NO_VALUE_DOUBLE) return NO_VALUE_DOUBLE;
  return NormalDensity(x);
}

double COptCalcEngine::GetD1(double S, double K, double q, double r, double sigma, double T, double sigmaSqrtT) {
  return zustock::detail::D1(S, K, q, r, sigma, T, sigmaSqrtT);
}

double COptCalcEngine::GetD2(double d1, double sigmaSqrtT) { return zustock::detail::D2(d1, sigmaSqrtT); }

double COptCalcEngine::CalcYearPeriod(int days) { return zustock::detail::YearPeriod(days); }

double COptCalcEngine::CalcTheoryPriceFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate,
               T = w.m_dYearPeriod, c = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2;
  if (!IsValid(S) || !IsValid(K) || !IsValid(r) || !IsValid(T) || !IsValid(c) || !IsValid(d1) ||
      !IsValid(d2))
    return NO_VALUE_DOUBLE;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  const double carry = RememberedExp(-c * T);
  if (w.m_dWarrantType == WARRANT_CALL) return NormalCdf(d1) * (S * carry) - RememberedExp(-r * T) * K * NormalCdf(d2);
  return RememberedExp(-r * T) * K * NormalCdf(-d2) - NormalCdf(-d1) * (S * carry);
}

double COptCalcEngine::CalcFETheoryPriceFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  return zustock::detail::FinancedTheoryPrice(w);
}

double COptCalcEngine::CalcImplyFinExpFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  return zustock::detail::ImpliedFinanceRate(w);
}

// Newton steps use S*phi(d1)*sqrt(T) as the slope, without the carry
// factor: with a carry rate other than 0 the steps are longer or shorter
// than the true vega would give, which the quote source does too.
double COptCalcEngine::CalcImplyVolalitityFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate,
               T = w.m_dYearPeriod, c = w.m_dDivDiscount, P = w.m_dPrice;
  if (!IsValid(S) || !IsValid(K) || !IsValid(r) || !IsValid(T) || !IsValid(c) || T == 0)
    return NO_VALUE_DOUBLE;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  // A quote without a price would step to a negative volatility and read as 0.
  if (!IsValid(P)) return NO_VALUE_DOUBLE;
  const double side = w.m_dWarrantType == WARRANT_CALL ? 1.0 : -1.0;
  const double carry = RememberedExp(-c * T);
  const double discount = RememberedExp(-r * T);
  const double sqrtT = std::sqrt(T);
  // d1 as GetD1 computes it, with ln(S/K) taken once; K == 0 is refused
  // there in the first round.
  if (K == 0) return NO_VALUE_DOUBLE;
  const double logMoneyness = std::log(S / K);
  double sigma = std::sqrt(2 * std::fabs(logMoneyness + r * T) / T);
  double next = sigma;
  for (int round = 0; round < 40; ++round) {
    const double sigmaSqrtT = sqrtT * sigma;
    if (!IsValid(sigma) || sigmaSqrtT <= 0) return NO_VALUE_DOUBLE;
    const double d1 = (logMoneyness + (sigma * 0.5 * sigma + (r - c)) * T) / sigmaSqrtT;
    if (!IsValid(d1)) return NO_VALUE_DOUBLE;
    const double d2 = d1 - sigmaSqrtT;
    if (!IsValid(d2)) return NO_VALUE_DOUBLE;
    const double slope = S * NormalDensity(d1) * sqrtT;
    if (slope == 0) return NO_VALUE_DOUBLE;
    double n1, n2;
    zustock::detail::NormalCdfPair(side * d1, side * d2, n1, n2);
    const double f = side * S * carry * n1 - discount * side * K * n2 - P;
    next = sigma - f / slope;
    if (next < 0) return 0;
    if (std::fabs(next - sigma) < 0.01) return next;
    sigma = next;
  }
  return next;
}
