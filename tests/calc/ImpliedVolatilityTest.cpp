// The two implied-volatility searches: the warrant engine's false position
// on the price and the option engine's Newton steps on sigma.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Records.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using calctest::Inputs;
using calctest::MakeRecord;
using W = CWarrantCalcEngine;
constexpr double kNo = NO_VALUE_DOUBLE;

double PriceAt(Inputs in, double sigma) {
  in.sigma = sigma;
  return W::CalcTheoryPriceFieldData(MakeRecord(in));
}

// A quote priced at trueSigma, searched from the record volatility start.
WarrantData Quote(Inputs in, double trueSigma, double start) {
  WarrantData w = MakeRecord(in);
  w.m_dPrice = PriceAt(in, trueSigma);
  w.m_dVolatility = start;
  return w;
}

// Ten at the money, half a year: the price is nearly straight in sigma, so
// the first secant lands within the tolerance and the result is that secant.
// The upper end is twice the record volatility, at most 1.
TEST(WarrantImpliedVolatility, FirstSecantRunsToTwiceTheRecordVolatilityCappedAtOne) {
  const Inputs in{10, 10, 0.5, 0.45, 0.02, 0, WARRANT_CALL};
  const double quote = PriceAt(in, 0.45);
  const struct {
    double start, hi;
  } cases[] = {{0.3, 0.6}, {0.5, 1.0}, {0.7, 1.0}, {3.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const double lo = 0.01, priceLo = PriceAt(in, lo), priceHi = PriceAt(in, c.hi);
    const double secant = (quote - priceLo) * (c.hi - lo) / (priceHi - priceLo) + lo;
    ASSERT_LE(std::fabs(PriceAt(in, secant) - quote), 0.01);
    WarrantData w = MakeRecord(in);
    w.m_dPrice = quote;
    w.m_dVolatility = c.start;
    EXPECT_EQ(W::CalcImplyVolalitityFieldData(w), secant);
  }
  // The two upper ends give different first secants, so the cases above
  // tell them apart.
  const double s6 = (quote - PriceAt(in, 0.01)) * 0.59 / (PriceAt(in, 0.6) - PriceAt(in, 0.01)) + 0.01;
  const double s10 = (quote - PriceAt(in, 0.01)) * 0.99 / (PriceAt(in, 1.0) - PriceAt(in, 0.01)) + 0.01;
  EXPECT_NE(s6, s10);
}

TEST(WarrantImpliedVolatility, ZeroAndNoValue) {
  const Inputs in{100, 95, 0.5, 0.25, 0.03, 0.01, WARRANT_CALL};
  const double floorPrice = PriceAt(in, 0.01);
  const struct {
    const char* name;
    double price, start, want;
  } cases[] = {
      {"quote below the price at 0.01", floorPrice - 0.5, 0.3, 0},
      {"quote at the price at 0.01", floorPrice, 0.3, 0},
      {"upper end below 0.01", PriceAt(in, 0.2), 0.004, 0},
      {"no quote", kNo, 0.3, kNo},
      {"no record volatility: the upper end is negative", PriceAt(in, 0.2), kNo, kNo},
      {"record volatility 0: the upper end is 0", PriceAt(in, 0.2), 0.0, kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WarrantData w = MakeRecord(in);
    w.m_dPrice = c.price;
    w.m_dVolatility = c.start;
    EXPECT_EQ(W::CalcImplyVolalitityFieldData(w), c.want);
  }
  const struct {
    const char* name;
    double WarrantData::*member;
    double value;
  } broken[] = {
      {"bull", &WarrantData::m_dWarrantType, 2.0}, {"bear", &WarrantData::m_dWarrantType, 3.0},
      {"K zero", &WarrantData::m_dStrikePrice, 0.0}, {"q", &WarrantData::m_dDivYield, kNo},
      {"D", &WarrantData::m_dDivDiscount, kNo},      {"T", &WarrantData::m_dYearPeriod, kNo},
      {"r", &WarrantData::m_dRisklessRate, kNo},     {"S", &WarrantData::m_dUnderlyingPrice, kNo},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    WarrantData w = Quote(in, 0.2, 0.3);
    w.*(b.member) = b.value;
    EXPECT_EQ(W::CalcImplyVolalitityFieldData(w), kNo);
  }
}

// The search uses the record's q for d1 and its D for the price, and leaves
// the record's own d1 and d2 aside.
TEST(WarrantImpliedVolatility, RepricesFromTheInputsNotFromTheRecordD1) {
  const Inputs in{100, 95, 0.5, 0.25, 0.03, 0.01, WARRANT_PUT};
  WarrantData w = Quote(in, 0.25, 0.3);
  const double found = W::CalcImplyVolalitityFieldData(w);
  EXPECT_LE(std::fabs(PriceAt(in, found) - w.m_dPrice), 0.01);
  w.m_dD1 = kNo;
  w.m_dD2 = kNo;
  EXPECT_EQ(W::CalcImplyVolalitityFieldData(w), found);
}

// Known limitation, kept because screens must agree with the quote source:
// the tolerance is 0.01 of price, so a cheap quote is "found" as soon as a
// price within 0.01 of it turns up, here just above 0.01 for a quote that
// 30 % priced.
TEST(WarrantImpliedVolatility, CheapQuoteStopsNearTheLowerEnd) {
  const Inputs in{10, 14, 0.1, 0.3, 0.02, 0, WARRANT_CALL};
  const WarrantData w = Quote(in, 0.3, 0.3);
  ASSERT_LT(w.m_dPrice, 0.001);
  const double found = W::CalcImplyVolalitityFieldData(w);
  EXPECT_NEAR(found, 0.0109949828, 1e-10);
  EXPECT_LE(std::fabs(PriceAt(in, found) - w.m_dPrice), 0.01);
}

// Known limitation, kept: on a convex stretch of the price the false
// position creeps from one side (the upper end never moves) and the 40th
// estimate is returned although its price is still 0.03 off the quote.
TEST(WarrantImpliedVolatility, OneSidedCreepEndsOnTheFortiethEstimate) {
  const Inputs in{100, 80, 0.25, 0.2, 0.02, 0, WARRANT_PUT};
  const WarrantData w = Quote(in, 0.2, 0.5);
  const double found = W::CalcImplyVolalitityFieldData(w);
  EXPECT_NEAR(found, 0.1462489548, 1e-10);
  EXPECT_GT(std::fabs(PriceAt(in, found) - w.m_dPrice), 0.03);
  EXPECT_LT(found, 0.2);
}

WarrantData OptionQuote(Inputs in, double trueSigma, double carry) {
  in.q = carry;
  WarrantData w = MakeRecord(in);
  w.m_dPrice = PriceAt(in, trueSigma);
  w.m_dDivDiscount = carry;  // the option engine reads member 9 as the rate
  w.m_dVolatility = kNo;     // not read
  return w;
}

double OptionIv(const WarrantData& w) { return COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w); }
double LiteralOptionSearch(const WarrantData& w);

TEST(OptionImpliedVolatility, ConvergesWithinOneVolatilityPoint) {
  const struct {
    Inputs in;
    double sigma;
  } cases[] = {
      {{100, 100, 0.5, 0, 0.03, 0, WARRANT_CALL}, 0.25}, {{100, 110, 1.0, 0, 0.03, 0.02, WARRANT_CALL}, 0.4},
      {{100, 90, 0.25, 0, 0.05, 0, WARRANT_PUT}, 0.3},   {{50, 55, 2.0, 0, 0.01, 0.03, WARRANT_PUT}, 0.15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.K << " " << c.in.type);
    const WarrantData w = OptionQuote(c.in, c.sigma, c.in.q);
    EXPECT_NEAR(OptionIv(w), c.sigma, 0.01);
  }
}

TEST(OptionImpliedVolatility, ZeroAndNoValue) {
  // Below the no-arbitrage bound S - K*e^(-rT) (0.5 here) the first step
  // from the start of about 0.14 goes below zero.
  WarrantData tooCheap = OptionQuote({100, 101, 0.5, 0, 0.03, 0, WARRANT_CALL}, 0.2, 0);
  tooCheap.m_dPrice = 0.01;
  EXPECT_EQ(OptionIv(tooCheap), 0);
  // At the money forward the start sqrt(2*|ln(S/K) + rT| / T) is 0, which
  // d1 refuses: no value, whatever the quote.
  EXPECT_EQ(OptionIv(OptionQuote({100, 100, 0.5, 0, 0.0, 0, WARRANT_CALL}, 0.3, 0)), kNo);

  const struct {
    const char* name;
    double WarrantData::*member;
    double value;
  } broken[] = {
      {"S", &WarrantData::m_dUnderlyingPrice, kNo}, {"K", &WarrantData::m_dStrikePrice, kNo},
      {"K zero", &WarrantData::m_dStrikePrice, 0.0}, {"r", &WarrantData::m_dRisklessRate, kNo},
      {"T", &WarrantData::m_dYearPeriod, kNo},      {"T zero", &WarrantData::m_dYearPeriod, 0.0},
      {"c", &WarrantData::m_dDivDiscount, kNo},     {"bull", &WarrantData::m_dWarrantType, 2.0},
      {"bear", &WarrantData::m_dWarrantType, 3.0},  {"no quote", &WarrantData::m_dPrice, kNo},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    WarrantData w = OptionQuote({100, 95, 0.5, 0, 0.03, 0.01, WARRANT_CALL}, 0.25, 0.01);
    ASSERT_NE(OptionIv(w), kNo);
    w.*(b.member) = b.value;
    EXPECT_EQ(OptionIv(w), kNo);
  }
  // d2 that comes out as the no-value mark is no value, as d1 is: with
  // S = K, T = 1 and r = 2^61 the start is 2^31, and a carry rate of 2^62
  // makes d1 exactly 0 and d2 exactly -2^31.
  WarrantData noD2 = OptionQuote({100, 100, 1.0, 0, 0x1p61, 0, WARRANT_CALL}, 0.2, 0);
  noD2.m_dDivDiscount = 0x1p62;
  noD2.m_dPrice = 1e-9;
  EXPECT_EQ(COptCalcEngine::GetD1(100, 100, 0x1p62, 0x1p61, 0x1p31, 1.0, 0x1p31), 0.0);
  EXPECT_EQ(OptionIv(noD2), kNo);
  EXPECT_EQ(LiteralOptionSearch(noD2), kNo);
}

// The slope of the steps is S*phi(d1)*sqrt(T) without the carry factor, so
// with a carry the steps are off scale but still end within a point.
TEST(OptionImpliedVolatility, CarryRateChangesThePriceNotTheSlope) {
  const Inputs in{100, 105, 1.0, 0, 0.03, 0, WARRANT_CALL};
  const WarrantData noCarry = OptionQuote(in, 0.3, 0), carry = OptionQuote(in, 0.3, 0.1);
  EXPECT_NE(noCarry.m_dPrice, carry.m_dPrice);
  EXPECT_NEAR(OptionIv(noCarry), 0.3, 0.01);
  EXPECT_NEAR(OptionIv(carry), 0.3, 0.01);
}

// Known limitation, kept: far from the money the slope is small but so is
// the price difference, and a step below one point ends the search before
// the volatility is reached.
TEST(OptionImpliedVolatility, FlatPriceStopsBeforeTheVolatility) {
  const WarrantData w = OptionQuote({100, 85, 0.1, 0, 0.03, 0, WARRANT_CALL}, 0.1, 0);
  EXPECT_NEAR(OptionIv(w), 0.1376413641, 1e-10);
}

// The searches as the quote source writes them: a copy of the record,
// every end priced afresh through GetD1, GetD2 and the record calculators.
double LiteralWarrantSearch(const WarrantData& data) {
  using O = COptCalcEngine;
  if (data.m_dPrice == kNo) return kNo;
  WarrantData w = data;
  auto price = [&w](double sigma) {
    w.m_dD1 = O::GetD1(w.m_dUnderlyingPrice, w.m_dStrikePrice, w.m_dDivYield, w.m_dRisklessRate, sigma,
                       w.m_dYearPeriod, std::sqrt(w.m_dYearPeriod) * sigma);
    w.m_dD2 = O::GetD2(w.m_dD1, std::sqrt(w.m_dYearPeriod) * sigma);
    if (w.m_dD1 == kNo || w.m_dD2 == kNo) return kNo;
    return W::CalcTheoryPriceFieldData(w);
  };
  double lo = 0.01, hi = std::min(2 * w.m_dVolatility, 1.0), mid = kNo;
  for (int i = 0; i < 40; ++i) {
    const double pl = price(lo);
    if (pl == kNo) return kNo;
    const double ph = price(hi);
    if (ph == kNo) return kNo;
    if (pl >= ph || pl >= w.m_dPrice) return 0;
    mid = (w.m_dPrice - pl) * (hi - lo) / (ph - pl) + lo;
    const double pm = price(mid);
    if (pm == kNo) return kNo;
    if (std::fabs(w.m_dPrice - pm) <= 0.01) return mid;
    (w.m_dPrice > pm ? lo : hi) = mid;
  }
  return mid;
}

double LiteralOptionSearch(const WarrantData& w) {
  using O = COptCalcEngine;
  const double S = w.m_dUnderlyingPrice, K = w.m_dStrikePrice, r = w.m_dRisklessRate, T = w.m_dYearPeriod,
               c = w.m_dDivDiscount;
  if (S == kNo || K == kNo || r == kNo || T == kNo || c == kNo || T == 0 || w.m_dWarrantType == 2 ||
      w.m_dWarrantType == 3 || w.m_dPrice == kNo)
    return kNo;
  const double s = w.m_dWarrantType == 0 ? 1 : -1, Dc = std::exp(-c * T);
  double sigma = std::sqrt(2 * std::fabs(std::log(S / K) + r * T) / T), next = sigma;
  for (int i = 0; i < 40; ++i) {
    const double d1 = O::GetD1(S, K, c, r, sigma, T, std::sqrt(T) * sigma);
    const double d2 = O::GetD2(d1, std::sqrt(T) * sigma);
    if (d1 == kNo || d2 == kNo) return kNo;
    const double V = S * O::RevNormDist(d1) * std::sqrt(T);
    if (V == 0) return kNo;
    const double f = s * S * Dc * O::NormDist(s * d1) - std::exp(-r * T) * s * K * O::NormDist(s * d2) - w.m_dPrice;
    next = sigma - f / V;
    if (next < 0) return 0;
    if (std::fabs(next - sigma) < 0.01) return next;
    sigma = next;
  }
  return next;
}

// The searches keep the unmoved end's price and take ln(S/K) once; that
// must not change a bit of any answer, converged, stalled, 0 or no value.
TEST(ImpliedVolatility, SearchesMatchTheLiteralFormulasToTheBit) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int zeros = 0, noValues = 0, values = 0;  // of the two searches together
  for (int i = 0; i < 3000; ++i) {
    const Inputs in{100, 50 + 100 * unit(random), 0.01 + 3 * unit(random), 0.02 + 0.9 * unit(random),
                    0.1 * unit(random), 0.05 * unit(random), double(i % 4)};
    WarrantData w = MakeRecord(in);
    w.m_dPrice = (i % 5 == 0 ? 0.02 : 1.0) * 40 * unit(random);
    w.m_dVolatility = 0.05 + 0.8 * unit(random);
    SCOPED_TRACE(i);
    const double warrant = W::CalcImplyVolalitityFieldData(w);
    EXPECT_EQ(warrant, LiteralWarrantSearch(w));
    w.m_dDivDiscount = in.q;
    const double option = OptionIv(w);
    EXPECT_EQ(option, LiteralOptionSearch(w));
    for (double v : {warrant, option}) (v == 0 ? zeros : v == kNo ? noValues : values)++;
  }
  EXPECT_GT(zeros, 100);
  EXPECT_GT(noValues, 100);
  EXPECT_GT(values, 1000);
}

}  // namespace
