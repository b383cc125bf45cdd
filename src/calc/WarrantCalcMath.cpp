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

double CWarrantCalcEngine::CalcDeltaFieldData(const WarrantData& w) {
  const double D = w.m_dDivDiscount, d1 = w.m_dD1;
  if (!(w.m_dVolatility > 0) || !IsValid(D) || !IsValid(d1)) return NO_VALUE_DOUBLE;
  const double n1 = NormalCdf(d1);
  if (!IsValid(n1)) return NO_VALUE_DOUBLE;
  return IsCallSide(w.m_dWarrantType) ? n1 * D : (n1 - 1) * D;
}

double CWarrantCalcEngine::CalcGammaFieldData(const WarrantData& w) {
  const double sigma = w.m_dVolatility, S = w.m_dUnderlyingPrice, D = w.m_dDivDiscount,
               d1 = w.m_dD1, T = w.m_dYearPeriod;
  if (!(sigma > 0) || !IsValid(S) || !IsValid(D) || !IsValid(d1) || !IsValid(T) || T == 0)
    return NO_VALUE_DOUBLE;
  const double scale = std::sqrt(T) * (S * sigma);
  if (scale == 0) return NO_VALUE_DOUBLE;
  return NormalDensity(d1) * D / scale;
}

double CWarrantCalcEngine::CalcVegaFieldData(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, D = w.m_dDivDiscount, d1 = w.m_dD1, T = w.m_dYearPeriod;
  if (!(w.m_dVolatility > 0) || !IsValid(S) || !IsValid(D) || !IsValid(d1) || !IsValid(T) || T == 0)
    return NO_VALUE_DOUBLE;
  return NormalDensity(d1) * (std::sqrt(T) * (D * S));
}

double CWarrantCalcEngine::CalcThetaFieldData(const WarrantData& w) {
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, q = w.m_dDivYield,
               sigma = w.m_dVolatility, D = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2,
               T = w.m_dYearPeriod, r = w.m_dRisklessRate;
  if (!IsValid(S) || !IsValid(K) || !IsValid(q) || !(sigma > 0) || !IsValid(D) || !IsValid(d1) ||
      !IsValid(d2) || !IsValid(T) || T == 0 || !IsValid(r))
    return NO_VALUE_DOUBLE;
  const double decay = sigma * (NormalDensity(d1) * (D * S)) / (std::sqrt(T) + std::sqrt(T));
  const double carry = RememberedExp(-T * r) * (K * r);
  if (IsCallSide(w.m_dWarrantType))
    return NormalCdf(d1) * (q * S * D) - decay - NormalCdf(d2) * carry;
  return NormalCdf(-d2) * carry - (NormalCdf(-d1) * (q * S * D) + decay);
}

double CWarrantCalcEngine::CalcRHOFieldData(const WarrantData& w) {
  const double K = w.m_dStrikePrice, d2 = w.m_dD2, T = w.m_dYearPeriod, r = w.m_dRisklessRate;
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

namespace {

// The record's theory price at other volatilities, d1 and d2 recomputed
// from sigma as GetD1 and GetD2 compute them (the record's own d1 and d2
// are not read). What does not depend on sigma is worked out once; the
// prices are those of pricing a copy of the record to the bit.
class PriceAtVolatility {
 public:
  explicit PriceAtVolatility(const WarrantData& w)
      : S_(w.m_dUnderlyingPrice), K_(w.m_dStrikePrice), T_(w.m_dYearPeriod), D_(w.m_dDivDiscount),
        call_(w.m_dWarrantType == WARRANT_CALL) {
    const double q = w.m_dDivYield, r = w.m_dRisklessRate;
    valid_ = IsValid(S_) && IsValid(K_) && IsValid(q) && IsValid(r) && IsValid(T_) && K_ != 0 && IsValid(D_) &&
             !IsFinancedType(w.m_dWarrantType);
    if (!valid_) return;
    logMoneyness_ = std::log(S_ / K_);
    drift_ = r - q;
    sqrtT_ = std::sqrt(T_);
    discountedStrike_ = RememberedExp(-T_ * r) * K_;
  }

  // NO_VALUE_DOUBLE when a required input has no value, sigma*sqrt(T) is
  // not positive, or d1 comes out as the no-value mark.
  double operator()(double sigma) const {
    if (!valid_ || !IsValid(sigma)) return NO_VALUE_DOUBLE;
    const double sigmaSqrtT = sqrtT_ * sigma;
    if (sigmaSqrtT <= 0) return NO_VALUE_DOUBLE;
    const double d1 = (logMoneyness_ + (sigma * 0.5 * sigma + drift_) * T_) / sigmaSqrtT;
    if (!IsValid(d1)) return NO_VALUE_DOUBLE;
    const double d2 = d1 - sigmaSqrtT;
    if (!IsValid(d2)) return NO_VALUE_DOUBLE;
    double n1, n2;
    zustock::detail::NormalCdfPair(call_ ? d1 : -d1, call_ ? d2 : -d2, n1, n2);
    if (call_) return n1 * (D_ * S_) - n2 * discountedStrike_;
    return n2 * discountedStrike_ - n1 * (D_ * S_);
  }

 private:
  double S_, K_, T_, D_;
  bool call_;
  bool valid_;
  double logMoneyness_ = 0, drift_ = 0, sqrtT_ = 0, discountedStrike_ = 0;
};

}  // namespace

// Plain false position with an absolute price tolerance, as the quote
// source computes it: the search may stop near 0.01 when a cheap quote is
// already within 0.01 of the price there, or creep one-sidedly and end on
// the 40th estimate. Screens must show the same numbers, so it is kept as
// it is. The quote source prices both ends afresh in every round; the end
// that did not move keeps its price here, which is the same number.
double CWarrantCalcEngine::CalcImplyVolalitityFieldData(const WarrantData& w) {
  const double P = w.m_dPrice;
  if (!IsValid(P)) return NO_VALUE_DOUBLE;
  const PriceAtVolatility priceAt(w);
  double lo = 0.01;
  double hi = std::min(2 * w.m_dVolatility, 1.0);
  double priceLo = priceAt(lo);
  if (!IsValid(priceLo)) return NO_VALUE_DOUBLE;
  double priceHi = priceAt(hi);
  if (!IsValid(priceHi)) return NO_VALUE_DOUBLE;
  double mid = NO_VALUE_DOUBLE;
  for (int round = 0; round < 40; ++round) {
    if (priceLo >= priceHi || priceLo >= P) return 0;
    mid = (P - priceLo) * (hi - lo) / (priceHi - priceLo) + lo;
    const double priceMid = priceAt(mid);
    if (!IsValid(priceMid)) return NO_VALUE_DOUBLE;
    if (std::fabs(P - priceMid) <= 0.01) return mid;
    if (P > priceMid) {
      lo = mid;
      priceLo = priceMid;
    } else {
      hi = mid;
      priceHi = priceMid;
    }
  }
  return mid;
}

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
  std::snprintf(text, sizeof text, "%.4f", w.m_dExerciseRatio * value);
  const double rounded = std::atof(text);
  return (rounded - ask) / ask;
}
