#pragma once
// Records as the warrant and option engines fill them: m_dDivDiscount is
// e^(-qT) and d1, d2 come from GetD1 and GetD2.
#include <cmath>

#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantData.h"

namespace calctest {

struct Inputs {
  double S, K, T, sigma, r, q, type;
};

inline WarrantData MakeRecord(const Inputs& in) {
  WarrantData w;
  w.m_dUnderlyingPrice = in.S;
  w.m_dStrikePrice = in.K;
  w.m_dYearPeriod = in.T;
  w.m_dVolatility = in.sigma;
  w.m_dRisklessRate = in.r;
  w.m_dDivYield = in.q;
  w.m_dDivDiscount = std::exp(-in.q * in.T);
  w.m_dWarrantType = in.type;
  const double sigmaSqrtT = std::sqrt(in.T) * in.sigma;
  w.m_dD1 = COptCalcEngine::GetD1(in.S, in.K, in.q, in.r, in.sigma, in.T, sigmaSqrtT);
  w.m_dD2 = COptCalcEngine::GetD2(w.m_dD1, sigmaSqrtT);
  return w;
}

}  // namespace calctest
