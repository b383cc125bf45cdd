// Option mathematics against an outside Black-Scholes implementation: price
// plus the five greeks of one record, and each implied-volatility search
// against a reference solver for the same quote.
#include <benchmark/benchmark.h>

#include <cmath>

#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

// One at-the-money-ish call: S 100, K 105, half a year, 25 %, r 3 %, q 1 %.
constexpr double kS = 100, kK = 105, kT = 0.5, kSigma = 0.25, kR = 0.03, kQ = 0.01;

WarrantData MakeRecord(double type) {
  WarrantData w;
  w.m_dUnderlyingPrice = kS;
  w.m_dStrikePrice = kK;
  w.m_dYearPeriod = kT;
  w.m_dVolatility = kSigma;
  w.m_dRisklessRate = kR;
  w.m_dDivYield = kQ;
  w.m_dDivDiscount = std::exp(-kQ * kT);
  w.m_dWarrantType = type;
  const double sigmaSqrtT = std::sqrt(kT) * kSigma;
  w.m_dD1 = COptCalcEngine::GetD1(kS, kK, kQ, kR, kSigma, kT, sigmaSqrtT);
  w.m_dD2 = COptCalcEngine::GetD2(w.m_dD1, sigmaSqrtT);
  return w;
}

// Baseline: the loop and the record access alone.
void BM_Baseline(benchmark::State& state) {
  WarrantData w = MakeRecord(WARRANT_CALL);
  for (auto _ : state) {
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(w.m_dD1 + w.m_dD2);
  }
}
BENCHMARK(BM_Baseline);

void BM_PriceAndGreeks(benchmark::State& state) {
  WarrantData w = MakeRecord(WARRANT_CALL);
  for (auto _ : state) {
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcTheoryPriceFieldData(w));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcDeltaFieldData(w));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcGammaFieldData(w));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcThetaFieldData(w));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcVegaFieldData(w));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcRHOFieldData(w));
  }
}
BENCHMARK(BM_PriceAndGreeks);

// The reference from its own inputs made ready beforehand, as the record's
// d1, d2 and discount factor are: forward, standard deviation, discount.
void BM_QuantLibBlackCalculator(benchmark::State& state) {
  double S = kS, forward = kS * std::exp((kR - kQ) * kT), stdDev = kSigma * std::sqrt(kT),
         discount = std::exp(-kR * kT);
  for (auto _ : state) {
    benchmark::DoNotOptimize(S);
    benchmark::DoNotOptimize(forward);
    benchmark::DoNotOptimize(stdDev);
    benchmark::DoNotOptimize(discount);
    QuantLib::BlackCalculator calc(QuantLib::Option::Call, kK, forward, stdDev, discount);
    benchmark::DoNotOptimize(calc.value());
    benchmark::DoNotOptimize(calc.delta(S));
    benchmark::DoNotOptimize(calc.gamma(S));
    benchmark::DoNotOptimize(calc.theta(S, kT));
    benchmark::DoNotOptimize(calc.vega(kT));
    benchmark::DoNotOptimize(calc.rho(kT));
  }
}
BENCHMARK(BM_QuantLibBlackCalculator);

// Quote of the record's own price at sigma 0.25; the warrant search starts
// from a record volatility of 0.3 (upper bracket 0.6).
void BM_WarrantImpliedVolatility(benchmark::State& state) {
  WarrantData w = MakeRecord(WARRANT_CALL);
  w.m_dPrice = CWarrantCalcEngine::CalcTheoryPriceFieldData(w);
  w.m_dVolatility = 0.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcImplyVolalitityFieldData(w));
  }
}
BENCHMARK(BM_WarrantImpliedVolatility);

// The option engine reads member 9 as the carry rate itself.
void BM_OptionImpliedVolatility(benchmark::State& state) {
  WarrantData w = MakeRecord(WARRANT_CALL);
  w.m_dPrice = CWarrantCalcEngine::CalcTheoryPriceFieldData(w);
  w.m_dDivDiscount = kQ;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w));
  }
}
BENCHMARK(BM_OptionImpliedVolatility);

void BM_QuantLibImpliedStdDevLiRS(benchmark::State& state) {
  const WarrantData w = MakeRecord(WARRANT_CALL);
  const double price = CWarrantCalcEngine::CalcTheoryPriceFieldData(w);
  const double forward = kS * std::exp((kR - kQ) * kT);
  const double discount = std::exp(-kR * kT);
  double quote = price;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quote);
    benchmark::DoNotOptimize(
        QuantLib::blackFormulaImpliedStdDevLiRS(QuantLib::Option::Call, kK, forward, quote, discount));
  }
}
BENCHMARK(BM_QuantLibImpliedStdDevLiRS);

}  // namespace

BENCHMARK_MAIN();
