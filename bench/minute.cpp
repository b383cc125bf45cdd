// The day's 1-minute series of TX 202108 (95,414 trades of the bundled
// data) built as the replay runs: after every trade the key's local bars
// (GetNewMinTickData) or the engine's merged bars (UpdateMinTickData) are
// brought up to date. Only those calls are timed; the counters give the
// cost per trade over the whole day and over its first and last 10,000
// trades. The floor is one pass that only assigns each trade to its
// minute and accumulates open, high, low, close and volume.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "DataFile.h"
#include "Loaders.h"
#include "vqproxy/Market.h"
#include "vqproxy/Replay.h"
#include "zustock/zuStock.h"

namespace {

using namespace zustock::dataset;
using Clock = std::chrono::steady_clock;

constexpr FrequencyType kOneMinute = FrequencyType(2);
constexpr long kNightStart = 54000, kNightEnd = 104400, kDayStart = 31500;
constexpr size_t kBucket = 10000;

vq::ReplayEvents Events() {
  static const vq::ReplayEvents events = [] {
    std::string all, error;
    ReadFileText(std::string(ZUSTOCK_DATA_DIR) + "/taifex-2021-07-26/futures.csv.gz", all, error);
    std::stringstream in(all);
    std::string line, text;
    std::getline(in, line);
    text = line + "\n";
    while (std::getline(in, line))
      if (line.find(",TX,202108,") != std::string::npos) text += line + "\n";
    SeriesEvents parsed;
    LoadFutures(text, "futures.csv", [](const std::string& s) { return s == "TX 202108" ? 0 : -1; }, parsed, error);
    return parsed["TX 202108"];
  }();
  return events;
}

BaseAttr TxAttr(int symbolType) {
  BaseAttr a{};
  std::memcpy(a.m_szID, "TX202108.TF", 11);
  a.m_nExchID = 2;
  a.m_nSymbolType = int16_t(symbolType);
  a.m_nSpreadType = 510;
  a.m_nHeaderType = 12;
  a.m_nHeaderSize = 123;
  a.m_anTradeTime[0] = 15000500;  // the night first, as the day runs
  a.m_anTradeTime[1] = 8451345;
  a.m_nTickCount = 2;
  a.m_anTickID[0] = 1;
  a.m_anTickType[0] = 1;
  a.m_anTickSize[0] = 29;
  a.m_abTickInQuote[0] = 1;
  a.m_anTickID[1] = 51;  // the engine's minute series
  a.m_anTickType[1] = 1;
  a.m_anTickSize[1] = 29;
  a.m_nAttr172 = int32_t(INT32_MIN);
  return a;
}

struct DayCost {
  double total = 0, first = 0, last = 0;  // nanoseconds
  size_t trades = 0;
};

// One day of the replay; `step` runs after every trade and is timed.
template <class Step>
DayCost PlayDay(int symbolType, Step step) {
  const vq::ReplayEvents& events = Events();
  vq::Market::Get().Reset();
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol symbol;
  symbol.attr = TxAttr(symbolType);
  symbol.refPrice = events[0].price;
  symbol.tradingDate = 20210726;
  symbol.events = events;
  replay.AddSymbol(std::move(symbol));
  CTAStockKey key;
  key.Setup("TX202108.TF", 1, nullptr, "bench");
  key.AddTickID(1);
  vq::Market::Get().SetNotifySink(
      [&key](unsigned code, const void* record) { key.OnVQSDataNotify(code, LONG(reinterpret_cast<intptr_t>(record))); });
  DayCost cost;
  const size_t n = events.size();
  replay.Play(-1, [&](int, const vq::ReplayEvent&) {
    const auto begin = Clock::now();
    step(key);
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count());
    cost.total += ns;
    if (cost.trades < kBucket) cost.first += ns;
    if (cost.trades >= n - kBucket) cost.last += ns;
    ++cost.trades;
  });
  vq::Market::Get().SetNotifySink(nullptr);
  return cost;
}

template <class Step>
void RunDay(benchmark::State& state, int symbolType, Step step) {
  CStockAttr::SetSpreadInfo();
  DayCost sum;
  for (auto _ : state) {
    const DayCost day = PlayDay(symbolType, step);
    state.SetIterationTime(day.total / 1e9);
    sum.total += day.total, sum.first += day.first, sum.last += day.last, sum.trades += day.trades;
  }
  const double days = double(state.iterations());
  state.counters["ns_per_trade"] = sum.total / double(sum.trades);
  state.counters["first_10k_ns"] = sum.first / (days * kBucket);
  state.counters["last_10k_ns"] = sum.last / (days * kBucket);
  state.counters["trades"] = double(sum.trades) / days;
}

void BM_LocalBars(benchmark::State& state) {
  const bool full = state.range(1) != 0;
  RunDay(state, int(state.range(0)), [full](CTAStockKey& key) {
    ZUMinTick* bars = nullptr;
    benchmark::DoNotOptimize(key.GetNewMinTickData(1, kOneMinute, bars, full));
  });
}
// Symbol type 8 is TX as bundled; type 9 beside it for comparison. Both go
// on from the state at the newest trade unless asked for a full build.
BENCHMARK(BM_LocalBars)->Args({8, 0})->Args({9, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EngineMerge(benchmark::State& state) {
  RunDay(state, 8, [](CTAStockKey& key) {
    key.UpdateMinTickData(kOneMinute);
    benchmark::DoNotOptimize(key.m_mapMinTick.size());
  });
}
BENCHMARK(BM_EngineMerge)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// What the timing itself costs: the same replay with a step that does
// nothing. Its ns_per_trade is part of every figure above (two clock reads
// per trade), not of the floor below.
void BM_EmptyStep(benchmark::State& state) {
  RunDay(state, 8, [](CTAStockKey& key) { benchmark::DoNotOptimize(&key); });
}
BENCHMARK(BM_EmptyStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: each trade record of the held series (29 bytes: time, price,
// volume, running total) to its minute of the day, open, high, low, close
// and volume accumulated, in one pass.
void BM_Floor(benchmark::State& state) {
  std::vector<uint8_t> records;
  int32_t total = 0;
  for (const vq::ReplayEvent& e : Events()) {
    if (!e.trade) continue;
    total += e.volume;
    uint8_t r[29] = {};
    const int32_t words[4] = {e.time, e.price, e.volume, total};
    std::memcpy(r, words, sizeof words);
    records.insert(records.end(), r, r + sizeof r);
  }
  const size_t n = records.size() / 29;
  struct Minute {
    int32_t open, high, low, close;
    int64_t volume;
  };
  std::vector<Minute> minutes(1140);
  size_t trades = 0;
  for (auto _ : state) {
    std::fill(minutes.begin(), minutes.end(), Minute{});
    for (size_t i = 0; i < n; ++i) {
      int32_t w[3];
      std::memcpy(w, records.data() + i * 29, sizeof w);
      const long t = w[0] < kNightStart && w[0] <= kNightEnd - 86400 ? w[0] + 86400L : long(w[0]);
      const long index = t >= kNightStart ? std::min((t - kNightStart) / 60, 839L)
                                          : 840 + std::min((t - kDayStart) / 60, 299L);
      Minute& m = minutes[size_t(index)];
      if (!m.open) m.open = m.high = m.low = w[1];
      m.high = std::max(m.high, w[1]);
      m.low = std::min(m.low, w[1]);
      m.close = w[1];
      m.volume += w[2];
    }
    trades += n;
    benchmark::DoNotOptimize(minutes.data());
  }
  state.counters["ns_per_trade"] =
      benchmark::Counter(double(trades), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Floor);

}  // namespace

BENCHMARK_MAIN();
