// N-minute merge of a full trading day of 1-minute bars (night 15:00-04:59
// and day 08:45-13:44, 1,140 bars) into 5- and 60-minute bars through the
// key, beside one linear pass that only accumulates open, high, low, close
// and volume into the right group (the floor) and a merge keyed by an
// ordered map of groups. Figures are per input bar.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "key/KeyTestAccess.h"
#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

constexpr int kDate = 20210726;

std::vector<VQHistBar> DayBars() {
  std::vector<VQHistBar> bars;
  auto add = [&](int date, int minute) {
    VQHistBar b{};
    b.m_nTradeDate = kDate;
    b.m_nDate = date;
    b.m_nTime = minute / 60 * 10000 + minute % 60 * 100;
    const double p = 17400 + (bars.size() * 7919 % 101);
    b.m_dOpen = p;
    b.m_dHigh = p + 3;
    b.m_dLow = p - 2;
    b.m_dClose = p + 1;
    b.m_dVolume = double(bars.size() % 37 + 1);
    bars.push_back(b);
  };
  for (int m = 15 * 60; m < 24 * 60; ++m) add(20210723, m);
  for (int m = 0; m < 5 * 60; ++m) add(20210724, m);
  for (int m = 8 * 60 + 45; m < 13 * 60 + 45; ++m) add(kDate, m);
  return bars;
}

struct Day {
  CStockKey key;
  std::vector<ZUHistData> bars;
  Day() {
    vq::Market::Get().Reset();
    BaseAttr a{};
    std::memcpy(a.m_szID, "TX202108.TF", 11);
    a.m_nExchID = 2;
    a.m_nSymbolType = 8;
    a.m_nHeaderType = 12;
    a.m_nHeaderSize = 123;
    a.m_anTradeTime[0] = 15000500;
    a.m_anTradeTime[1] = 8451345;
    vq::Market::Get().AddSymbol(a);
    const std::vector<VQHistBar> engine = DayBars();
    vq::Market::Get().SetHistBars("TX202108.TF", 2, engine);
    key.Setup("TX202108.TF", 1, nullptr, "bench");
    ZUHistData* out = nullptr;
    const int n = key.GetNewHistData(FrequencyType(2), 0, int(engine.size()), &out);
    bars.assign(out, out + n);
    delete[] out;
  }
};

void BM_MergeKey(benchmark::State& state) {
  Day day;
  const int n = int(state.range(0));
  // Room for exactly the day's groups: 228 of 5 minutes, 19 of 60.
  const int room = n == 5 ? 228 : n == 60 ? 19 : int(day.bars.size());
  int groups = 0;
  for (auto _ : state) {
    auto [out, k] = CStockKeyTestAccess::Merge(day.key, FrequencyType(2), day.bars.data(), int(day.bars.size()), n, room,
                                               false);
    groups = k;
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(day.bars.size()));
  state.counters["groups"] = groups;
}
BENCHMARK(BM_MergeKey)->Arg(5)->Arg(60);

// The floor: each bar's group from its time against the two sessions,
// accumulated into an array of groups allocated once, outside the loop.
void BM_LinearFloor(benchmark::State& state) {
  Day day;
  const long groupSeconds = state.range(0) * 60;
  std::vector<ZUHistData> groups(day.bars.size());
  for (auto _ : state) {
    ZUHistData* out = groups.data();
    int k = -1;
    long lastKey = -1;
    for (const ZUHistData& b : day.bars) {
      long t = (b.m_nTime / 10000 * 60 + b.m_nTime / 100 % 100) * 60;
      if (t < 31500) t += 86400;
      const bool night = t >= 54000;
      const long key = (night ? 0 : 1000000) + (t - (night ? 54000 : 31500)) / groupSeconds;
      if (key != lastKey) {
        out[++k] = b;
        lastKey = key;
        continue;
      }
      ZUHistData& g = out[k];
      g.m_nClose = b.m_nClose;
      g.m_nHigh = std::max(g.m_nHigh, b.m_nHigh);
      g.m_nLow = std::min(g.m_nLow, b.m_nLow);
      g.m_dVolume += b.m_dVolume;
    }
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(day.bars.size()));
}
BENCHMARK(BM_LinearFloor)->Arg(5)->Arg(60);

// For comparison: the same groups keyed through an ordered map.
void BM_OrderedMapGroups(benchmark::State& state) {
  Day day;
  const long groupSeconds = state.range(0) * 60;
  for (auto _ : state) {
    std::map<std::tuple<long, int, long>, ZUHistData> groups;
    for (const ZUHistData& b : day.bars) {
      long t = (b.m_nTime / 10000 * 60 + b.m_nTime / 100 % 100) * 60;
      if (t < 31500) t += 86400;
      const int section = t >= 54000 ? 0 : 1;
      auto [it, fresh] = groups.try_emplace({b.m_nTradeDate, section, (t - (section ? 31500 : 54000)) / groupSeconds}, b);
      if (fresh) continue;
      ZUHistData& g = it->second;
      g.m_nClose = b.m_nClose;
      g.m_nHigh = std::max(g.m_nHigh, b.m_nHigh);
      g.m_nLow = std::min(g.m_nLow, b.m_nLow);
      g.m_dVolume += b.m_dVolume;
    }
    ZUHistData* out = new ZUHistData[day.bars.size()]();
    int k = 0;
    for (auto& [key, g] : groups) out[k++] = g;
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(day.bars.size()));
}
BENCHMARK(BM_OrderedMapGroups)->Arg(5)->Arg(60);

}  // namespace

BENCHMARK_MAIN();
