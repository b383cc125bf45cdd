// Greeks, prices, financing, leverage and gain rate of the record-based
// calculators, and their no-value rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "Records.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using calctest::MakeRecord;
using W = CWarrantCalcEngine;
using Calculator = double (*)(const WarrantData&);

// S 100, K 95, half a year, 25 %, r 3 %, q 1 %.
WarrantData Base(double type = WARRANT_CALL) { return MakeRecord({100, 95, 0.5, 0.25, 0.03, 0.01, type}); }

// One way to spoil a record: the pointer to member picks the field and value replaces what it
// held. One loop can then spoil any double of WarrantData, and name says in a failure message
// which case it was.
struct Breaker {
  const char* name;
  double WarrantData::*member;
  double value;
};

constexpr double kNo = NO_VALUE_DOUBLE;
// Kept apart from the lists of the single calculators because the greeks share these three cases,
// while the price does not read the volatility.
const Breaker kSigmaNotPositive[] = {
    {"sigma 0", &WarrantData::m_dVolatility, 0.0},
    {"sigma negative", &WarrantData::m_dVolatility, -0.2},
    {"sigma no value", &WarrantData::m_dVolatility, kNo},
};

// Spoils one member at a time on a fresh copy of Base and expects no value. d1 and d2 are not
// computed again, so a case such as "S zero" still carries the d1 of S 100, and the answer can
// only come from the calculator's check of that one member.
void ExpectNoValueWhenBroken(Calculator calc, std::initializer_list<Breaker> breakers, bool needsSigma = true) {
  const WarrantData base = Base();
  // The untouched record must give a value first; otherwise a calculator that never answers would
  // pass every case below.
  ASSERT_NE(calc(base), kNo);
  for (const Breaker& b : breakers) {
    SCOPED_TRACE(b.name);
    WarrantData w = base;
    w.*(b.member) = b.value;
    EXPECT_EQ(calc(w), kNo);
  }
  if (!needsSigma) return;
  for (const Breaker& b : kSigmaNotPositive) {
    SCOPED_TRACE(b.name);
    WarrantData w = base;
    w.*(b.member) = b.value;
    EXPECT_EQ(calc(w), kNo);
  }
}

// Each list names members whose absence must silence that calculator, and the helper adds the
// three volatility cases. Delta's formula has no sigma in it, yet delta too must refuse a
// volatility that is not positive.
TEST(WarrantGreeks, NoValueRules) {
  using M = WarrantData;
  {
    SCOPED_TRACE("delta");
    ExpectNoValueWhenBroken(W::CalcDeltaFieldData, {{"D", &M::m_dDivDiscount, kNo}, {"d1", &M::m_dD1, kNo}});
  }
  {
    SCOPED_TRACE("gamma");
    // S and T are tested at zero as well as without value because gamma divides by
    // sqrt(T)*S*sigma.
    ExpectNoValueWhenBroken(W::CalcGammaFieldData, {{"S", &M::m_dUnderlyingPrice, kNo},
                                                    {"S zero", &M::m_dUnderlyingPrice, 0.0},
                                                    {"D", &M::m_dDivDiscount, kNo},
                                                    {"d1", &M::m_dD1, kNo},
                                                    {"T", &M::m_dYearPeriod, kNo},
                                                    {"T zero", &M::m_dYearPeriod, 0.0}});
  }
  {
    SCOPED_TRACE("vega");
    // Vega multiplies by sqrt(T) and would come out as 0 at T zero; the rule is still no value.
    ExpectNoValueWhenBroken(W::CalcVegaFieldData, {{"S", &M::m_dUnderlyingPrice, kNo},
                                                   {"D", &M::m_dDivDiscount, kNo},
                                                   {"d1", &M::m_dD1, kNo},
                                                   {"T", &M::m_dYearPeriod, kNo},
                                                   {"T zero", &M::m_dYearPeriod, 0.0}});
  }
  {
    SCOPED_TRACE("theta");
    ExpectNoValueWhenBroken(W::CalcThetaFieldData, {{"S", &M::m_dUnderlyingPrice, kNo},
                                                    {"K", &M::m_dStrikePrice, kNo},
                                                    {"q", &M::m_dDivYield, kNo},
                                                    {"D", &M::m_dDivDiscount, kNo},
                                                    {"d1", &M::m_dD1, kNo},
                                                    {"d2", &M::m_dD2, kNo},
                                                    {"T", &M::m_dYearPeriod, kNo},
                                                    {"T zero", &M::m_dYearPeriod, 0.0},
                                                    {"r", &M::m_dRisklessRate, kNo}});
  }
  {
    SCOPED_TRACE("rho");
    // T zero is not in this list, unlike those of gamma, vega and theta: rho has T only as a
    // factor and in the exponent.
    ExpectNoValueWhenBroken(W::CalcRHOFieldData, {{"K", &M::m_dStrikePrice, kNo},
                                                  {"d2", &M::m_dD2, kNo},
                                                  {"T", &M::m_dYearPeriod, kNo},
                                                  {"r", &M::m_dRisklessRate, kNo}});
  }
  {
    SCOPED_TRACE("theory price");
    // The only list with types in it: bull and bear have no Black-Scholes price, though they do
    // have greeks. The closing false leaves out the volatility cases, which would fail here
    // because the price is computed without sigma.
    ExpectNoValueWhenBroken(W::CalcTheoryPriceFieldData, {{"S", &M::m_dUnderlyingPrice, kNo},
                                                          {"K", &M::m_dStrikePrice, kNo},
                                                          {"r", &M::m_dRisklessRate, kNo},
                                                          {"T", &M::m_dYearPeriod, kNo},
                                                          {"D", &M::m_dDivDiscount, kNo},
                                                          {"d1", &M::m_dD1, kNo},
                                                          {"d2", &M::m_dD2, kNo},
                                                          {"bull", &M::m_dWarrantType, 2.0},
                                                          {"bear", &M::m_dWarrantType, 3.0}},
                            false);
  }
}

// The calculators read only what they need: delta needs no S, K or T, rho
// no S or D, and the price ignores the record's volatility (d1 and d2 hold it).
TEST(WarrantGreeks, InputsNotReadMayBeMissing) {
  // The answers of the complete record are taken first and compared exactly afterwards. The record
  // is built anew before each group, so a member blanked for one calculator is back for the next.
  WarrantData w = Base();
  const double delta = W::CalcDeltaFieldData(w), rho = W::CalcRHOFieldData(w), price = W::CalcTheoryPriceFieldData(w);
  w.m_dStrikePrice = kNo;
  w.m_dYearPeriod = kNo;
  EXPECT_EQ(W::CalcDeltaFieldData(w), delta);
  w = Base();
  w.m_dUnderlyingPrice = kNo;
  w.m_dDivDiscount = kNo;
  EXPECT_EQ(W::CalcRHOFieldData(w), rho);
  w = Base();
  w.m_dVolatility = 0;
  EXPECT_EQ(W::CalcTheoryPriceFieldData(w), price);
}

// Bull greeks are call greeks and bear greeks put greeks; any type value
// other than 0 and 2 takes the put side, no value included.
TEST(WarrantGreeks, BullAndBearTakeTheCallAndPutSides) {
  // MakeRecord computes d1 and d2 without looking at the type, so records that differ only in type
  // hold the same inputs and the results can be compared to the bit.
  const Calculator greeks[] = {W::CalcDeltaFieldData, W::CalcGammaFieldData, W::CalcThetaFieldData,
                               W::CalcVegaFieldData, W::CalcRHOFieldData};
  for (size_t i = 0; i < std::size(greeks); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(greeks[i](Base(WARRANT_BULL)), greeks[i](Base(WARRANT_CALL)));
    EXPECT_EQ(greeks[i](Base(WARRANT_BEAR)), greeks[i](Base(WARRANT_PUT)));
    EXPECT_EQ(greeks[i](Base(7.0)), greeks[i](Base(WARRANT_PUT)));
    EXPECT_EQ(greeks[i](Base(kNo)), greeks[i](Base(WARRANT_PUT)));
  }
  // The price follows another rule than the greeks: 2 and 3 give no value, but a type without
  // value is priced as a put.
  EXPECT_EQ(W::CalcTheoryPriceFieldData(Base(kNo)), W::CalcTheoryPriceFieldData(Base(WARRANT_PUT)));
  // Shows that the two sides do differ; if they were equal, the comparisons above would hold
  // whichever side was taken.
  EXPECT_NE(W::CalcDeltaFieldData(Base(WARRANT_CALL)), W::CalcDeltaFieldData(Base(WARRANT_PUT)));
}

// Call minus put: D*S - K*e^(-rT) for the price (to the approximation's
// error), D for delta; gamma and vega do not depend on the side.
TEST(WarrantGreeks, PutCallParity) {
  const WarrantData c = Base(WARRANT_CALL), p = Base(WARRANT_PUT);
  // With these inputs D*S is about 99.5012 and K*e^(-rT) about 93.5856, so the call is worth about
  // 5.9156 more than the put.
  const double forwardValue = c.m_dDivDiscount * 100 - 95 * std::exp(-0.03 * 0.5);
  EXPECT_NEAR(W::CalcTheoryPriceFieldData(c) - W::CalcTheoryPriceFieldData(p), forwardValue, 2e-5);
  // N(d1)*D - (N(d1) - 1)*D leaves D whatever error N(d1) has, which is why the tolerance here is
  // only that of rounding.
  EXPECT_NEAR(W::CalcDeltaFieldData(c) - W::CalcDeltaFieldData(p), c.m_dDivDiscount, 1e-15);
  EXPECT_EQ(W::CalcGammaFieldData(c), W::CalcGammaFieldData(p));
  EXPECT_EQ(W::CalcVegaFieldData(c), W::CalcVegaFieldData(p));
}

// The quote source's order of operations, written out from its formulas.
TEST(WarrantGreeks, FormulasAsWritten) {
  using O = COptCalcEngine;
  // All comparisons here are exact. Floating-point products depend on how the factors are grouped,
  // so regrouping a formula in the engine, even without changing its mathematics, can fail this
  // test in the last bit.
  const WarrantData w = Base();
  const double S = 100, K = 95, T = 0.5, sigma = 0.25, r = 0.03, q = 0.01, D = w.m_dDivDiscount;
  const double d1 = w.m_dD1, d2 = w.m_dD2;
  EXPECT_EQ(W::CalcDeltaFieldData(w), O::NormDist(d1) * D);
  EXPECT_EQ(W::CalcGammaFieldData(w), O::RevNormDist(d1) * D / (std::sqrt(T) * (S * sigma)));
  EXPECT_EQ(W::CalcVegaFieldData(w), O::RevNormDist(d1) * (std::sqrt(T) * (D * S)));
  // The decay term of theta, sigma*phi(d1)*D*S / (2*sqrt(T)). It is the same for both sides and is
  // subtracted in both; only the dividend and interest terms change sign between call and put.
  const double A = sigma * (O::RevNormDist(d1) * (D * S)) / (std::sqrt(T) + std::sqrt(T));
  EXPECT_EQ(W::CalcThetaFieldData(w),
            O::NormDist(d1) * (q * S * D) - A - O::NormDist(d2) * (std::exp(-T * r) * (K * r)));
  EXPECT_EQ(W::CalcThetaFieldData(Base(WARRANT_PUT)),
            O::NormDist(-d2) * (std::exp(-T * r) * (K * r)) - (O::NormDist(-d1) * (q * S * D) + A));
  EXPECT_EQ(W::CalcRHOFieldData(w), O::NormDist(d2) * (std::exp(-r * T) * (T * K)));
  EXPECT_EQ(W::CalcRHOFieldData(Base(WARRANT_PUT)), -(O::NormDist(-d2) * (std::exp(-r * T) * (T * K))));
  EXPECT_EQ(W::CalcTheoryPriceFieldData(w), O::NormDist(d1) * (D * S) - O::NormDist(d2) * (std::exp(-T * r) * K));
  EXPECT_EQ(W::CalcTheoryPriceFieldData(Base(WARRANT_PUT)),
            O::NormDist(-d2) * (std::exp(-T * r) * K) - O::NormDist(-d1) * (D * S));
}

// N and phi as the formulas write them, with nothing remembered.
double LiteralN(double x) {
  // The polynomial in t gives the tail beyond |x|, which is N itself for x <= 0 and is taken from
  // 1 for x > 0. At x = 0, t is 1, the coefficients add up to about 1.2533141, and times phi(0),
  // about 0.3989423, that is about 0.5. The order of the terms matters, since the results are
  // compared to the bit.
  const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
  const double phi = std::exp(-x * x * 0.5) / std::sqrt(6.2831853);
  const double p = 0.31938153 * t - 0.356563782 * t * t + 1.781477937 * std::pow(t, 3) -
                   1.821255978 * std::pow(t, 4) + 1.330274429 * std::pow(t, 5);
  return x <= 0 ? p * phi : 1.0 - p * phi;
}
double LiteralPhi(double x) { return std::exp(-x * x * 0.5) / std::sqrt(6.2831853); }

// The calculators remember N, phi and e^(-rT) of the records before; over
// many records, asked in a different order each time, every answer is the
// formula's to the bit.
TEST(WarrantGreeks, RememberedAnswersAreTheFormulasOnEveryRecord) {
  // The fixed seed makes a failing record come back at the same i in the next run with the same
  // library.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Replaced at the end of each round. The first rounds to read it are i = 1 (strike) and i = 2
  // (volatility), so they already see a random record and not Base.
  WarrantData previous = Base();
  for (int i = 0; i < 20000; ++i) {
    SCOPED_TRACE(i);
    // Every fifth record repeats the last one's volatility or strike, so
    // that some of its answers are remembered ones.
    const double S = 100, K = i % 5 == 1 ? previous.m_dStrikePrice : 60 + 80 * unit(random);
    // The ranges keep T at 0.01 or more, and sigma below stays at 0.05 or more, so the rules for
    // zero inputs never come into play and a missing value can only be due to the type.
    const double T = 0.01 + 2 * unit(random), r = 0.08 * unit(random), q = 0.04 * unit(random);
    const double sigma = i % 5 == 2 ? previous.m_dVolatility : 0.05 + 0.9 * unit(random);
    // Types repeat every 4 rounds, the repeated strike or volatility every 5 and the first
    // calculator asked every 7. These have no common factor, so all 140 combinations turn up, each
    // more than a hundred times in 20000 rounds.
    const double type = double(i % 4);
    const WarrantData w = MakeRecord({S, K, T, sigma, r, q, type});
    WarrantData option = w;
    // The option engine takes the rate q in this member where the warrant engine takes e^(-qT), so
    // it needs a record of its own.
    option.m_dDivDiscount = q;
    const double D = w.m_dDivDiscount, d1 = w.m_dD1, d2 = w.m_dD2, E = std::exp(-T * r);
    const bool call = type == WARRANT_CALL || type == WARRANT_BULL;
    const double A = sigma * (LiteralPhi(d1) * (D * S)) / (std::sqrt(T) + std::sqrt(T));
    // In the order of calcs below; the two arrays are matched by index. The greeks take the call
    // side for call and bull, while both prices give no value from type 2 up.
    const double want[] = {
        call ? LiteralN(d1) * D : (LiteralN(d1) - 1) * D,
        LiteralPhi(d1) * D / (std::sqrt(T) * (S * sigma)),
        call ? LiteralN(d1) * (q * S * D) - A - LiteralN(d2) * (E * (K * r))
             : LiteralN(-d2) * (E * (K * r)) - (LiteralN(-d1) * (q * S * D) + A),
        LiteralPhi(d1) * (std::sqrt(T) * (D * S)),
        call ? LiteralN(d2) * (E * (T * K)) : -(LiteralN(-d2) * (E * (T * K))),
        type >= 2 ? kNo
        : type == 0 ? LiteralN(d1) * (D * S) - LiteralN(d2) * (E * K)
                    : LiteralN(-d2) * (E * K) - LiteralN(-d1) * (D * S),
        type >= 2 ? kNo
        : type == 0 ? LiteralN(d1) * (S * std::exp(-q * T)) - std::exp(-r * T) * K * LiteralN(d2)
                    : std::exp(-r * T) * K * LiteralN(-d2) - LiteralN(-d1) * (S * std::exp(-q * T)),
    };
    // Ignores the record it is handed and prices option instead, so that the option engine fits
    // the same signature. Because it captures, it is no plain function pointer, hence
    // std::function below.
    const auto optionPrice = [&option](const WarrantData&) {
      return COptCalcEngine::CalcTheoryPriceFieldData(nullptr, nullptr, option);
    };
    const std::function<double(const WarrantData&)> calcs[] = {
        W::CalcDeltaFieldData, W::CalcGammaFieldData, W::CalcThetaFieldData,      W::CalcVegaFieldData,
        W::CalcRHOFieldData,   W::CalcTheoryPriceFieldData, optionPrice,
    };
    constexpr size_t n = std::size(calcs);
    static_assert(std::size(want) == n);
    for (size_t k = 0; k < n; ++k) {
      // For i = 0 the order is 0, 3, 6, 2, 5, 1, 4, and each next record starts one calculator
      // later. If calculators are added, their number must not become a multiple of 3, or some
      // would be asked repeatedly and others not at all.
      const size_t j = (k * 3 + size_t(i)) % n;  // 3 is prime to 7: each once
      // Stops at the first wrong answer. K and T are printed in hexadecimal, which gives their
      // exact bits for repeating the case.
      ASSERT_EQ(calcs[j](w), want[j]) << "calculator " << j << std::hexfloat << " K " << K << " T " << T;
    }
    previous = w;
  }
}

// Sets only what the financing formulas read. Volatility, d1 and d2 stay without value, so a
// result also shows that none of them is needed.
WarrantData Financed(double type, double S, double K, double T, double rate) {
  WarrantData w;
  w.m_dWarrantType = type;
  w.m_dUnderlyingPrice = S;
  w.m_dStrikePrice = K;
  w.m_dYearPeriod = T;
  w.m_dFinanceRate = rate;
  return w;
}

TEST(FinancedTypes, TheoryPriceIsIntrinsicPlusFinancing) {
  // The price is rate*K*T plus the intrinsic value, which does not go below 0. A bull at S 110, K
  // 100 gives 2.5 + 10 = 12.5; at S 90 only the financing of 2.5 is left. Calls and puts have no
  // such price.
  const struct {
    double type, S, K, want;
  } cases[] = {
      {WARRANT_BULL, 110, 100, 0.05 * 100 * 0.5 + 10}, {WARRANT_BULL, 90, 100, 0.05 * 100 * 0.5},
      {WARRANT_BEAR, 90, 100, 0.05 * 100 * 0.5 + 10},  {WARRANT_BEAR, 110, 100, 0.05 * 100 * 0.5},
      {WARRANT_CALL, 110, 100, kNo},                   {WARRANT_PUT, 90, 100, kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.S);
    const WarrantData w = Financed(c.type, c.S, c.K, 0.5, 0.05);
    EXPECT_EQ(W::CalcFETheoryPriceFieldData(w), c.want);
    EXPECT_EQ(COptCalcEngine::CalcFETheoryPriceFieldData(nullptr, nullptr, w), c.want);
  }
  // A financed record has a financing price but no Black-Scholes price.
  WarrantData bull = Base(WARRANT_BULL);
  bull.m_dFinanceRate = 0.05;
  EXPECT_EQ(W::CalcTheoryPriceFieldData(bull), kNo);
  EXPECT_NE(W::CalcFETheoryPriceFieldData(bull), kNo);
  for (auto member : {&WarrantData::m_dUnderlyingPrice, &WarrantData::m_dStrikePrice, &WarrantData::m_dYearPeriod,
                      &WarrantData::m_dFinanceRate}) {
    WarrantData w = Financed(WARRANT_BULL, 110, 100, 0.5, 0.05);
    w.*member = kNo;
    EXPECT_EQ(W::CalcFETheoryPriceFieldData(w), kNo);
  }
}

TEST(FinancedTypes, ImpliedFinancingRateInvertsThePrice) {
  for (double type : {double(WARRANT_BULL), double(WARRANT_BEAR)}) {
    for (double S : {85.0, 100.0, 120.0}) {
      SCOPED_TRACE(testing::Message() << type << " " << S);
      WarrantData w = Financed(type, S, 100, 0.75, 0.04);
      // Price first, then back to the rate: a bull at S 120 costs 3 + 20 = 23, and (23 - 20) /
      // (100 * 0.75) is 0.04 again. At S 85 a bull has no intrinsic value to take off.
      w.m_dPrice = W::CalcFETheoryPriceFieldData(w);
      w.m_dFinanceRate = kNo;  // not read
      EXPECT_NEAR(W::CalcImplyFinExpFieldData(w), 0.04, 1e-15);
      EXPECT_EQ(COptCalcEngine::CalcImplyFinExpFieldData(nullptr, nullptr, w), W::CalcImplyFinExpFieldData(w));
    }
  }
  // K and T are also tried at zero because their product is the divisor.
  const struct {
    const char* name;
    double WarrantData::*member;
    double value;
  } broken[] = {
      {"price", &WarrantData::m_dPrice, kNo},       {"S", &WarrantData::m_dUnderlyingPrice, kNo},
      {"K", &WarrantData::m_dStrikePrice, kNo},     {"K zero", &WarrantData::m_dStrikePrice, 0.0},
      {"T", &WarrantData::m_dYearPeriod, kNo},      {"T zero", &WarrantData::m_dYearPeriod, 0.0},
      {"call", &WarrantData::m_dWarrantType, 0.0},  {"put", &WarrantData::m_dWarrantType, 1.0},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    WarrantData w = Financed(WARRANT_BULL, 110, 100, 0.5, 0.05);
    // 12 is 2 above the intrinsic value of 10, a rate of 2 / (100 * 0.5) = 0.04. The record would
    // have an answer, so it is the broken member that takes it away.
    w.m_dPrice = 12;
    w.*(b.member) = b.value;
    EXPECT_EQ(W::CalcImplyFinExpFieldData(w), kNo);
  }
}

TEST(LeverRatio, ExerciseRatioAndGuards) {
  WarrantData w;
  w.m_dUnderlyingPrice = 50;
  w.m_dPrice = 0.8;
  w.m_dExchangeRate = 2.0;
  // The 100 in want is S 50 at the exchange rate 2.0. With ratio 0.5 the result is 100 / 0.4 * 0.6
  // = 150. A ratio that is not positive or has no value is left out of the divisor, giving 75,
  // while a price that is not positive gives no value.
  const struct {
    const char* name;
    double ratio, price, S, x, want;
  } cases[] = {
      {"ratio positive", 0.5, 0.8, 50, 0.6, 100 / (0.5 * 0.8) * 0.6},
      {"ratio 0 uses the price alone", 0.0, 0.8, 50, 0.6, 100 / 0.8 * 0.6},
      {"ratio negative", -1.0, 0.8, 50, 0.6, 100 / 0.8 * 0.6},
      {"ratio no value", kNo, 0.8, 50, 0.6, 100 / 0.8 * 0.6},
      {"price 0", 0.5, 0.0, 50, 0.6, kNo},
      {"price negative", 0.5, -0.1, 50, 0.6, kNo},
      {"price no value", 0.5, kNo, 50, 0.6, kNo},
      {"S no value", 0.5, 0.8, kNo, 0.6, kNo},
      {"x no value", 0.5, 0.8, 50, kNo, kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.m_dExerciseRatio = c.ratio;
    w.m_dPrice = c.price;
    w.m_dUnderlyingPrice = c.S;
    EXPECT_EQ(W::CalcLeverRatioFieldData(c.x, w), c.want);
  }
}

TEST(GainProfitRate, RoundsTheValueToFourDecimals) {
  // Bull: value 0 * K * T + (S - K) = 1.23456; times 0.1 is 0.123456, shown
  // and compared as 0.1235.
  WarrantData w = Financed(WARRANT_BULL, 11.23456, 10, 1, 0);
  // The rate is the gain over the ask price: (0.1235 - 0.1) / 0.1 = 0.235, where the unrounded
  // value would give 0.23456.
  w.m_dExerciseRatio = 0.1;
  w.m_dAskPrice = 0.1;
  EXPECT_DOUBLE_EQ(W::CalcGainProfitRateFieldData(w), (0.1235 - 0.1) / 0.1);
  w.m_dUnderlyingPrice = 11.23449;  // 0.123449 rounds down to 0.1234
  EXPECT_DOUBLE_EQ(W::CalcGainProfitRateFieldData(w), (0.1234 - 0.1) / 0.1);

  // Calls and puts use the Black-Scholes value.
  WarrantData c = Base();
  c.m_dExerciseRatio = 1;
  c.m_dAskPrice = 5;
  char text[32];
  // The expected value takes the same way through text, printed with four decimals and read back,
  // so that the comparison below can be exact.
  std::snprintf(text, sizeof text, "%.4f", W::CalcTheoryPriceFieldData(c));
  EXPECT_EQ(W::CalcGainProfitRateFieldData(c), (std::atof(text) - 5) / 5);

  // The value itself must be positive, not only the ask. At S 9 the bull has neither intrinsic
  // value nor financing, so it is 0; at S 10.5 with rate -0.1 it is -0.1 * 10 * 1 + 0.5 = -0.5,
  // negative before the ratio is applied.
  const struct {
    const char* name;
    double ask, S, rate, ratio;
  } noValue[] = {
      {"ask 0", 0.0, 11.23456, 0, 0.1},
      {"ask no value", kNo, 11.23456, 0, 0.1},
      {"value 0 below the strike", 0.1, 9, 0, 0.1},
      {"value negative", 0.1, 10.5, -0.1, 0.1},
      {"ratio no value", 0.1, 11.23456, 0, kNo},
  };
  for (const auto& n : noValue) {
    SCOPED_TRACE(n.name);
    WarrantData b = Financed(WARRANT_BULL, n.S, 10, 1, n.rate);
    b.m_dAskPrice = n.ask;
    b.m_dExerciseRatio = n.ratio;
    EXPECT_EQ(W::CalcGainProfitRateFieldData(b), kNo);
  }
}

// The option engine reads member 9 as the carry rate; with e^(-cT) in the
// member the warrant engine gives the same price to the bit.
TEST(OptionEngineTheoryPrice, ReadsMemberNineAsARate) {
  for (double type : {double(WARRANT_CALL), double(WARRANT_PUT)}) {
    SCOPED_TRACE(type);
    const WarrantData forWarrant = Base(type);
    WarrantData forOption = forWarrant;
    // The q that Base was built with. Its record holds e^(-0.01 * 0.5), about 0.995, in this
    // member, so both engines price the same contract.
    forOption.m_dDivDiscount = 0.01;
    EXPECT_EQ(COptCalcEngine::CalcTheoryPriceFieldData(nullptr, nullptr, forOption),
              W::CalcTheoryPriceFieldData(forWarrant));
  }
  const struct {
    const char* name;
    double WarrantData::*member;
    double value;
  } broken[] = {
      {"S", &WarrantData::m_dUnderlyingPrice, kNo}, {"K", &WarrantData::m_dStrikePrice, kNo},
      {"r", &WarrantData::m_dRisklessRate, kNo},    {"T", &WarrantData::m_dYearPeriod, kNo},
      {"c", &WarrantData::m_dDivDiscount, kNo},     {"d1", &WarrantData::m_dD1, kNo},
      {"d2", &WarrantData::m_dD2, kNo},             {"bull", &WarrantData::m_dWarrantType, 2.0},
      {"bear", &WarrantData::m_dWarrantType, 3.0},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    WarrantData w = Base();
    // Set before the broken member, because case "c" blanks this same field and would otherwise be
    // overwritten.
    w.m_dDivDiscount = 0.01;
    w.*(b.member) = b.value;
    EXPECT_EQ(COptCalcEngine::CalcTheoryPriceFieldData(nullptr, nullptr, w), kNo);
  }
}

}  // namespace
