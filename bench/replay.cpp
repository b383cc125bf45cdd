// Replay of the whole TX 202108 day of the bundled data (95,414 trades)
// through the notification path into a key with its trade series
// registered, a board read every 1,000 trades, beside a loop that only
// parses the same CSV lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>

#include "Cells.h"
#include "Csv.h"
#include "Loaders.h"
#include "vqproxy/Market.h"
#include "vqproxy/Replay.h"
#include "zustock/zuStock.h"

namespace {

using namespace zustock::tool;
using namespace zustock::dataset;

// The header and the TX 202108 lines of the bundled futures file.
const std::string& DayText() {
  static const std::string text = [] {
    std::string all, error;
    ReadFileText(std::string(ZUSTOCK_DATA_DIR) + "/taifex-2021-07-26/futures.csv.gz", all, error);
    std::stringstream in(all);
    std::string line, out;
    std::getline(in, line);
    out = line + "\n";
    while (std::getline(in, line))
      if (line.find(",TX,202108,") != std::string::npos) out += line + "\n";
    return out;
  }();
  return text;
}

const DecimalsOf kTx = [](const std::string& series) { return series == "TX 202108" ? 0 : -1; };

vq::ReplayEvents Parse() {
  SeriesEvents events;
  std::string error;
  if (!LoadFutures(DayText(), "futures.csv", kTx, events, error)) return {};
  return std::move(events["TX 202108"]);
}

BaseAttr TxAttr() {
  BaseAttr a{};
  std::memcpy(a.m_szID, "TX202108.TF", 11);
  std::memcpy(a.m_szName, "TX 2021/08", 10);
  a.m_nExchID = 2;
  a.m_nSymbolType = 8;
  a.m_nSpreadType = 510;
  a.m_nHeaderType = 12;
  a.m_nHeaderSize = 123;
  a.m_nTickCount = 1;
  a.m_anTickID[0] = 1;
  a.m_anTickType[0] = 1;
  a.m_anTickSize[0] = 29;
  a.m_abTickInQuote[0] = 1;
  a.m_nAttr172 = int32_t(INT32_MIN);
  return a;
}

// One whole day: engine, key, replay; returns the trades played.
long ReplayDay(vq::ReplayEvents events, size_t& boardBytes) {
  vq::Market::Get().Reset();
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol symbol;
  symbol.attr = TxAttr();
  symbol.refPrice = events.empty() ? 0 : events[0].price;
  symbol.tradingDate = 20210726;
  symbol.events = std::move(events);
  replay.AddSymbol(std::move(symbol));
  CStockKey key;
  key.Setup("TX202108.TF", 1, nullptr, "bench");
  key.AddTickID(1);
  vq::Market::Get().SetNotifySink(
      [&key](unsigned code, const void* record) { key.OnVQSDataNotify(code, LONG(reinterpret_cast<intptr_t>(record))); });
  long n = 0;
  replay.Play(-1, [&](int, const vq::ReplayEvent&) {
    if (++n % 1000 != 0) return;
    for (const Column& c : DefaultColumns()) boardBytes += CellText(key, c.field).size();
  });
  vq::Market::Get().SetNotifySink(nullptr);
  key.Release();
  return n;
}

void BM_ParseOnly(benchmark::State& state) {
  size_t trades = 0;
  for (auto _ : state) {
    vq::ReplayEvents events = Parse();
    trades += events.size();
    benchmark::DoNotOptimize(events.size());
  }
  state.SetItemsProcessed(long(trades));
  state.SetLabel("trades");
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Parsing and replaying: the whole day as the program does it.
void BM_ParseAndReplay(benchmark::State& state) {
  CStockAttr::SetSpreadInfo();
  size_t bytes = 0;
  long trades = 0;
  for (auto _ : state) trades += ReplayDay(Parse(), bytes);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(trades);
  state.SetLabel("trades");
}
BENCHMARK(BM_ParseAndReplay)->Unit(benchmark::kMillisecond);

// The replay alone, from events parsed once.
void BM_ReplayOnly(benchmark::State& state) {
  CStockAttr::SetSpreadInfo();
  const vq::ReplayEvents parsed = Parse();
  size_t bytes = 0;
  long trades = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vq::ReplayEvents events = parsed;
    state.ResumeTiming();
    trades += ReplayDay(std::move(events), bytes);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(trades);
  state.SetLabel("trades");
}
BENCHMARK(BM_ReplayOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
