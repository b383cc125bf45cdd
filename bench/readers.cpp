// One field read through the header reader table against a plain load of
// an int32 at a fixed offset of the same record. The third figure is the
// floor of any table of functions: a call through a pointer to a function
// that does nothing but the plain load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "wire/RecordReaders.h"

namespace {
using namespace zustock::detail;

struct alignas(64) QuoteRecord {
  BYTE bytes[2048];
};

QuoteRecord MakeRecord() {
  QuoteRecord record;
  for (std::size_t i = 0; i < sizeof record.bytes; ++i) record.bytes[i] = BYTE(i * 7);
  return record;
}

constexpr int kVolumeOffset = 184;  // field 52 (volume), i32, in header type 2

void BM_PlainInt32Load(benchmark::State& state) {
  QuoteRecord record = MakeRecord();
  const BYTE* p = record.bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    int32_t v;
    std::memcpy(&v, p + kVolumeOffset, sizeof v);
    benchmark::DoNotOptimize(double(v));
  }
}
BENCHMARK(BM_PlainInt32Load);

void BM_HeaderReaderField(benchmark::State& state) {
  QuoteRecord record = MakeRecord();
  const BYTE* p = record.bytes;
  int type = 2;  // as a key holds it: a value the compiler cannot fold
  Field field = FIELD_VOLUME;
  benchmark::DoNotOptimize(type);
  benchmark::DoNotOptimize(field);
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(s_pfnHeaderReader[type](p, field));
  }
}
BENCHMARK(BM_HeaderReaderField);

// Several kinds in turn: i32 of the type, i32 of the base, f64, u32.
void BM_HeaderReaderFieldMix(benchmark::State& state) {
  QuoteRecord record = MakeRecord();
  const BYTE* p = record.bytes;
  const Field fields[4] = {FIELD_VOLUME, FIELD_REF_PRICE, FIELD_INNER_VALUE, FIELD_TREND_LETTERS_2};
  int type = 2;
  benchmark::DoNotOptimize(type);
  unsigned i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(s_pfnHeaderReader[type](p, fields[i++ & 3]));
  }
}
BENCHMARK(BM_HeaderReaderFieldMix);

__attribute__((noinline)) double PlainLoadReader(const BYTE* record, Field) {
  int32_t v;
  std::memcpy(&v, record + kVolumeOffset, sizeof v);
  return v;
}

void BM_CallThroughPointerFloor(benchmark::State& state) {
  QuoteRecord record = MakeRecord();
  const BYTE* p = record.bytes;
  RecordReader read = &PlainLoadReader;
  Field field = FIELD_VOLUME;
  benchmark::DoNotOptimize(read);
  benchmark::DoNotOptimize(field);
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(read(p, field));
  }
}
BENCHMARK(BM_CallThroughPointerFloor);

}  // namespace

BENCHMARK_MAIN();
