/*
 * Holds the numbers of one warrant calculation: its inputs, quotes, d1, d2 and rates, each with a
 * marker for "not set". A new record goes through Reset, so a caller fills in what it knows and
 * the rest can be told from a real 0. Assignment, Reset and == each list the fields by hand, so a
 * new field has to be added to all three, while the copy constructor picks it up by itself.
 */
#include "zustock/WarrantData.h"

WarrantData::WarrantData() { Reset(); }

WarrantData::WarrantData(const WarrantData& other) = default;

WarrantData& WarrantData::operator=(const WarrantData& other) {
  if (this == &other) return *this;
  m_dUnderlyingPrice = other.m_dUnderlyingPrice;
  m_dStrikePrice = other.m_dStrikePrice;
  m_dYearPeriod = other.m_dYearPeriod;
  m_dVolatility = other.m_dVolatility;
  m_dRisklessRate = other.m_dRisklessRate;
  m_dWarrantType = other.m_dWarrantType;
  m_dPrice = other.m_dPrice;
  m_dExerciseRatio = other.m_dExerciseRatio;
  m_dDivDiscount = other.m_dDivDiscount;
  m_nDateFlag = other.m_nDateFlag;
  m_strDate = other.m_strDate;
  m_nExpireDate = other.m_nExpireDate;
  m_dBidPrice = other.m_dBidPrice;
  m_dAskPrice = other.m_dAskPrice;
  m_dDivYield = other.m_dDivYield;
  m_dD1 = other.m_dD1;
  m_dD2 = other.m_dD2;
  m_dExchangeRate = other.m_dExchangeRate;
  m_dFinanceRate = other.m_dFinanceRate;
  return *this;
}

WarrantData::~WarrantData() = default;

// The double fields other than the exchange rate take NO_VALUE_DOUBLE and the integer dates
// INT32_MIN, which GetRemDay's "<= 0" test then rejects.
void WarrantData::Reset() {
  m_dUnderlyingPrice = NO_VALUE_DOUBLE;
  m_dStrikePrice = NO_VALUE_DOUBLE;
  m_dYearPeriod = NO_VALUE_DOUBLE;
  m_dVolatility = NO_VALUE_DOUBLE;
  m_dRisklessRate = NO_VALUE_DOUBLE;
  m_dWarrantType = NO_VALUE_DOUBLE;
  m_dPrice = NO_VALUE_DOUBLE;
  m_dExerciseRatio = NO_VALUE_DOUBLE;
  m_dDivDiscount = NO_VALUE_DOUBLE;
  m_nDateFlag = INT32_MIN;
  m_strDate.Empty();
  m_nExpireDate = INT32_MIN;
  m_dBidPrice = NO_VALUE_DOUBLE;
  m_dAskPrice = NO_VALUE_DOUBLE;
  m_dDivYield = NO_VALUE_DOUBLE;
  m_dD1 = NO_VALUE_DOUBLE;
  m_dD2 = NO_VALUE_DOUBLE;
  // Starts at 1.0, not at the marker, so a record without a known rate counts as the same
  // currency.
  m_dExchangeRate = 1.0;
  m_dFinanceRate = NO_VALUE_DOUBLE;
}

// Doubles are compared exactly, without a tolerance, so two results that differ in the last bit
// are unequal. The date text is compared without regard to case.
bool WarrantData::operator==(const WarrantData& other) const {
  return m_dUnderlyingPrice == other.m_dUnderlyingPrice &&
         m_dStrikePrice == other.m_dStrikePrice &&
         m_dYearPeriod == other.m_dYearPeriod &&
         m_dVolatility == other.m_dVolatility &&
         m_dRisklessRate == other.m_dRisklessRate &&
         m_dWarrantType == other.m_dWarrantType &&
         m_dPrice == other.m_dPrice &&
         m_dExerciseRatio == other.m_dExerciseRatio &&
         m_dDivDiscount == other.m_dDivDiscount &&
         m_nDateFlag == other.m_nDateFlag &&
         m_strDate.CompareNoCase(other.m_strDate) == 0 &&
         m_nExpireDate == other.m_nExpireDate &&
         m_dBidPrice == other.m_dBidPrice &&
         m_dAskPrice == other.m_dAskPrice &&
         m_dDivYield == other.m_dDivYield &&
         m_dD1 == other.m_dD1 &&
         m_dD2 == other.m_dD2 &&
         m_dExchangeRate == other.m_dExchangeRate &&
         m_dFinanceRate == other.m_dFinanceRate;
}
