// The primitives: normal distribution, d1 and d2, year period.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "calc/OptionMath.h"
#include "zustock/OptCalcEngine.h"

namespace {

using E = COptCalcEngine;

// The A-S polynomial written with three calls of the power function, as
// the quote source writes it.
double NormDistWithPow(double x) {
  const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
  const double phi = std::exp(-x * x * 0.5) / std::sqrt(6.2831853);
  const double p = 0.31938153 * t - 0.356563782 * t * t + 1.781477937 * std::pow(t, 3) -
                   1.821255978 * std::pow(t, 4) + 1.330274429 * std::pow(t, 5);
  return x <= 0 ? p * phi : 1.0 - p * phi;
}

TEST(NormDist, NoValueAndMidpoint) {
  EXPECT_EQ(E::NormDist(NO_VALUE_DOUBLE), NO_VALUE_DOUBLE);
  EXPECT_EQ(E::RevNormDist(NO_VALUE_DOUBLE), NO_VALUE_DOUBLE);
  EXPECT_NEAR(E::NormDist(0), 0.5, 1e-9);
  // The density with 2*pi written as 6.2831853.
  EXPECT_EQ(E::RevNormDist(0), 1 / std::sqrt(6.2831853));
  EXPECT_EQ(E::RevNormDist(1.5), std::exp(-1.125) / std::sqrt(6.2831853));
}

// Known values of the standard normal (Abramowitz-Stegun table 26.1); the
// approximation is within 7.5e-8 of them.
TEST(NormDist, WithinTheApproximationErrorOfTableValues) {
  const struct {
    double x, want;
  } cases[] = {
      {-3.0, 0.0013498980316301}, {-2.0, 0.0227501319481792}, {-1.0, 0.1586552539314571},
      {-0.5, 0.3085375387259869}, {0.25, 0.5987063256829237}, {1.0, 0.8413447460685429},
      {1.96, 0.9750021048517795}, {2.5, 0.9937903346742238},  {4.0, 0.9999683287581669},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(E::NormDist(c.x), c.want, 7.5e-8);
  }
}

TEST(NormDist, TailsAddUpToOne) {
  for (double x = -8; x <= 8; x += 0.03125) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(E::NormDist(x) + E::NormDist(-x), 1.0, 1e-7);
  }
}

// t^3, t^4 and t^5 are what the power function gives, to the bit: a
// correctly rounded power is not enough, since the power function rounds
// the other way for about one argument in 1200, and one bit of N(x) moves
// the price and greeks by hundreds of units of their last place. The
// points in the table are some where the two part.
TEST(NormDist, AgreesWithThePowerFunctionFormulaToTheBit) {
  const double parting[] = {-0.575950, -3.843512, 0.809574, 1.748225, 0.400402, -0.355829,
                            -0.621803, -1.574769, -0.672130, -5.334608, -4.272657, -1.593850};
  for (double x : parting) {
    SCOPED_TRACE(x);
    EXPECT_EQ(E::NormDist(x), NormDistWithPow(x));
    EXPECT_EQ(E::NormDist(-x), NormDistWithPow(-x));
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-9.0, 9.0);
  for (int i = 0; i < 1000000; ++i) {
    const double x = uniform(random);
    ASSERT_EQ(E::NormDist(x), NormDistWithPow(x)) << std::hexfloat << x;
  }
  for (double x : {0.0, -0.0, 1e-300, 38.0, -38.5, 39.0, 1e10, -1e200, HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(E::NormDist(x), NormDistWithPow(x));
  }
}

// The build for processors without fused multiply-add splits the products
// instead; it must give the same bits, although this processor may never
// run it inside NormDist. Far out (t below about 2^-180) and near 0 the
// power function itself is asked.
TEST(NormDist, PortablePolynomialAgreesWithThePowerFunctionToTheBit) {
  const auto withPow = [](double absX) {
    const double t = 1.0 / (1.0 + 0.2316419 * absX);
    return 0.31938153 * t - 0.356563782 * t * t + 1.781477937 * std::pow(t, 3) - 1.821255978 * std::pow(t, 4) +
           1.330274429 * std::pow(t, 5);
  };
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> uniform(0.0, 40.0), exponent(-1074.0, 700.0);
  for (int i = 0; i < 1000000; ++i) {
    const double a = i % 4 == 0 ? std::exp2(exponent(random)) : uniform(random);
    ASSERT_EQ(zustock::detail::PortableNormalTailPolynomial(a), withPow(a)) << std::hexfloat << a;
  }
  for (double a : {0.0, 0.575950, 3.843512, 0.809574, 5.334608, 1e-300, 1e10, 1e200, HUGE_VAL}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(zustock::detail::PortableNormalTailPolynomial(a), withPow(a));
  }
}

// Answers are remembered per thread; the order of the questions, and the
// thread that asks them, must not change a bit. stride is prime to the
// count, so every point is asked once.
std::vector<double> AskInOrder(const std::vector<double>& xs, size_t stride, bool densityFirst) {
  std::vector<double> out(xs.size() * 3);
  for (size_t k = 0; k < xs.size(); ++k) {
    const size_t i = (k * stride) % xs.size();
    if (densityFirst) out[3 * i + 1] = E::RevNormDist(-xs[i]);
    out[3 * i] = E::NormDist(xs[i]);
    if (!densityFirst) out[3 * i + 1] = E::RevNormDist(-xs[i]);
    out[3 * i + 2] = E::NormDist(-xs[i]);
  }
  return out;
}

TEST(NormDistConcurrency, RememberedAnswersDoNotDependOnTheOrder) {
  std::vector<double> xs;
  for (double x = -6; x <= 6; x += 0.37) xs.push_back(x);
  xs.push_back(0.0);
  xs.push_back(-0.0);
  ASSERT_EQ(xs.size(), 35u);
  const std::vector<double> fresh = AskInOrder(xs, 1, false);
  for (size_t i = 0; i < xs.size(); ++i) {
    SCOPED_TRACE(xs[i]);
    EXPECT_NEAR(fresh[3 * i], NormDistWithPow(xs[i]), 4 * std::numeric_limits<double>::epsilon());
    EXPECT_EQ(fresh[3 * i + 1], std::exp(-xs[i] * xs[i] * 0.5) / std::sqrt(6.2831853));
  }
  for (size_t stride : {4, 13, 34}) {
    SCOPED_TRACE(stride);
    EXPECT_EQ(AskInOrder(xs, stride, false), fresh);
    EXPECT_EQ(AskInOrder(xs, stride, true), fresh);
  }
  std::vector<double> fromThread;
  std::thread([&] { fromThread = AskInOrder(xs, 3, true); }).join();
  EXPECT_EQ(fromThread, fresh);
}

// Two points at once give what two single questions give, whichever of
// them is remembered already.
TEST(NormDistConcurrency, PairAgreesWithSingles) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> uniform(-5.0, 5.0);
  for (int i = 0; i < 2000; ++i) {
    const double a = uniform(random), b = i % 7 == 0 ? -a : i % 11 == 0 ? a : uniform(random);
    std::vector<double> singles;
    std::thread([&] { singles = {E::NormDist(a), E::NormDist(b)}; }).join();  // nothing remembered there
    switch (i % 4) {
      case 1: E::NormDist(a); break;
      case 2: E::RevNormDist(b); break;
      case 3: E::NormDist(-b); E::NormDist(7.5); break;
      default: break;
    }
    double na, nb;
    zustock::detail::NormalCdfPair(a, b, na, nb);
    ASSERT_EQ(na, singles[0]) << a << " " << b;
    ASSERT_EQ(nb, singles[1]) << a << " " << b;
    ASSERT_EQ(E::NormDist(a), singles[0]);
    ASSERT_EQ(E::NormDist(b), singles[1]);
  }
  double na, nb;
  zustock::detail::NormalCdfPair(NO_VALUE_DOUBLE, 0.5, na, nb);
  EXPECT_EQ(na, NO_VALUE_DOUBLE);
  EXPECT_EQ(nb, E::NormDist(0.5));
}

TEST(GetD1, GuardsAndFormula) {
  const double S = 100, K = 95, q = 0.01, r = 0.03, sigma = 0.25, T = 0.5;
  const double st = std::sqrt(T) * sigma;
  const struct {
    const char* name;
    double S, K, q, r, sigma, T, st;
  } noValue[] = {
      {"S", NO_VALUE_DOUBLE, K, q, r, sigma, T, st},     {"K", S, NO_VALUE_DOUBLE, q, r, sigma, T, st},
      {"q", S, K, NO_VALUE_DOUBLE, r, sigma, T, st},     {"r", S, K, q, NO_VALUE_DOUBLE, sigma, T, st},
      {"sigma", S, K, q, r, NO_VALUE_DOUBLE, T, st},     {"T", S, K, q, r, sigma, NO_VALUE_DOUBLE, st},
      {"K zero", S, 0.0, q, r, sigma, T, st},            {"sigma*sqrtT zero", S, K, q, r, sigma, T, 0.0},
      {"sigma*sqrtT negative", S, K, q, r, sigma, T, -0.1},
  };
  for (const auto& c : noValue) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(E::GetD1(c.S, c.K, c.q, c.r, c.sigma, c.T, c.st), NO_VALUE_DOUBLE);
  }
  const double d1 = E::GetD1(S, K, q, r, sigma, T, st);
  EXPECT_EQ(d1, (std::log(S / K) + (sigma * 0.5 * sigma + (r - q)) * T) / st);
  EXPECT_NEAR(d1, 0.4351156, 1e-7);  // by hand: (ln(100/95) + 0.05125 * 0.5) / 0.1767767
  EXPECT_EQ(E::GetD2(d1, st), d1 - st);
  EXPECT_EQ(E::GetD2(NO_VALUE_DOUBLE, st), NO_VALUE_DOUBLE);
  EXPECT_EQ(E::GetD2(d1, NO_VALUE_DOUBLE), NO_VALUE_DOUBLE);
}

TEST(CalcYearPeriod, CalendarYearWithAFloor) {
  const struct {
    int days;
    double want;
  } cases[] = {{0, 1e-10}, {-5, 1e-10}, {INT32_MIN, 1e-10}, {1, 1 / 365.0}, {182, 182 / 365.0}, {365, 1.0}, {730, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(E::CalcYearPeriod(c.days), c.want);
  }
}

TEST(CalcEngines, AreTrivialValueClasses) {
  COptCalcEngine a;
  COptCalcEngine b(a);
  b = a;
  static_assert(std::has_virtual_destructor_v<COptCalcEngine>);
  static_assert(sizeof(COptCalcEngine) == sizeof(void*), "one virtual slot and no data");
}

}  // namespace
