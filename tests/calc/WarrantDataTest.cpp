/*
 * Checks that a warrant record resets to no value, is copied whole and is compared member by
 * member. Filled supplies a record with every member set, and the table of member pointers drives
 * the loops over the doubles. A double added to WarrantData must be added to that table too, or no
 * test here will notice that it is missing from reset, copy or comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zustock/WarrantData.h"

namespace {

// Every double member, so that each one is shown to take part in ==.
constexpr double WarrantData::*kDoubles[] = {
    &WarrantData::m_dUnderlyingPrice, &WarrantData::m_dStrikePrice, &WarrantData::m_dYearPeriod,
    &WarrantData::m_dVolatility,      &WarrantData::m_dRisklessRate, &WarrantData::m_dWarrantType,
    &WarrantData::m_dPrice,           &WarrantData::m_dExerciseRatio, &WarrantData::m_dDivDiscount,
    &WarrantData::m_dBidPrice,        &WarrantData::m_dAskPrice,    &WarrantData::m_dDivYield,
    &WarrantData::m_dD1,              &WarrantData::m_dD2,          &WarrantData::m_dExchangeRate,
    &WarrantData::m_dFinanceRate,
};

WarrantData Filled() {
  WarrantData w;
  double v = 1.5;
  // The doubles get 2.5, 3.5 and so on up to 17.5, all different, so a member copied into the
  // wrong place shows. None is 1.0, so the reset of the exchange rate shows as well.
  for (auto member : kDoubles) w.*member = (v += 1.0);
  w.m_nDateFlag = 1;
  w.m_strDate = "2024/3/15";
  w.m_nExpireDate = 20241231;
  return w;
}

TEST(WarrantData, ResetLeavesNoValueExceptTheExchangeRate) {
  WarrantData w = Filled();
  w.Reset();
  for (auto member : kDoubles) {
    if (member == &WarrantData::m_dExchangeRate) continue;
    EXPECT_EQ(w.*member, NO_VALUE_DOUBLE);
  }
  EXPECT_EQ(w.m_dExchangeRate, 1.0);
  EXPECT_EQ(w.m_nDateFlag, INT32_MIN);
  EXPECT_EQ(w.m_nExpireDate, INT32_MIN);
  EXPECT_TRUE(w.m_strDate.IsEmpty());
  EXPECT_TRUE(w == WarrantData());
}

TEST(WarrantData, CopyAndAssignmentCarryEveryMember) {
  const WarrantData source = Filled();
  WarrantData copied(source);
  EXPECT_TRUE(copied == source);
  WarrantData assigned;
  assigned = source;
  EXPECT_TRUE(assigned == source);
  EXPECT_EQ(assigned.m_strDate, CString("2024/3/15"));
  // A second name for the same object: the assignment below must leave the record and its date
  // text intact when source and target are one.
  WarrantData& self = assigned;
  assigned = self;
  EXPECT_TRUE(assigned == source);
}

TEST(WarrantData, EveryMemberTakesPartInEquality) {
  const WarrantData base = Filled();
  for (size_t i = 0; i < std::size(kDoubles); ++i) {
    SCOPED_TRACE(i);
    WarrantData other = base;
    // A quarter is exact in binary at these sizes, so the member surely changes.
    other.*kDoubles[i] += 0.25;
    EXPECT_FALSE(other == base);
    EXPECT_TRUE(other != base);
  }
  WarrantData other = base;
  other.m_nDateFlag = 2;
  EXPECT_FALSE(other == base);
  other = base;
  other.m_nExpireDate = 20250101;
  EXPECT_FALSE(other == base);
  other = base;
  other.m_strDate = "2024/3/16";
  EXPECT_FALSE(other == base);
}

TEST(WarrantData, DateTextComparesIgnoringCase) {
  WarrantData a, b;
  a.m_strDate = "Mar/15/2024";
  b.m_strDate = "MAR/15/2024";
  EXPECT_TRUE(a == b);
}

// Plain floating-point equality: a NaN member makes even a record unequal
// to its own copy, and 0.0 equals -0.0.
TEST(WarrantData, DoublesUsePlainEquality) {
  WarrantData a;
  a.m_dVolatility = std::numeric_limits<double>::quiet_NaN();
  const WarrantData b = a;
  EXPECT_FALSE(a == b);
  WarrantData c, d;
  c.m_dPrice = 0.0;
  d.m_dPrice = -0.0;
  EXPECT_TRUE(c == d);
}

}  // namespace
