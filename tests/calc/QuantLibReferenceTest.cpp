// Prices, greeks and implied volatilities against an outside
// Black-Scholes-Merton implementation (QuantLib's BlackCalculator) on a grid
// of strikes, expiries, volatilities, rates, dividend yields and both sides.
#include <gtest/gtest.h>

#include <cmath>

#include <ql/pricingengines/blackcalculator.hpp>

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

double PriceAt(Inputs in, double sigma) {
  in.sigma = sigma;
  return W::CalcTheoryPriceFieldData(MakeRecord(in));
}

// Quotes priced by the reference, with strikes within one standard
// deviation sigma*sqrt(T) of the money: there the price moves enough with
// sigma that both searches end by their own test. Farther out the price is
// flat in sigma, the warrant search creeps to its round limit and the
// Newton steps fall below a point early (pinned in ImpliedVolatilityTest).
std::vector<Inputs> QuoteGrid() {
  std::vector<Inputs> grid;
  for (double K : {85.0, 95.0, 100.0, 105.0, 115.0})
    for (double T : {0.1, 0.5, 1.0, 2.0})
      for (double sigma : {0.1, 0.2, 0.4, 0.8}) {
        if (std::fabs(std::log(100 / K)) > sigma * std::sqrt(T)) continue;
        for (double q : {0.0, 0.02})
          for (double type : {double(WARRANT_CALL), double(WARRANT_PUT)}) grid.push_back({100, K, T, sigma, 0.03, q, type});
      }
  return grid;
}

// The warrant search's tolerance is 0.01 of price: the price at the
// volatility it finds is within 0.01 (plus the approximation error between
// the two formulas) of the quote.
TEST(QuantLibReference, WarrantSearchRecoversTheQuoteWithinItsTolerance) {
  ASSERT_GT(QuoteGrid().size(), 100u);
  for (const Inputs& in : QuoteGrid()) {
    SCOPED_TRACE(testing::Message() << "K " << in.K << " T " << in.T << " sigma " << in.sigma << " q " << in.q
                                    << " type " << in.type);
    WarrantData w = MakeRecord(in);
    w.m_dPrice = FromQuantLib(in).price;
    w.m_dVolatility = std::max(in.sigma, 0.5);  // the upper end 2*sigma, capped at 1, holds the answer
    const double found = W::CalcImplyVolalitityFieldData(w);
    ASSERT_GT(found, 0.01);
    const double bound = 0.01 + (in.S + in.K) * kCdfError;
    EXPECT_LE(std::fabs(PriceAt(in, found) - w.m_dPrice), bound) << found;
  }
}

// The option search stops when a step moves sigma by less than a point;
// the volatility that priced the quote is within that point.
TEST(QuantLibReference, OptionSearchRecoversTheVolatilityWithinAPoint) {
  for (const Inputs& in : QuoteGrid()) {
    SCOPED_TRACE(testing::Message() << "K " << in.K << " T " << in.T << " sigma " << in.sigma << " q " << in.q
                                    << " type " << in.type);
    WarrantData w = MakeRecord(in);
    w.m_dPrice = FromQuantLib(in).price;
    w.m_dDivDiscount = in.q;  // read as the carry rate
    EXPECT_NEAR(COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w), in.sigma, 0.01);
  }
}

}  // namespace
