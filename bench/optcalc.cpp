// Option mathematics against an outside Black-Scholes implementation: price
// plus the five greeks of one record, and each implied-volatility search
// against a reference solver for the same quote (and, on varied quotes, the
// converged search against the reference solver at 1e-8 accuracy).
//
// Every loop turns over 16 records (spot 96-103.5, expiry 0.45-0.6 years),
// so that no answer of the previous record is still remembered when a
// record's first calculator runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

// Strike 105, volatility 25 %, r 3 %, q 1 %.
constexpr double kK = 105, kSigma = 0.25, kR = 0.03, kQ = 0.01;
constexpr int kRecords = 16;

double Spot(int i) { return 96 + 0.5 * i; }
double Expiry(int i) { return 0.45 + 0.01 * i; }

WarrantData MakeRecord(int i, double type) {
  const double S = Spot(i), T = Expiry(i);
  WarrantData w;
  w.m_dUnderlyingPrice = S;
  w.m_dStrikePrice = kK;
  w.m_dYearPeriod = T;
  w.m_dVolatility = kSigma;
  w.m_dRisklessRate = kR;
  w.m_dDivYield = kQ;
  w.m_dDivDiscount = std::exp(-kQ * T);
  w.m_dWarrantType = type;
  const double sigmaSqrtT = std::sqrt(T) * kSigma;
  w.m_dD1 = COptCalcEngine::GetD1(S, kK, kQ, kR, kSigma, T, sigmaSqrtT);
  w.m_dD2 = COptCalcEngine::GetD2(w.m_dD1, sigmaSqrtT);
  return w;
}

std::array<WarrantData, kRecords> MakeRecords(double type) {
  std::array<WarrantData, kRecords> records;
  for (int i = 0; i < kRecords; ++i) records[i] = MakeRecord(i, type);
  return records;
}

// The reference's own inputs, made ready beforehand as the record's d1, d2
// and discount factor are.
struct BlackInputs {
  double spot, forward, stdDev, discount, T;
};

std::array<BlackInputs, kRecords> MakeBlackInputs() {
  std::array<BlackInputs, kRecords> inputs;
  for (int i = 0; i < kRecords; ++i) {
    const double S = Spot(i), T = Expiry(i);
    inputs[i] = {S, S * std::exp((kR - kQ) * T), kSigma * std::sqrt(T), std::exp(-kR * T), T};
  }
  return inputs;
}

// Baseline: the loop and the record turnover alone.
void BM_Baseline(benchmark::State& state) {
  const auto records = MakeRecords(WARRANT_CALL);
  int i = 0;
  for (auto _ : state) {
    const WarrantData& w = records[i++ & (kRecords - 1)];
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(w.m_dD1 + w.m_dD2);
  }
}
BENCHMARK(BM_Baseline);

void BM_PriceAndGreeks(benchmark::State& state) {
  const auto records = MakeRecords(WARRANT_CALL);
  int i = 0;
  for (auto _ : state) {
    const WarrantData& w = records[i++ & (kRecords - 1)];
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

// For comparison: every calculator on the next record, so that nothing
// remembered from the calculator before is of use.
void BM_PriceAndGreeksNothingRemembered(benchmark::State& state) {
  const auto records = MakeRecords(WARRANT_CALL);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcTheoryPriceFieldData(records[i++ & (kRecords - 1)]));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcDeltaFieldData(records[i++ & (kRecords - 1)]));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcGammaFieldData(records[i++ & (kRecords - 1)]));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcThetaFieldData(records[i++ & (kRecords - 1)]));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcVegaFieldData(records[i++ & (kRecords - 1)]));
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcRHOFieldData(records[i++ & (kRecords - 1)]));
    ++i;  // 7 calls' worth of turnover per round, so the records do not fall in step
  }
}
BENCHMARK(BM_PriceAndGreeksNothingRemembered);

void BM_QuantLibBlackCalculator(benchmark::State& state) {
  const auto inputs = MakeBlackInputs();
  int i = 0;
  for (auto _ : state) {
    const BlackInputs& in = inputs[i++ & (kRecords - 1)];
    benchmark::DoNotOptimize(&in);
    QuantLib::BlackCalculator calc(QuantLib::Option::Call, kK, in.forward, in.stdDev, in.discount);
    benchmark::DoNotOptimize(calc.value());
    benchmark::DoNotOptimize(calc.delta(in.spot));
    benchmark::DoNotOptimize(calc.gamma(in.spot));
    benchmark::DoNotOptimize(calc.theta(in.spot, in.T));
    benchmark::DoNotOptimize(calc.vega(in.T));
    benchmark::DoNotOptimize(calc.rho(in.T));
  }
}
BENCHMARK(BM_QuantLibBlackCalculator);

// Quotes are the records' own prices at 25 %; the warrant search starts
// from a record volatility of 0.3 (upper end 0.6).
std::array<WarrantData, kRecords> MakeQuotes(bool carryRate) {
  auto records = MakeRecords(WARRANT_CALL);
  for (WarrantData& w : records) {
    w.m_dPrice = CWarrantCalcEngine::CalcTheoryPriceFieldData(w);
    w.m_dVolatility = 0.3;
    if (carryRate) w.m_dDivDiscount = kQ;  // the option engine reads member 9 as the rate
  }
  return records;
}

void BM_WarrantImpliedVolatility(benchmark::State& state) {
  const auto quotes = MakeQuotes(false);
  int i = 0;
  for (auto _ : state) {
    const WarrantData& w = quotes[i++ & (kRecords - 1)];
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcImplyVolalitityFieldData(w));
  }
}
BENCHMARK(BM_WarrantImpliedVolatility);

void BM_OptionImpliedVolatility(benchmark::State& state) {
  const auto quotes = MakeQuotes(true);
  int i = 0;
  for (auto _ : state) {
    const WarrantData& w = quotes[i++ & (kRecords - 1)];
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(COptCalcEngine::CalcImplyVolalitityFieldData(nullptr, nullptr, w));
  }
}
BENCHMARK(BM_OptionImpliedVolatility);

// The same quotes, solved for the standard deviation (default accuracy 1e-6).
void BM_QuantLibImpliedStdDevLiRS(benchmark::State& state) {
  const auto quotes = MakeQuotes(false);
  const auto inputs = MakeBlackInputs();
  int i = 0;
  for (auto _ : state) {
    const int k = i++ & (kRecords - 1);
    const BlackInputs& in = inputs[k];
    benchmark::DoNotOptimize(&in);
    benchmark::DoNotOptimize(QuantLib::blackFormulaImpliedStdDevLiRS(QuantLib::Option::Call, kK, in.forward,
                                                                     quotes[k].m_dPrice, in.discount));
  }
}
BENCHMARK(BM_QuantLibImpliedStdDevLiRS);

// Varied quotes for the converged searches: moneyness 0.8-1.2, expiry two
// weeks to two years, volatility 10-60 %, both sides, priced by the
// reference; the search and the reference solver at 1e-8 accuracy.
struct VariedQuote {
  WarrantData record;
  QuantLib::Option::Type side;
  double K, forward, price, discount;
};

std::vector<VariedQuote> MakeVariedQuotes() {
  std::vector<VariedQuote> quotes;
  for (int i = 0; i < 64; ++i) {
    const double K = 80 + 40 * ((i * 37) % 64) / 63.0, T = 0.04 + 1.96 * ((i * 23) % 64) / 63.0;
    const double sigma = 0.1 + 0.5 * ((i * 11) % 64) / 63.0;
    const bool call = i % 2 == 0;
    VariedQuote q;
    q.side = call ? QuantLib::Option::Call : QuantLib::Option::Put;
    q.K = K;
    q.forward = 100 * std::exp((kR - kQ) * T);
    q.discount = std::exp(-kR * T);
    q.price = QuantLib::BlackCalculator(q.side, K, q.forward, sigma * std::sqrt(T), q.discount).value();
    WarrantData& w = q.record;
    w.m_dUnderlyingPrice = 100;
    w.m_dStrikePrice = K;
    w.m_dYearPeriod = T;
    w.m_dRisklessRate = kR;
    w.m_dDivYield = kQ;
    w.m_dDivDiscount = std::exp(-kQ * T);
    w.m_dWarrantType = call ? WARRANT_CALL : WARRANT_PUT;
    w.m_dPrice = q.price;
    quotes.push_back(q);
  }
  return quotes;
}

void BM_ConvergedImpliedVolatility(benchmark::State& state) {
  const auto quotes = MakeVariedQuotes();
  size_t i = 0;
  for (auto _ : state) {
    const WarrantData& w = quotes[i++ & 63].record;
    benchmark::DoNotOptimize(&w);
    IVReason why;
    benchmark::DoNotOptimize(CWarrantCalcEngine::CalcImplyVolalitityFieldData(w, why));
  }
}
BENCHMARK(BM_ConvergedImpliedVolatility);

void BM_QuantLibImpliedStdDevAt1e8(benchmark::State& state) {
  const auto quotes = MakeVariedQuotes();
  size_t i = 0;
  for (auto _ : state) {
    const VariedQuote& q = quotes[i++ & 63];
    benchmark::DoNotOptimize(&q);
    benchmark::DoNotOptimize(QuantLib::blackFormulaImpliedStdDev(q.side, q.K, q.forward, q.price, q.discount, 0.0,
                                                                 QuantLib::Null<double>(), 1e-8, 100));
  }
}
BENCHMARK(BM_QuantLibImpliedStdDevAt1e8);

}  // namespace

BENCHMARK_MAIN();
