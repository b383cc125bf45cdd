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
#include <vector>

#include "zustock/Export.h"
#include "zustock/Field.h"
#include "zustock/Types.h"
#include "zustock/WarrantData.h"

class CStockKey;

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
  // The volatility between IV_MIN_VOLATILITY and IV_MAX_VOLATILITY at which
  // the Black-Scholes price (m_dDivDiscount read as e^(-qT)) is m_dPrice,
  // to near machine precision; NO_VALUE_DOUBLE when there is none, with the
  // reason in the second form. The record's own volatility, d1 and d2 are
  // not read.
  static double CalcImplyVolalitityFieldData(const WarrantData& data);
  static double CalcImplyVolalitityFieldData(const WarrantData& data, IVReason& reason);
  // Types 2 and 3: the financing rate per year that m_dPrice implies.
  static double CalcImplyFinExpFieldData(const WarrantData& data);
  // m_dExchangeRate*S over the price (times the exercise ratio when it is
  // positive), scaled by x; needs m_dPrice > 0.
  static double CalcLeverRatioFieldData(double x, const WarrantData& data);
  // (U - ask) / ask, U = exercise ratio times the theoretical value rounded
  // to 4 decimals; needs a positive ask and a positive theoretical value.
  static double CalcGainProfitRateFieldData(const WarrantData& data);

  // ---- warrants from live keys ---------------------------------------------
  // The caller's params override inputs by position: [0] volatility,
  // [1] underlying price, [2] years to expiry. Types are WARRANT_CALL …
  // WARRANT_BEAR. Texts are "--" and results NO_VALUE_DOUBLE for anything
  // that cannot be made; nothing throws.

  // Symbol type 1 with subtype 2.
  static bool IsWarrantSymbol(const int& symbolType, const int& subType);
  // Fills data from the two keys and the caller's numbers; false (data
  // untouched) only when a key is null. The fifth argument is not read.
  static bool CalcWarrantData(const CStockKey* pWarrant, const CStockKey* pUnderlying, int type, double strike,
                              double unused, double riskless, const std::vector<double>& params, WarrantData& data);
  // One field of the record with its text (137-144, 265-267, 320). Fields
  // 266 and 267 set the record's m_dPrice from its bid or ask.
  static double CalcWarrantFieldData(Field field, WarrantData& data, CString& text);
  // One field from the keys: the record's fields, and 266-271, 320, 321,
  // 423. Results of 268 (with a price in params) and 423 are scaled by
  // 10^(the underlying's decimal point).
  static double CalcWarrantFieldData(Field field, const CStockKey* pWarrant, const CStockKey* pUnderlying, int type,
                                     double strike, double unused, double riskless,
                                     const std::vector<double>& params, CString& text);
  // Days to expiry from the key's field 254 (392 for symbol type 16 with
  // subtype 204): 1 with days set when the field has a value, else 0.
  static int GetRemDay(const CStockKey* pKey, int& days);
  // Days from m_strDate (y/m/d) to m_nExpireDate, both counted, as local
  // midnights; needs m_nDateFlag > 0. 0 (days untouched) for a date the
  // local-time conversion rejects.
  static int GetRemDay(const WarrantData& data, int& days);
  // Info table 29 by the underlying's market: the rate of column 1 in
  // percent, as a decimal; 0.0 when there is none. The warrant is not read.
  static double GetRisklessRData(const CStockKey* pWarrant, CStockKey* pUnderlying);
  // Info table 29 by the underlying's market: column 2; 1.0 when there is none.
  static double GetExchangeRate(const CStockKey* pWarrant, const CStockKey* pUnderlying);
  // Info table 30 by the key's id: column 3 (141 and others) or 4-7 (261-264)
  // read raw; text = that column when the value is > 0. NO_VALUE_DOUBLE
  // without a row.
  static double GetVolatilityFieldDataByInfoData(int field, const CStockKey* pKey, const CStockKey* unused,
                                                 CString& text);
};
