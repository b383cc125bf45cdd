// Field display texts against the C library: GetFieldString of a price
// field (48) and of a change field (78) beside one snprintf("%.2f") of the
// same number, and the scaled-number text alone beside std::to_chars of
// the same integer. Keys use the built-in tick-size table, type 1, 2
// decimals.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "attr/ScaledNumber.h"
#include "zustock/StockAttr.h"

namespace {

// Prices across the ladder's bands: 0.01, 0.05, 0.10 and 0.50 steps.
constexpr long kPrices[] = {999, 1234, 5505, 23456, 67890, 4321};
constexpr int kPriceCount = int(sizeof kPrices / sizeof kPrices[0]);

CStockAttr MakeKey() {
  BaseAttr a{};
  std::memcpy(a.m_szID, "2330.TW", 7);
  a.m_nExchID = 1;
  a.m_nSymbolType = 1;
  a.m_nDecimal = 2;
  a.m_nSpreadType = 1;
  CStockAttr key;
  key = a;
  return key;
}

struct TableLoaded {
  TableLoaded() { CStockAttr::LoadDefSpreadInfo(); }
  ~TableLoaded() { CStockAttr::FreeSpreadInfo(); }
};

// Baseline: one printf conversion of the same value, as a text.
void BM_Snprintf2f(benchmark::State& state) {
  char buffer[64];
  int i = 0;
  for (auto _ : state) {
    double d = double(kPrices[i]) / 100.0;
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.2f", d));
    benchmark::DoNotOptimize(buffer);
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_Snprintf2f);

// The same text through std::to_chars with a precision.
void BM_ToChars2f(benchmark::State& state) {
  char buffer[64];
  int i = 0;
  for (auto _ : state) {
    double d = double(kPrices[i]) / 100.0;
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 2);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(buffer);
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_ToChars2f);

// Baseline of the formatting alone: the integer's digits.
void BM_ToCharsInteger(benchmark::State& state) {
  char buffer[64];
  int i = 0;
  for (auto _ : state) {
    long v = kPrices[i];
    benchmark::DoNotOptimize(v);
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(buffer);
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_ToCharsInteger);

// The scaled text of the same integer with 2 decimals (nothing cut) and 1
// (the last digit cut), as the price texts write it.
void BM_FormatScaledTruncated(benchmark::State& state) {
  const int decimals = int(state.range(0));
  char buffer[128];
  int i = 0;
  for (auto _ : state) {
    long v = kPrices[i];
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(zustock::detail::FormatScaledTruncated(v, 2, decimals, buffer));
    benchmark::DoNotOptimize(buffer);
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_FormatScaledTruncated)->ArgName("decimals")->Arg(2)->Arg(1);

void BM_PriceField48(benchmark::State& state) {
  TableLoaded table;
  CStockAttr key = MakeKey();
  CString text;
  int i = 0;
  for (auto _ : state) {
    key.GetFieldString(Field(48), kPrices[i], text, 0);
    benchmark::DoNotOptimize(text.GetString());
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_PriceField48);

void BM_ChangeField78(benchmark::State& state) {
  TableLoaded table;
  CStockAttr key = MakeKey();
  CString text;
  int i = 0;
  for (auto _ : state) {
    key.GetFieldString(Field(78), kPrices[i] - 3000, text, 0);
    benchmark::DoNotOptimize(text.GetString());
    i = (i + 1) % kPriceCount;
  }
}
BENCHMARK(BM_ChangeField78);

}  // namespace

BENCHMARK_MAIN();
