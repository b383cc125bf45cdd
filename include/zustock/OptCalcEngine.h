#pragma once
// COptCalcEngine: the normal-distribution and Black-Scholes primitives
// shared by the derivative calculators, and the option engine's
// record-based calculators. All operations are static, stateless and safe
// on any thread; none throws. A result of NO_VALUE_DOUBLE means a required
// input had no value or a guard failed.
#include <vector>

#include "zustock/Export.h"
#include "zustock/Field.h"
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
  // The volatility between IV_MIN_VOLATILITY and IV_MAX_VOLATILITY at which
  // the price with carry rate c is m_dPrice, to near machine precision;
  // NO_VALUE_DOUBLE when there is none (types 2 and 3, missing inputs, a
  // quote outside the prices of that range), with the reason in the second
  // form.
  static double CalcImplyVolalitityFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);
  static double CalcImplyVolalitityFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data,
                                             IVReason& reason);
  // As CWarrantCalcEngine::CalcImplyFinExpFieldData.
  static double CalcImplyFinExpFieldData(CStockKey* pOption, CStockKey* pUnderlying, const WarrantData& data);

  // ---- options from live keys ----------------------------------------------
  // params as for CWarrantCalcEngine: [0] volatility, [1] underlying price,
  // [2] years. Types 0 call, 1 put (2, 3 the financed types). Texts are
  // "--" and results NO_VALUE_DOUBLE for anything that cannot be made.

  // Symbol types 6, 7, 9, 10, 13, 14, 18, 19 (the subtype is not read).
  static bool IsOptSymbol(const int& symbolType, const int& subType);
  // Futures symbol types (6, 8, 13, 18, 23): an option on one is priced
  // on a futures price, by Black-76.
  static bool IsFuturesSymbol(const int& symbolType);
  // Fills data for an option: the option's own price (no exercise ratio),
  // the dividend per share as a yield q = dividend / S (no value without a
  // dividend). An underlying of a futures symbol type (6, 8, 13, 18, 23) is
  // a futures price: Black-76, the carry yield q is the rate r (so S*e^(-qT)
  // is the discounted futures price) and the dividend is not read. False
  // only when a key is null.
  static bool CalcOptData(const CStockKey* pOption, const CStockKey* pUnderlying, int type, double strike,
                          double dividend, double riskless, const std::vector<double>& params, WarrantData& data);
  // One field of the record (137-140, 142-144, 265-267, 320). Fields 266
  // and 267 set the record's m_dPrice to its bid or ask.
  static double CalcOptFieldData(Field field, WarrantData& data, CString& text);
  // One field from the keys (the record's fields, 266-270, 320, 321).
  static double CalcOptFieldData(Field field, const CStockKey* pOption, const CStockKey* pUnderlying, int type,
                                 double strike, double dividend, double riskless, const std::vector<double>& params,
                                 CString& text);
  // One greek (137-140, 144) straight from the keys with carry rate q:
  // 1 when the field is one of them and the inputs were taken (out may
  // still be NO_VALUE_DOUBLE), 0 when rejected. An underlying price that is
  // not above 0 is rejected, and out never holds NaN or an infinity.
  static int CalcOptGreek(CStockKey* pUnderlying, CStockKey* pOption, double& out, Field field, int type,
                          double strike, double q, double r, const std::vector<double>& params);
  // Days to expiry from the option's field 254: 1 with days set, else 0.
  static int GetRemDay(CStockKey* pOption, int& days);
  // Info table 14, column 1 of the first row, in percent: as a decimal;
  // 0.0 without it.
  static double GetRisklessRData();
  // Info table 15: column 4 of the first row whose columns 1-3 are code,
  // "%d" of a and "%d" of b (case-sensitive); 0.0 without one.
  static double GetOptionDPS(const char* code, int a, int b);
};
