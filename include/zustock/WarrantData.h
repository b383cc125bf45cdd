#pragma once
// WarrantData: one calculation record of the derivative calculators, filled
// by the warrant and option engines and read by the record-based
// calculators of CWarrantCalcEngine and COptCalcEngine.
#include <cstdint>

#include "zustock/Export.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"

// Product type codes held in m_dWarrantType (as doubles). Bull and bear are
// priced as intrinsic value plus financing cost; for greeks the bull type
// behaves as a call and the bear type as a put.
inline constexpr int WARRANT_CALL = 0;
inline constexpr int WARRANT_PUT = 1;
inline constexpr int WARRANT_BULL = 2;
inline constexpr int WARRANT_BEAR = 3;

// Why an implied-volatility search gave its answer. Searches look for the
// volatility between IV_MIN_VOLATILITY and IV_MAX_VOLATILITY (decimals per
// year) that reprices the quote; any other reason comes with NO_VALUE_DOUBLE.
enum class IVReason : int32_t {
  Found = 0,        // the volatility reprices the quote to near machine precision
  NoPrice,          // the quote has no value or is not above 0
  NoInputs,         // S, K, T, r or the carry has no value, or K or S not above 0
  Expired,          // no time left to expiry
  BelowLowerBound,  // at or below the price at the lowest volatility (below intrinsic value)
  AboveUpperBound,  // above the price at the highest volatility (the underlying's price)
  NotAnOption,      // the bull and bear types, priced by financing instead
};
inline constexpr double IV_MIN_VOLATILITY = 1e-4;
inline constexpr double IV_MAX_VOLATILITY = 10.0;

// A short text for the host's display: "found", "no price", "no inputs",
// "expired", "below bound", "above bound", "not an option".
ZUSTOCK_API const char* IVReasonText(IVReason reason);

// Every double is NO_VALUE_DOUBLE when it has no value; rates, yields and
// volatilities are decimals per year, times are years, prices are in the
// instrument's own units (not scaled integers).
struct ZUSTOCK_API WarrantData {
  double m_dUnderlyingPrice;  // S
  double m_dStrikePrice;      // K
  double m_dYearPeriod;       // T, years to expiry
  double m_dVolatility;       // sigma, annual
  double m_dRisklessRate;     // r
  double m_dWarrantType;      // WARRANT_CALL … WARRANT_BEAR as a double
  double m_dPrice;            // derivative price per unit of underlying
  double m_dExerciseRatio;    // units of underlying per warrant
  // e^(-qT) for the warrant calculators and every record producer; the
  // option engine's own price and implied volatility read it as the rate c.
  double m_dDivDiscount;
  int32_t m_nDateFlag;        // > 0: the record-based day count may run
  CString m_strDate;          // start of the day count, "%d/%d/%d" y/m/d
  int32_t m_nExpireDate;      // YYYYMMDD
  double m_dBidPrice;         // as quoted
  double m_dAskPrice;         // as quoted
  double m_dDivYield;         // q, continuous
  double m_dD1;
  double m_dD2;
  double m_dExchangeRate;     // applied to S in the leverage ratio
  double m_dFinanceRate;      // annual financing rate of types 2 and 3

  // Runs Reset.
  WarrantData();
  WarrantData(const WarrantData& other);
  // Copies every member; assigning a record to itself does nothing.
  WarrantData& operator=(const WarrantData& other);
  ~WarrantData();

  // Every double becomes NO_VALUE_DOUBLE except m_dExchangeRate (1.0); the
  // two integers become INT32_MIN and the date text becomes empty.
  void Reset();

  // Doubles compare with plain floating-point equality (a NaN member makes
  // two records unequal), the integers exactly, the date text ignoring case.
  bool operator==(const WarrantData& other) const;
  bool operator!=(const WarrantData& other) const { return !(*this == other); }
};

static_assert(sizeof(WarrantData) == 9 * 8 + 8 + sizeof(CString) + 8 + 7 * 8,
              "WarrantData members are laid out in declaration order");
