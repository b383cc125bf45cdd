// Prices, greeks and implied volatilities against an outside
// Black-Scholes-Merton implementation (QuantLib's BlackCalculator) on a grid
// of strikes, expiries, volatilities, rates, dividend yields and both sides.
#include <gtest/gtest.h>

#include <cmath>

#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include "Records.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using calctest::Inputs;
using calctest::MakeRecord;
using W = CWarrantCalcEngine;

// Error bound of N(x): Abramowitz-Stegun 26.2.17 is within 7.5e-8 of the
// true distribution; 2*pi written as 6.2831853 makes the density 5.7e-10
// too large (relative), which moves N by at most half of that again.
constexpr double kCdfError = 7.5e-8 + 3e-10;
constexpr double kDensityError = 6e-10;  // relative
// Rounding of two different but equivalent formulas.
constexpr double kRounding = 1e-12;

struct Reference {
  double price, delta, gamma, theta, vega, rho;
};

Reference FromQuantLib(const Inputs& in) {
  const double forward = in.S * std::exp((in.r - in.q) * in.T);
  const QuantLib::BlackCalculator calc(in.type == WARRANT_CALL ? QuantLib::Option::Call : QuantLib::Option::Put, in.K,
                                       forward, in.sigma * std::sqrt(in.T), std::exp(-in.r * in.T));
  return {calc.value(), calc.delta(in.S), calc.gamma(in.S), calc.theta(in.S, in.T), calc.vega(in.T), calc.rho(in.T)};
}

std::vector<Inputs> Grid() {
  std::vector<Inputs> grid;
  for (double K : {60.0, 80.0, 95.0, 100.0, 105.0, 120.0, 150.0})
    for (double T : {1 / 365.0, 0.1, 0.5, 1.0, 3.0})
      for (double sigma : {0.05, 0.2, 0.5, 1.0})
        for (double r : {0.0, 0.03, 0.08})
          for (double q : {0.0, 0.02})
            for (double type : {double(WARRANT_CALL), double(WARRANT_PUT)}) grid.push_back({100, K, T, sigma, r, q, type});
  return grid;
}

// Each bound is the A-S error carried through the formula: the price holds
// N twice (weights D*S and K*e^(-rT)), delta once (weight D), theta twice
// (weights |q|*S*D and |r|*K*e^(-rT)) plus the density term, rho once
// (weight T*K*e^(-rT)); gamma and vega hold only the density.
TEST(QuantLibReference, PriceAndGreeksWithinTheApproximationError) {
  double worst = 0;  // largest error as a share of its bound
  for (const Inputs& in : Grid()) {
    SCOPED_TRACE(testing::Message() << "K " << in.K << " T " << in.T << " sigma " << in.sigma << " r " << in.r
                                    << " q " << in.q << " type " << in.type);
    const WarrantData w = MakeRecord(in);
    const Reference ref = FromQuantLib(in);
    const double D = w.m_dDivDiscount, discount = std::exp(-in.r * in.T);
    const double decay = in.sigma * (W::CalcVegaFieldData(w) / std::sqrt(in.T)) * std::sqrt(in.T) /
                         (2 * in.T);  // sigma*phi(d1)*D*S / (2*sqrt(T))
    const struct {
      const char* name;
      double got, want, bound;
    } checks[] = {
        {"price", W::CalcTheoryPriceFieldData(w), ref.price, (D * in.S + in.K * discount) * kCdfError},
        {"delta", W::CalcDeltaFieldData(w), ref.delta, D * kCdfError},
        {"gamma", W::CalcGammaFieldData(w), ref.gamma, std::fabs(ref.gamma) * kDensityError},
        {"theta", W::CalcThetaFieldData(w), ref.theta,
         (std::fabs(in.q) * in.S * D + std::fabs(in.r) * in.K * discount) * kCdfError +
             std::fabs(decay) * kDensityError},
        {"vega", W::CalcVegaFieldData(w), ref.vega, std::fabs(ref.vega) * kDensityError},
        {"rho", W::CalcRHOFieldData(w), ref.rho, in.T * in.K * discount * kCdfError},
    };
    for (const auto& c : checks) {
      SCOPED_TRACE(c.name);
      const double bound = c.bound + kRounding * (1 + std::fabs(c.want));
      ASSERT_NE(c.got, NO_VALUE_DOUBLE);
      EXPECT_LE(std::fabs(c.got - c.want), bound) << c.got << " vs " << c.want;
      worst = std::max(worst, std::fabs(c.got - c.want) / bound);
    }
  }
  // The bound is not slack by orders of magnitude: somewhere the error
  // comes near it.
  EXPECT_GT(worst, 0.1);
}

// Quotes priced by the reference over moneyness from a half to twice the
// spot (the deep wings included), a day to three years and 5 % to 150 %:
// each engine's volatility reprices its quote within 1e-6 relative by the
// reference's own formula and is the reference solver's at 1e-10 accuracy
// where that solver finds one. Quotes whose time value is below 1e-9 of
// the spot carry no volatility a market could quote and are left out.
TEST(QuantLibReference, ImpliedVolatilityMatchesTheReferenceSolver) {
  int quotes = 0, solverAnswers = 0;
  for (double moneyness : {0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.25, 1.5, 1.75, 2.0})
    for (double T : {1 / 365.0, 7 / 365.0, 0.1, 0.5, 1.0, 3.0})
      for (double sigma : {0.05, 0.1, 0.2, 0.4, 0.8, 1.5})
        for (double q : {0.0, 0.02})
          for (double type : {double(WARRANT_CALL), double(WARRANT_PUT)}) {
            const Inputs in{100, 100 * moneyness, T, sigma, 0.03, q, type};
            const double price = FromQuantLib(in).price;
            const double Sd = in.S * std::exp(-q * T), Kd = in.K * std::exp(-in.r * T);
            const double intrinsic = type == WARRANT_CALL ? std::max(Sd - Kd, 0.0) : std::max(Kd - Sd, 0.0);
            if (price - intrinsic < 1e-9 * in.S) continue;
            ++quotes;
            SCOPED_TRACE(testing::Message() << "K " << in.K << " T " << T << " sigma " << sigma << " q " << q
                                            << " type " << type);
            WarrantData w = MakeRecord(in);
            w.m_dPrice = price;
            w.m_dVolatility = NO_VALUE_DOUBLE;
            IVReason why, optionWhy;
            const double warrant = W::CalcImplyVolalitityFieldData(w, why);
            w.m_dDivDiscount = q;  // the option engine reads member 9 as the carry rate
            const double option = COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w, optionWhy);
            ASSERT_EQ(why, IVReason::Found);
            ASSERT_EQ(optionWhy, IVReason::Found);
            for (double found : {warrant, option}) {
              Inputs at = in;
              at.sigma = found;
              EXPECT_NEAR(FromQuantLib(at).price, price, 1e-6 * price) << found;
            }
            EXPECT_NEAR(option, warrant, 1e-12 * sigma);
            const auto side = type == WARRANT_CALL ? QuantLib::Option::Call : QuantLib::Option::Put;
            double reference = 0;
            try {
              reference = QuantLib::blackFormulaImpliedStdDev(side, in.K, in.S * std::exp((in.r - q) * T), price,
                                                              std::exp(-in.r * T), 0.0, QuantLib::Null<double>(),
                                                              1e-10, 1000) /
                          std::sqrt(T);
            } catch (const std::exception&) {
              continue;  // the reference finds none in the far wings
            }
            ++solverAnswers;
            EXPECT_NEAR(warrant, reference, std::max(1e-8, 1e-6 * sigma));
          }
  EXPECT_GT(quotes, 1000);
  EXPECT_GT(solverAnswers, quotes / 2);
}

}  // namespace
