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

// The value is the density phi(x), the same at x and -x. NormalCdf passes NO_VALUE_DOUBLE through
// by itself, but NormalDensity has no such test, so it is made here.
double COptCalcEngine::RevNormDist(double x) {
  if (x == NO_VALUE_DOUBLE) return NO_VALUE_DOUBLE;
  return NormalDensity(x);
}

double COptCalcEngine::GetD1(double S, double K, double q, double r, double sigma, double T, double sigmaSqrtT) {
  return zustock::detail::D1(S, K, q, r, sigma, T, sigmaSqrtT);
}

double COptCalcEngine::GetD2(double d1, double sigmaSqrtT) { return zustock::detail::D2(d1, sigmaSqrtT); }

double COptCalcEngine::CalcYearPeriod(int days) { return zustock::detail::YearPeriod(days); }

// Reads m_dDivDiscount as a rate c and builds e^(-cT) itself: c = 0.02 and T = 0.5 give 0.990.
// CalcOptData stores the finished factor in that member, so its records go to CWarrantCalcEngine's
// calculators instead.
double COptCalcEngine::CalcTheoryPriceFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate,
               T = w.m_dYearPeriod, c = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2;
  if (!IsValid(S) || !IsValid(K) || !IsValid(r) || !IsValid(T) || !IsValid(c) || !IsValid(d1) ||
      !IsValid(d2))
    return NO_VALUE_DOUBLE;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  const double carry = RememberedExp(-c * T);
  // Only WARRANT_CALL takes this line. Whatever is left after the financed types, a missing type
  // included, is priced as a put below.
  if (w.m_dWarrantType == WARRANT_CALL) return NormalCdf(d1) * (S * carry) - RememberedExp(-r * T) * K * NormalCdf(d2);
  return RememberedExp(-r * T) * K * NormalCdf(-d2) - NormalCdf(-d1) * (S * carry);
}

double COptCalcEngine::CalcFETheoryPriceFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  return zustock::detail::FinancedTheoryPrice(w);
}

double COptCalcEngine::CalcImplyFinExpFieldData(CStockKey*, CStockKey*, const WarrantData& w) {
  return zustock::detail::ImpliedFinanceRate(w);
}

double COptCalcEngine::CalcImplyVolalitityFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& w) {
  IVReason reason;
  return CalcImplyVolalitityFieldData(pOption, pUnderlying, w, reason);
}

// The reason is set before each test, so an early return leaves the one that applies: type first,
// then price, then the other inputs.
double COptCalcEngine::CalcImplyVolalitityFieldData(CStockKey*, CStockKey*, const WarrantData& w, IVReason& reason) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate,
               T = w.m_dYearPeriod, c = w.m_dDivDiscount;
  reason = IVReason::NotAnOption;
  if (IsFinancedType(w.m_dWarrantType)) return NO_VALUE_DOUBLE;
  reason = IVReason::NoPrice;
  if (!IsValid(w.m_dPrice)) return NO_VALUE_DOUBLE;
  reason = IVReason::NoInputs;
  if (!IsValid(S) || !IsValid(K) || !IsValid(r) || !IsValid(T) || !IsValid(c)) return NO_VALUE_DOUBLE;
  // The solver wants both amounts already discounted. The record's own volatility, d1 and d2 play
  // no part.
  return zustock::detail::ImpliedVolatility(w.m_dPrice, S * std::exp(-c * T), K * std::exp(-r * T), T,
                                            w.m_dWarrantType == WARRANT_CALL, reason);
}
