#pragma once
// CWarrantCalcEngine: record-based calculators of warrants (and, through
// the option engine's field path, of options). All operations are static,
// stateless and safe on any thread; none throws. A result of
// NO_VALUE_DOUBLE means a required input had no value or a guard failed.
//
// The record's d1 and d2 are read as they stand (the producer computes
// them with COptCalcEngine::GetD1 and GetD2), and m_dDivDiscount is the
// discount factor e^(-qT). Types 0 (call) and 2 (bull) take the call side
// of the greeks, every other type value the put side.
#include "zustock/Export.h"
#include "zustock/Types.h"
#include "zustock/WarrantData.h"

class ZUSTOCK_API CWarrantCalcEngine {
 public:
  CWarrantCalcEngine() = default;
  CWarrantCalcEngine(const CWarrantCalcEngine&) = default;
  CWarrantCalcEngine& operator=(const CWarrantCalcEngine&) = default;
  virtual ~CWarrantCalcEngine() = default;

  // Delta per unit of underlying; needs sigma > 0.
  static double CalcDeltaFieldData(const WarrantData& data);
  // Gamma; needs sigma > 0 and T != 0.
  static double CalcGammaFieldData(const WarrantData& data);
  // Theta per year (the field layer divides by 365); needs sigma > 0, T != 0.
  static double CalcThetaFieldData(const WarrantData& data);
  // Vega per 1.0 of volatility (not per point); needs sigma > 0, T != 0.
  static double CalcVegaFieldData(const WarrantData& data);
  // Rho per 1.0 of rate; needs sigma > 0.
  static double CalcRHOFieldData(const WarrantData& data);
  // Black-Scholes price per unit of underlying; types 0 and 1 (any type
  // other than 0, 2 and 3 prices as a put).
  static double CalcTheoryPriceFieldData(const WarrantData& data);
  // Types 2 and 3: m_dFinanceRate*K*T plus the intrinsic value.
  static double CalcFETheoryPriceFieldData(const WarrantData& data);
  // False position on sigma between 0.01 and min(2*m_dVolatility, 1.0) for
  // m_dPrice: at most 40 rounds, done when the price is within 0.01 (an
  // absolute price tolerance); 0 when m_dPrice is not above the price at
  // 0.01 or the bracket does not rise.
  static double CalcImplyVolalitityFieldData(const WarrantData& data);
  // Types 2 and 3: the financing rate per year that m_dPrice implies.
  static double CalcImplyFinExpFieldData(const WarrantData& data);
  // m_dExchangeRate*S over the price (times the exercise ratio when it is
  // positive), scaled by x; needs m_dPrice > 0.
  static double CalcLeverRatioFieldData(double x, const WarrantData& data);
  // (U - ask) / ask, U = exercise ratio times the theoretical value rounded
  // to 4 decimals; needs a positive ask and a positive theoretical value.
  static double CalcGainProfitRateFieldData(const WarrantData& data);
};
