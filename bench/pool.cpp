// The key pool at the scale of a whole exchange (20,000 generated symbols),
// each beside its baseline:
//  (a) set-up of every key through AddPoolStockKeys, against a loop that
//      creates and sets up the same keys without the pool (per_key);
//  (b) one notification handed to the pooled key it names, in pools of
//      1,000 and 20,000 keys, against a std::unordered_map lookup of that
//      key alone; the code is one the key answers by its id only, so the
//      figure is the fan-out's own cost (a quote refresh is shown apart),
//      also after a churn of the exchange's keys;
//  (c) heap and resident bytes per pooled key with its quote, against the
//      quote record's own size;
//  (d) a code-1 renewal of the exchange's 20,000 keys, while a reader
//      thread takes the pool's lock and reads a key: the longest wait of
//      the reader against the mean renewal of one key.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "vqproxy/GeneratedMarket.h"
#include "vqproxy/Market.h"
#include "zustock/Codes.h"
#include "zustock/Field.h"
#include "zustock/NotifyRecord.h"
#include "zustock/StockkeyPoolMgr.h"

namespace {

constexpr int kMarket = 20000;

// The generated exchange, fed once: the engine holds every symbol with its
// quote; `ids` lists the first n of them for a pool of n keys.
struct World {
  std::unique_ptr<vq::Replay> replay;
  std::vector<std::string> ids;
  World() {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("zustock-bench-pool-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZUSTOCK_HOME", home.c_str(), 1);
    vq::Market::Get().Reset();
    replay = std::make_unique<vq::Replay>();
    for (vq::ReplaySymbol& s : vq::GenerateSymbols(kMarket, EXCHANGE_FUTURES, 1)) {
      ids.emplace_back(s.attr.m_szID);
      replay->AddSymbol(std::move(s));
    }
    replay->Play(-1);
  }
  CString List(int n) const {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + ids[size_t(i)];
    return CString(list);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// ---- (a) set-up ---------------------------------------------------------------

void BM_SetUpPooled(benchmark::State& state) {
  World& w = TheWorld();
  const CString list = w.List(kMarket);
  for (auto _ : state) {
    auto pool = std::make_unique<CStockkeyPoolMgr>();
    pool->Init("bench");
    if (!pool->AddPoolStockKeys(list, false)) state.SkipWithError("a key was not pooled");
    state.PauseTiming();
    pool.reset();
    state.ResumeTiming();
  }
  state.counters["per_key"] = benchmark::Counter(kMarket, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetUpPooled)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SetUpPlainLoop(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    std::vector<std::unique_ptr<CStockKey>> keys;
    keys.reserve(size_t(kMarket));
    for (const std::string& id : w.ids) {
      auto key = std::make_unique<CStockKey>();
      if (!key->Setup(id.c_str(), 1, nullptr, "bench", 1, false)) state.SkipWithError("a key was not set up");
      keys.push_back(std::move(key));
    }
    state.PauseTiming();
    keys.clear();
    state.ResumeTiming();
  }
  state.counters["per_key"] = benchmark::Counter(kMarket, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetUpPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- (b) fan-out to the named key -------------------------------------------------

// Records of 1,024 ids spread over the first n, visited in a fixed shuffle.
std::vector<std::vector<uint8_t>> Records(int n) {
  World& w = TheWorld();
  std::mt19937 random(12345);
  std::vector<std::vector<uint8_t>> records;
  for (int k = 0; k < 1024; ++k) records.push_back(vq::notify::Symbol(w.ids[random() % unsigned(n)].c_str()));
  return records;
}

// churn: the exchange's keys pooled and dropped first, as a host that
// renewed its pools has done, so that the keys of the pool measured lie
// where those left room on the heap instead of in fresh memory.
void FanOut(benchmark::State& state, unsigned code, bool churn = false) {
  const int n = int(state.range(0));
  if (churn) {
    auto exchange = std::make_unique<CStockkeyPoolMgr>();
    exchange->Init("bench");
    exchange->AddPoolStockKeys(TheWorld().List(kMarket), false);
  }
  CStockkeyPoolMgr pool;
  pool.Init("bench");
  pool.SetKeyFanOut(true);
  pool.UpdatePoolStockKeys(TheWorld().List(n), false);
  const auto records = Records(n);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pool.DoVQSDataNotify(code, long(reinterpret_cast<uintptr_t>(records[k].data()))));
    k = (k + 1) & 1023;
  }
}

void BM_FanOutNamedKey(benchmark::State& state) { FanOut(state, NOTIFY_SYMBOL_21); }
BENCHMARK(BM_FanOutNamedKey)->Arg(1000)->Arg(kMarket);

void BM_FanOutQuoteRefresh(benchmark::State& state) { FanOut(state, NOTIFY_QUOTE); }
BENCHMARK(BM_FanOutQuoteRefresh)->Arg(1000)->Arg(kMarket);

void BM_UnorderedMapLookup(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<std::unique_ptr<CStockKey>> keys;
  std::unordered_map<std::string, CStockKey*> map;
  for (int i = 0; i < n; ++i) {
    keys.push_back(std::make_unique<CStockKey>());
    map[TheWorld().ids[size_t(i)]] = keys.back().get();
  }
  const auto records = Records(n);
  size_t k = 0;
  for (auto _ : state) {
    auto it = map.find(std::string(zustock::NotifyRecord(NOTIFY_QUOTE, records[k].data()).SymbolId()));
    benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
    k = (k + 1) & 1023;
  }
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(1000)->Arg(kMarket);

// BM_FanOutNamedKey after a churn of the exchange's keys, so that a run of
// it alone shows what the whole run shows after its set-ups: keys, and the
// 1,024 records too (each its own small block), where freed memory was.
void BM_FanOutNamedKeyAfterChurn(benchmark::State& state) { FanOut(state, NOTIFY_SYMBOL_21, true); }
BENCHMARK(BM_FanOutNamedKeyAfterChurn)->Arg(1000)->Arg(kMarket);

// ---- (c) memory per pooled key ---------------------------------------------------

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

void BM_MemoryPerPooledKey(benchmark::State& state) {
  World& w = TheWorld();
  const CString list = w.List(kMarket);
  double heap = 0, resident = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t heapBefore = mallinfo2().uordblks;
    const long residentBefore = ResidentBytes();
    auto pool = std::make_unique<CStockkeyPoolMgr>();
    pool->Init("bench");
    pool->AddPoolStockKeys(list, false);
    heap = double(mallinfo2().uordblks - heapBefore) / kMarket;
    resident = double(ResidentBytes() - residentBefore) / kMarket;
    CStockKey* key = pool->GetPoolStockKey(list.Left(list.Find(',')));
    state.counters["quote_record_bytes"] = key ? key->GetQuoteMember().m_nQuoteLen : 0;
    pool.reset();
  }
  state.counters["heap_bytes_per_key"] = heap;
  state.counters["resident_bytes_per_key"] = resident;
  state.counters["key_object_bytes"] = double(sizeof(CStockKey));
}
BENCHMARK(BM_MemoryPerPooledKey)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- (d) renewal of an exchange ------------------------------------------------------

// The reader of BM_RenewExchange alone for the same time, with nothing to
// wait for: its waits are the machine's (scheduling), not the pool's.
void RenewOrIdle(benchmark::State& state, bool renew) {
  World& w = TheWorld();
  CStockkeyPoolMgr pool;
  pool.Init("bench");
  pool.AddPoolStockKeys(w.List(kMarket), false);
  const std::vector<uint8_t> record = vq::notify::Exchange(EXCHANGE_FUTURES);
  std::atomic<bool> stop{false};
  std::vector<long> waitsNs;  // the reader's own; read after the join
  waitsNs.reserve(1 << 22);
  long longestHoldNs = 0;
  std::thread reader([&] {
    std::mt19937 random(7);
    while (!stop.load(std::memory_order_relaxed)) {
      const CString id = w.ids[random() % unsigned(kMarket)].c_str();
      const auto t0 = std::chrono::steady_clock::now();
      CSingleLock lock(pool.GetPoolLock(), TRUE);
      const auto waited = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
      if (CStockKey* key = pool.GetPoolStockKey(id)) benchmark::DoNotOptimize(key->GetField(FIELD_LAST_PRICE));
      lock.Unlock();
      const auto held = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count() - waited;
      if (held > longestHoldNs) longestHoldNs = held;
      if (waitsNs.size() < waitsNs.capacity()) waitsNs.push_back(waited);
    }
  });
  for (auto _ : state) {
    if (renew)
      benchmark::DoNotOptimize(pool.DoVQSDataNotify(NOTIFY_EXCHANGE, long(reinterpret_cast<uintptr_t>(record.data()))));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  stop = true;
  reader.join();
  std::sort(waitsNs.begin(), waitsNs.end());
  auto at = [&](double q) { return waitsNs.empty() ? 0.0 : double(waitsNs[size_t(q * double(waitsNs.size() - 1))]) / 1000.0; };
  state.counters["per_key_renewal"] =
      benchmark::Counter(kMarket, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["reader_wait_p99_us"] = at(0.99);
  state.counters["reader_wait_p9999_us"] = at(0.9999);
  state.counters["reader_wait_max_us"] = at(1.0);
  state.counters["reader_reads"] = double(waitsNs.size());
  state.counters["reader_hold_max_us"] = double(longestHoldNs) / 1000.0;
}
void BM_RenewExchange(benchmark::State& state) { RenewOrIdle(state, true); }
void BM_ReaderAlone(benchmark::State& state) { RenewOrIdle(state, false); }
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RenewExchange)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
