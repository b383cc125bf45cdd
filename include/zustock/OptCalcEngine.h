#pragma once
// COptCalcEngine: the normal-distribution and Black-Scholes primitives
// shared by the derivative calculators, and the option engine's
// record-based calculators. All operations are static, stateless and safe
// on any thread; none throws. A result of NO_VALUE_DOUBLE means a required
// input had no value or a guard failed.
#include "zustock/Export.h"
#include "zustock/Types.h"
#include "zustock/WarrantData.h"

class CStockKey;

class ZUSTOCK_API COptCalcEngine {
 public:
  COptCalcEngine() = default;
  COptCalcEngine(const COptCalcEngine&) = default;
  COptCalcEngine& operator=(const COptCalcEngine&) = default;
  virtual ~COptCalcEngine() = default;

  // Cumulative standard normal N(x) by Abramowitz-Stegun 26.2.17 (absolute
  // error below 7.5e-8); NO_VALUE_DOUBLE for NO_VALUE_DOUBLE.
  static double NormDist(double x);
  // The standard normal density phi(x) (not an inverse, despite the name);
  // NO_VALUE_DOUBLE for NO_VALUE_DOUBLE.
  static double RevNormDist(double x);
  // d1 with dividend yield q; sigmaSqrtT is sqrt(T)*sigma, computed by the
  // caller. NO_VALUE_DOUBLE when an input has no value, K == 0 or
  // sigmaSqrtT <= 0.
  static double GetD1(double S, double K, double q, double r, double sigma, double T, double sigmaSqrtT);
  // d1 - sigmaSqrtT; NO_VALUE_DOUBLE when either has no value.
  static double GetD2(double d1, double sigmaSqrtT);
  // Calendar days to years (365-day year, negative days count as 0); an
  // answer of exactly 0 becomes 1e-10.
  static double CalcYearPeriod(int days);

  // Record-based calculators of the option engine. The two keys are not
  // read. CalcTheoryPriceFieldData and CalcImplyVolalitityFieldData read
  // m_dDivDiscount as a continuous carry rate c, not as a discount factor.

  // Black-Scholes price from the record's d1 and d2 with carry rate c;
  // types 0 and 1 only.
  static double CalcTheoryPriceFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);
  // As CWarrantCalcEngine::CalcFETheoryPriceFieldData.
  static double CalcFETheoryPriceFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);
  // Newton search on sigma for m_dPrice with carry rate c: at most 40
  // steps, done when a step changes sigma by less than 0.01; 0 when a step
  // goes below zero; NO_VALUE_DOUBLE for types 2 and 3 and missing inputs.
  static double CalcImplyVolalitityFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);
  // As CWarrantCalcEngine::CalcImplyFinExpFieldData.
  static double CalcImplyFinExpFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);
};
