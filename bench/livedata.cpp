// Live data: an unchanged quote refresh against memcmp + memcpy of the same
// 2 KiB, and one tick appended through a code-5 notification whose record
// the quote carries against a memcpy of one tick record. Each beside its
// baseline; the engine's own share is measured on its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "vqproxy/Market.h"
#include "zustock/StockKey.h"

namespace {

constexpr int kQuoteBytes = 2048;
constexpr int kTickBytes = 32;

// The 64-byte alignment starts each buffer on a cache line on common hardware, so the copies being
// compared don't differ by where a buffer happens to lie.
struct alignas(64) Block {
  uint8_t bytes[kQuoteBytes];
};

// Describes one symbol to the engine. The id is copied without its terminator and relies on the
// zeroed record to end it, so it must be shorter than m_szID. The header size is narrowed to 16
// bits, which 2048 and 64 both fit.
BaseAttr MakeAttr(const char* id, int headerSize, bool withTick) {
  BaseAttr a{};
  std::memcpy(a.m_szID, id, std::strlen(id));
  a.m_nExchID = 1;
  a.m_nSymbolType = 1;
  a.m_nHeaderType = 1;
  a.m_nHeaderSize = int16_t(headerSize);
  if (withTick) {
    a.m_nTickCount = 1;
    a.m_anTickID[0] = 1;
    a.m_anTickType[0] = 1;
    a.m_anTickSize[0] = kTickBytes;
    // Marks series 1 as carried inside the quote record, one record deep: with a 64-byte header
    // the quote then takes 64 + 32 = 96 bytes.
    a.m_abTickInQuote[0] = 1;
    a.m_anTickExtent[0] = 1;
  }
  return a;
}

void BM_MemcmpMemcpy2K(benchmark::State& state) {
  static Block a, b;
  // Equal contents make memcmp go through all 2048 bytes, and the copy in the loop keeps them
  // equal for the next round.
  for (size_t i = 0; i < sizeof a.bytes; ++i) a.bytes[i] = b.bytes[i] = uint8_t(i * 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.bytes);
    benchmark::DoNotOptimize(std::memcmp(a.bytes, b.bytes, kQuoteBytes));
    std::memcpy(b.bytes, a.bytes, kQuoteBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcmpMemcpy2K);

// The engine's read of the same 2 KiB quote record alone.
void BM_EngineQuoteRead2K(benchmark::State& state) {
  vq::Market& market = vq::Market::Get();
  // The market is one instance shared by all benchmarks of the process, so each starts from an
  // empty one and empties it again at the end.
  market.Reset();
  market.AddSymbol(MakeAttr("2330.TW", kQuoteBytes, false));
  Block header;
  for (size_t i = 0; i < sizeof header.bytes; ++i) header.bytes[i] = uint8_t(i * 7);
  market.SetQuote("2330.TW", header.bytes, kQuoteBytes);
  const VQHANDLE h = VQGetSymbol("2330.TW");
  static Block buffer;
  QuoteAttr qa{};
  qa.m_nHeaderSize = kQuoteBytes;
  QuoteInfo info{};
  for (auto _ : state) benchmark::DoNotOptimize(VQGetSymbolQuote(h, buffer.bytes, &qa, &info, ""));
  VQReleaseSymbol(h);
  market.Reset();
}
BENCHMARK(BM_EngineQuoteRead2K);

void BM_UpdateQuoteUnchanged2K(benchmark::State& state) {
  vq::Market& market = vq::Market::Get();
  market.Reset();
  market.AddSymbol(MakeAttr("2330.TW", kQuoteBytes, false));
  Block header;
  for (size_t i = 0; i < sizeof header.bytes; ++i) header.bytes[i] = uint8_t(i * 7);
  market.SetQuote("2330.TW", header.bytes, kQuoteBytes);
  {
    CStockKey key;
    key.Setup("2330.TW");
    // The first refresh takes in the record outside the timing, so the timed ones meet bytes the
    // key already holds.
    key.UpdateQuote();
    for (auto _ : state) benchmark::DoNotOptimize(key.UpdateQuote());
    if (key.IsQuoteUpdated()) state.SkipWithError("quote reported as changed");
  }
  market.Reset();
}
BENCHMARK(BM_UpdateQuoteUnchanged2K);

void BM_MemcpyOneTick(benchmark::State& state) {
  static Block series, tick;
  size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tick.bytes);
    std::memcpy(series.bytes + at, tick.bytes, kTickBytes);
    // Wraps at 2016: offsets run 0, 32, ... 1984 and then return to 0, so a write never passes the
    // end of the block.
    at = (at + kTickBytes) % (kQuoteBytes - kTickBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOneTick);

// Feeding the engine one record, which the carried-tick benchmark includes.
void BM_EngineAppendTick(benchmark::State& state) {
  vq::Market& market = vq::Market::Get();
  market.Reset();
  market.AddSymbol(MakeAttr("2330.TW", 64, true));
  uint8_t record[kTickBytes] = {1};
  long n = 0;
  for (auto _ : state) {
    market.AppendTicks("2330.TW", 1, record, 1);
    // Empties the series every 100,000 records, about 3.2 MB of ticks, with the clock stopped so
    // that only appends are measured.
    if (++n % 100000 == 0) {
      state.PauseTiming();
      market.SetTicks("2330.TW", 1, nullptr, 0);
      state.ResumeTiming();
    }
  }
  market.Reset();
}
BENCHMARK(BM_EngineAppendTick);

// The engine's read of the carried-tick benchmark's quote record (64-byte
// header and one carried record) alone.
void BM_EngineQuoteReadCarried(benchmark::State& state) {
  vq::Market& market = vq::Market::Get();
  market.Reset();
  market.AddSymbol(MakeAttr("2330.TW", 64, true));
  uint8_t header[64] = {1, 2, 3};
  market.SetQuote("2330.TW", header, 64);
  uint8_t record[kTickBytes] = {1};
  market.AppendTicks("2330.TW", 1, record, 1);
  const VQHANDLE h = VQGetSymbol("2330.TW");
  static Block buffer;
  // The requested layout repeats what MakeAttr declared: a 64-byte header, then one 32-byte record
  // of series 1.
  QuoteAttr qa{};
  qa.m_nCount = 1;
  qa.m_nHeaderSize = 64;
  qa.m_anTickID[0] = 1;
  qa.m_anTickSize[0] = kTickBytes;
  QuoteInfo info{};
  for (auto _ : state) benchmark::DoNotOptimize(VQGetSymbolQuote(h, buffer.bytes, &qa, &info, ""));
  VQReleaseSymbol(h);
  market.Reset();
}
BENCHMARK(BM_EngineQuoteReadCarried);

void BM_CarriedTickCode5(benchmark::State& state) {
  vq::Market& market = vq::Market::Get();
  market.Reset();
  market.AddSymbol(MakeAttr("2330.TW", 64, true));
  uint8_t header[64] = {1, 2, 3};
  market.SetQuote("2330.TW", header, 64);
  // Built once and kept alive through the loop, because lParam carries only the address of its
  // bytes.
  const std::vector<uint8_t> notice = vq::notify::Ticks("2330.TW", {1});
  const LONG lParam = LONG(reinterpret_cast<uintptr_t>(notice.data()));
  {
    CStockKey key;
    key.Setup("2330.TW");
    key.AddTickID(1);
    key.UpdateQuote();
    // Taken after the setup, so the comparison below counts only the tick reads made inside the
    // loop.
    const long engineReads = market.CallCount("VQGetSymbolTick");
    uint8_t record[kTickBytes] = {};
    int32_t n = 0;
    for (auto _ : state) {
      // Numbers the records 1, 2, 3 and so on in their first four bytes, so no tick repeats the
      // one before it.
      std::memcpy(record, &++n, sizeof n);
      // The append must come first: the notification only names the series, and the key finds the
      // new record in the quote. Both calls are timed, so BM_EngineAppendTick and
      // BM_EngineQuoteReadCarried show how much of the figure is the engine's.
      market.AppendTicks("2330.TW", 1, record, 1);
      benchmark::DoNotOptimize(key.OnVQSDataNotify(5, lParam));
      if (n % 100000 == 0) {
        // Bounds the memory of both series; not part of the measure.
        state.PauseTiming();
        market.SetTicks("2330.TW", 1, nullptr, 0);
        // Lets the key meet the emptied series while the clock is stopped, rather than in the next
        // timed round.
        key.UpdateQuote();
        state.ResumeTiming();
      }
    }
    if (market.CallCount("VQGetSymbolTick") != engineReads) state.SkipWithError("a carried tick read the engine");
  }
  market.Reset();
}
BENCHMARK(BM_CarriedTickCode5);

}  // namespace

BENCHMARK_MAIN();
