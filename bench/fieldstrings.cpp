// Display texts of a live key (its quote record fed through the reference
// engine): GetFieldString of a price field (48) and of a change field (78)
// beside one snprintf("%.2f") of the same number, and a quote-board row of
// 30 common fields beside 30 such conversions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "wire/RecordReaders.h"
#include "vqproxy/Market.h"
#include "zustock/StockInfo.h"
#include "zustock/StockKey.h"

namespace {

using zustock::detail::HeaderLayout;
using zustock::detail::TickLayout;
using zustock::detail::WriteField;

constexpr int kHeaderType = 2;
constexpr int kHeaderBytes = 1986;
constexpr int kTradeBytes = 29;

constexpr int kBoardRow[30] = {1,  2,  3,  6,  7,  8,  9,  17, 27, 22,  32,  47,  48,  49,  50,
                               51, 52, 72, 74, 78, 79, 80, 101, 102, 106, 107, 126, 163, 180, 225};

// One key of symbol type 1 (tick-size rule 1, 2 decimals) bound to the
// engine, its quote header and newest trade served and read once.
class LiveKey {
 public:
  LiveKey() {
    root_ = std::filesystem::temp_directory_path() / ("zustock-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    setenv("ZUSTOCK_HOME", root_.c_str(), 1);
    setenv("TZ", "CST-8", 1);
    CStockAttr::LoadDefSpreadInfo();
    vq::Market& market = vq::Market::Get();
    market.Reset();

    BaseAttr a{};
    std::memcpy(a.m_szID, "2330.TW", 7);
    std::memcpy(a.m_szName, "BENCH", 5);
    a.m_nExchID = 1;
    a.m_nSymbolType = 1;
    a.m_nDecimal = 2;
    a.m_nSpreadType = 1;
    a.m_nLotSize = 1000;
    a.m_nHeaderType = kHeaderType;
    a.m_nHeaderSize = kHeaderBytes;
    a.m_nTickCount = 1;
    a.m_anTickID[0] = 1;
    a.m_anTickType[0] = 1;
    a.m_anTickSize[0] = kTradeBytes;
    a.m_abTickInQuote[0] = 1;
    market.AddSymbol(a);

    std::vector<BYTE> header(kHeaderBytes, 0);
    const std::pair<int, double> fields[] = {
        {3, 1704168000}, {6, 10000}, {7, 10050}, {8, 11000}, {9, 9900}, {14, 300}, {15, 100}, {17, 10145},
        {27, 10150},     {22, 12},   {23, 20},   {24, 30},   {25, 40},  {26, 50},  {32, 5},   {33, 6},
        {34, 7},         {35, 8},    {36, 9},    {52, 123456}, {126, 6}};
    for (const auto& [f, v] : fields) WriteField(header.data(), HeaderLayout(kHeaderType), Field(f), v);
    market.SetQuote("2330.TW", header.data(), kHeaderBytes);
    std::vector<BYTE> trade(kTradeBytes, 0);
    const std::pair<int, double> tick[] = {{47, 33000}, {48, 10150}, {49, 10145}, {50, 10150}, {51, 5}, {52, 123456}};
    for (const auto& [f, v] : tick) WriteField(trade.data(), TickLayout(1), Field(f), v);
    market.AppendTicks("2330.TW", 1, trade.data(), 1);

    key_.Setup("2330.TW", 1, nullptr, "bench");
    key_.UpdateQuote();
  }
  ~LiveKey() {
    key_.Release();
    zuStockFini();
    CStockAttr::FreeSpreadInfo();
    vq::Market::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const CStockKey& key() const { return key_; }

 private:
  std::filesystem::path root_;
  CStockKey key_;
};

// Baseline: one printf conversion of the price as a text.
void BM_Snprintf2f(benchmark::State& state) {
  char buffer[64];
  double d = 101.50;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.2f", d));
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Snprintf2f);

void BM_KeyPriceField48(benchmark::State& state) {
  LiveKey live;
  CString text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(live.key().GetFieldString(FIELD_LAST_PRICE, text, 0));
    benchmark::DoNotOptimize(text.GetString());
  }
  if (text != "101.5") state.SkipWithError("unexpected text of field 48");
}
BENCHMARK(BM_KeyPriceField48);

void BM_KeyChangeField78(benchmark::State& state) {
  LiveKey live;
  CString text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(live.key().GetFieldString(FIELD_CHANGE, text, 0));
    benchmark::DoNotOptimize(text.GetString());
  }
  if (text != "+1.50") state.SkipWithError("unexpected text of field 78");
}
BENCHMARK(BM_KeyChangeField78);

// One field of the row at a time: a price, a change, a change ratio, a
// volume, a time of day, and the rest of the row.
void BM_KeyField(benchmark::State& state) {
  LiveKey live;
  CString text;
  const Field f = Field(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(live.key().GetFieldString(f, text, 0));
    benchmark::DoNotOptimize(text.GetString());
  }
  state.SetLabel(text.GetString());
}
BENCHMARK(BM_KeyField)->ArgName("field")->Apply([](benchmark::internal::Benchmark* b) {
  for (int f : kBoardRow) b->Arg(f);
});

// The number alone, which every text of the row reads first.
void BM_KeyGetField(benchmark::State& state) {
  LiveKey live;
  const Field f = Field(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(live.key().GetField(f));
}
BENCHMARK(BM_KeyGetField)->ArgName("field")->Arg(6)->Arg(22)->Arg(48)->Arg(52)->Arg(78);

// Baseline of the row: 30 printf conversions.
void BM_Snprintf2fTimes30(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      double d = 100.0 + i;
      benchmark::DoNotOptimize(d);
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.2f", d));
      benchmark::DoNotOptimize(buffer);
    }
  }
}
BENCHMARK(BM_Snprintf2fTimes30);

void BM_QuoteBoardRow30Fields(benchmark::State& state) {
  LiveKey live;
  CString texts[30];
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i)
      benchmark::DoNotOptimize(live.key().GetFieldString(Field(kBoardRow[i]), texts[i], 0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QuoteBoardRow30Fields);

}  // namespace

BENCHMARK_MAIN();
