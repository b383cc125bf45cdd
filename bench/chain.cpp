// The TXO 202108 chain refreshed after a trade: the nine cells of every
// series (last, change, volume, implied volatility, delta, gamma, theta,
// vega, theoretical price) as the chain command makes them from the keys,
// against the option mathematics alone for the same inputs (price, five
// greeks and one implied volatility straight from the calculators).
// Both report the time per series. Beside them, the session's fan-out:
// one notification of the underlying handed on to the companions of every
// series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Chain.h"
#include "vqproxy/Market.h"
#include "zustock/Codes.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Session.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using zustock::tool::ChainSeries;

// The bundled day replayed to 10:00 with every series of the month.
struct Day {
  zustock::dataset::DataSet data;
  std::vector<ChainSeries> series;
  zustock::dataset::Session session;
  double rate = 0;
  bool ok = false;
  Day() {
    std::string error;
    if (!zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) return;
    if (!zustock::tool::OpenChain(data, "TXO", 202108, 0, 1L << 30, session, series, error)) return;
    session.Replay().CatchUp(10 * 3600);
    rate = COptCalcEngine::GetRisklessRData();
    ok = true;
  }
};

Day& TheDay() {
  static Day day;
  return day;
}

void BM_ChainFieldStrings(benchmark::State& state) {
  Day& day = TheDay();
  if (!day.ok) return state.SkipWithError("the bundled data could not be replayed");
  const int n = int(day.series.size());
  // The keys as a host holds them, not looked up in the pool each time.
  std::vector<CStockKey*> keys;
  for (int i = 0; i < n; ++i) keys.push_back(&day.session.Key(i));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> cells = zustock::tool::ChainCells(*keys[size_t(i)], day.series[size_t(i)], day.rate, {});
      benchmark::DoNotOptimize(cells.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["series"] = n;
  state.counters["ns_per_series"] =
      benchmark::Counter(double(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same inputs as records, filled once beforehand: the calculators only.
void BM_ChainMathematics(benchmark::State& state) {
  Day& day = TheDay();
  if (!day.ok) return state.SkipWithError("the bundled data could not be replayed");
  std::vector<WarrantData> search, atImplied;
  for (size_t i = 0; i < day.series.size(); ++i) {
    CStockKey& key = day.session.Key(int(i));
    const ChainSeries& s = day.series[i];
    WarrantData w;
    COptCalcEngine::CalcOptData(&key, key.GetRelatedStockKey(), s.call ? WARRANT_CALL : WARRANT_PUT, double(s.strike),
                                0, day.rate, {0.5}, w);
    search.push_back(w);
    const double iv = CWarrantCalcEngine::CalcImplyVolalitityFieldData(w);
    WarrantData g = w;
    g.m_dVolatility = iv > 0 ? iv : 0.2;
    const double sigmaSqrtT = std::sqrt(g.m_dYearPeriod) * g.m_dVolatility;
    g.m_dD1 = COptCalcEngine::GetD1(g.m_dUnderlyingPrice, g.m_dStrikePrice, g.m_dDivYield, g.m_dRisklessRate,
                                    g.m_dVolatility, g.m_dYearPeriod, sigmaSqrtT);
    g.m_dD2 = COptCalcEngine::GetD2(g.m_dD1, sigmaSqrtT);
    atImplied.push_back(g);
  }
  const size_t n = search.size();
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcImplyVolalitityFieldData(search[i]));
      const WarrantData& g = atImplied[i];
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcTheoryPriceFieldData(g));
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcDeltaFieldData(g));
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcGammaFieldData(g));
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcThetaFieldData(g));
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcVegaFieldData(g));
      benchmark::DoNotOptimize(CWarrantCalcEngine::CalcRHOFieldData(g));
    }
  }
  state.SetItemsProcessed(state.iterations() * long(n));
  state.counters["series"] = double(n);
  state.counters["ns_per_series"] =
      benchmark::Counter(double(state.iterations() * long(n)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One notification naming the underlying, posted by the engine and handed
// by the session to the pool and to the companion of every series that
// follows it. Code 21 (relevance only) is the fan-out's own cost; code 3
// has every companion read its (unchanged) quote again.
void ChainFanOut(benchmark::State& state, unsigned code) {
  Day& day = TheDay();
  if (!day.ok) return state.SkipWithError("the bundled data could not be replayed");
  const CStockKey* underlying = day.session.Key(0).GetRelatedStockKey();
  if (!underlying) return state.SkipWithError("the series follow no underlying");
  CString id;
  underlying->GetID(id, 0);
  const std::vector<uint8_t> record = vq::notify::Symbol(id.GetString());
  vq::Market& market = vq::Market::Get();
  for (auto _ : state) market.Post(code, record);
  const long n = long(day.series.size());
  state.counters["series"] = double(n);
  state.counters["ns_per_series"] =
      benchmark::Counter(double(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ChainFanOutNamedSymbol(benchmark::State& state) { ChainFanOut(state, NOTIFY_SYMBOL_21); }
void BM_ChainFanOutQuote(benchmark::State& state) { ChainFanOut(state, NOTIFY_QUOTE); }

BENCHMARK(BM_ChainMathematics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainFieldStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainFanOutNamedSymbol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainFanOutQuote)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
