// The day's 1-minute series of TX 202108 (95,414 trades of the bundled
// data) built as the replay runs: after every trade the key's local bars
// (GetNewMinTickData) or the engine's merged bars (UpdateMinTickData) are
// brought up to date. The floor is one pass that only assigns each trade
// to its minute and accumulates open, high, low, close and volume.
//
// Two ways of measuring the calls:
// - *Day (the figures): the whole day's replay is timed as one block, once
//   with the call after every trade and once without it, and the cost of
//   the call is the difference, per trade. The first and the last 10,000
//   trades are timed as blocks of their own the same way, to show that the
//   cost stays flat over the day. No clock is read per trade, as none is
//   in the floor, which is timed as one block too; x_floor divides by the
//   floor measured in the same process.
// - the per-trade ones (a cross-check): two clock reads around every call,
//   whose own cost BM_EmptyStep shows (several times the floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <vector>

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

// One day of the replay; `step` runs after every trade. Timed per trade
// (two clock reads around each step), or as blocks: the whole day, its
// first and its last kBucket trades, replay and steps together.
template <bool kPerTrade, class Step>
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
  auto ns = [](Clock::time_point from, Clock::time_point to) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
  };
  if constexpr (kPerTrade) {
    replay.Play(-1, [&](int, const vq::ReplayEvent&) {
      const auto begin = Clock::now();
      step(key);
      const double spent = ns(begin, Clock::now());
      cost.total += spent;
      if (cost.trades < kBucket) cost.first += spent;
      if (cost.trades >= n - kBucket) cost.last += spent;
      ++cost.trades;
    });
  } else {
    Clock::time_point firstEnd, lastBegin;
    const auto begin = Clock::now();
    replay.Play(-1, [&](int, const vq::ReplayEvent&) {
      step(key);
      ++cost.trades;
      if (cost.trades == kBucket) firstEnd = Clock::now();
      if (cost.trades == n - kBucket) lastBegin = Clock::now();
    });
    const auto end = Clock::now();
    cost.total = ns(begin, end);
    cost.first = ns(begin, firstEnd);
    cost.last = ns(lastBegin, end);
  }
  vq::Market::Get().SetNotifySink(nullptr);
  return cost;
}

template <class Step>
void RunDay(benchmark::State& state, int symbolType, Step step) {
  CStockAttr::SetSpreadInfo();
  DayCost sum;
  for (auto _ : state) {
    const DayCost day = PlayDay<true>(symbolType, step);
    state.SetIterationTime(day.total / 1e9);
    sum.total += day.total, sum.first += day.first, sum.last += day.last, sum.trades += day.trades;
  }
  const double days = double(state.iterations());
  state.counters["ns_per_trade"] = sum.total / double(sum.trades);
  state.counters["first_10k_ns"] = sum.first / (days * kBucket);
  state.counters["last_10k_ns"] = sum.last / (days * kBucket);
  state.counters["trades"] = double(sum.trades) / days;
}

// The trade records of the held series (29 bytes: time, price, volume,
// running total), as the floor reads them.
const std::vector<uint8_t>& FloorRecords() {
  static const std::vector<uint8_t> records = [] {
    std::vector<uint8_t> out;
    int32_t total = 0;
    for (const vq::ReplayEvent& e : Events()) {
      if (!e.trade) continue;
      total += e.volume;
      uint8_t r[29] = {};
      const int32_t words[4] = {e.time, e.price, e.volume, total};
      std::memcpy(r, words, sizeof words);
      out.insert(out.end(), r, r + sizeof r);
    }
    return out;
  }();
  return records;
}

struct Minute {
  int32_t open, high, low, close;
  int64_t volume;
};

// The floor: each trade record to its minute of the day, open, high, low,
// close and volume accumulated, in one pass. Trades passed.
size_t FloorPass(const std::vector<uint8_t>& records, std::vector<Minute>& minutes) {
  const size_t n = records.size() / 29;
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
  benchmark::DoNotOptimize(minutes.data());
  return n;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The floor's nanoseconds per trade in this process: the median of 25
// passes, each timed as one block.
double FloorNsPerTrade() {
  static const double ns = [] {
    std::vector<Minute> minutes(1140);
    std::vector<double> passes;
    for (int i = 0; i < 25; ++i) {
      const auto begin = Clock::now();
      const size_t n = FloorPass(FloorRecords(), minutes);
      passes.push_back(
          double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count()) / double(n));
    }
    return Median(passes);
  }();
  return ns;
}

// The day played with `step` after every trade and without it, by turns
// (which comes first alternates); the step's cost is the difference of the
// two blocks, whole day, first and last kBucket trades, as medians over
// the iterations.
template <class Step>
void RunDayBlocks(benchmark::State& state, int symbolType, Step step) {
  CStockAttr::SetSpreadInfo();
  const auto nothing = [](CTAStockKey& key) { benchmark::DoNotOptimize(&key); };
  std::vector<double> total, first, last;
  size_t trades = 0;
  bool stepFirst = true;
  for (auto _ : state) {
    DayCost with, without;
    if (stepFirst) {
      with = PlayDay<false>(symbolType, step);
      without = PlayDay<false>(symbolType, nothing);
    } else {
      without = PlayDay<false>(symbolType, nothing);
      with = PlayDay<false>(symbolType, step);
    }
    stepFirst = !stepFirst;
    total.push_back(with.total - without.total);
    first.push_back(with.first - without.first);
    last.push_back(with.last - without.last);
    trades = with.trades;
    state.SetIterationTime(std::max(with.total - without.total, 1.0) / 1e9);
  }
  const double perTrade = Median(total) / double(trades);
  const double firstNs = Median(first) / kBucket, lastNs = Median(last) / kBucket;
  state.counters["ns_per_trade"] = perTrade;
  state.counters["first_10k_ns"] = firstNs;
  state.counters["last_10k_ns"] = lastNs;
  state.counters["last_over_first"] = lastNs / firstNs;
  state.counters["floor_ns"] = FloorNsPerTrade();
  state.counters["x_floor"] = perTrade / FloorNsPerTrade();
  state.counters["trades"] = double(trades);
}

void LocalBarsStep(CTAStockKey& key, bool full) {
  ZUMinTick* bars = nullptr;
  benchmark::DoNotOptimize(key.GetNewMinTickData(1, kOneMinute, bars, full));
}

void EngineMergeStep(CTAStockKey& key) {
  key.UpdateMinTickData(kOneMinute);
  benchmark::DoNotOptimize(key.m_mapMinTick.size());
}

void BM_LocalBarsDay(benchmark::State& state) {
  const bool full = state.range(1) != 0;
  RunDayBlocks(state, int(state.range(0)), [full](CTAStockKey& key) { LocalBarsStep(key, full); });
}
BENCHMARK(BM_LocalBarsDay)->Args({8, 0})->Args({9, 0})->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_EngineMergeDay(benchmark::State& state) { RunDayBlocks(state, 8, EngineMergeStep); }
BENCHMARK(BM_EngineMergeDay)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LocalBars(benchmark::State& state) {
  const bool full = state.range(1) != 0;
  RunDay(state, int(state.range(0)), [full](CTAStockKey& key) { LocalBarsStep(key, full); });
}
// The cross-check, timed per trade. Symbol type 8 is TX as bundled; type
// 9 beside it for comparison. Both go on from the state at the newest
// trade unless asked for a full build.
BENCHMARK(BM_LocalBars)->Args({8, 0})->Args({9, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EngineMerge(benchmark::State& state) {
  RunDay(state, 8, EngineMergeStep);
}
BENCHMARK(BM_EngineMerge)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// What the timing per trade itself costs: the same replay with a step that
// does nothing. Its ns_per_trade is part of every per-trade figure (two
// clock reads per trade), not of the *Day ones nor of the floor.
void BM_EmptyStep(benchmark::State& state) {
  RunDay(state, 8, [](CTAStockKey& key) { benchmark::DoNotOptimize(&key); });
}
BENCHMARK(BM_EmptyStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor, timed over whole passes as Google Benchmark repeats them.
void BM_Floor(benchmark::State& state) {
  const std::vector<uint8_t>& records = FloorRecords();
  std::vector<Minute> minutes(1140);
  size_t trades = 0;
  for (auto _ : state) trades += FloorPass(records, minutes);
  state.counters["ns_per_trade"] =
      benchmark::Counter(double(trades), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Floor);

}  // namespace

BENCHMARK_MAIN();
