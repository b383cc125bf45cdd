// The market's lock: engine calls from several threads at once each see
// and leave a whole market.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "MarketFixture.h"
#include "vqproxy/Market.h"

namespace {

using EngineConcurrencyTest = zutest::MarketTest;

// Writers append records while readers read the series: every append
// lands, and a read never sees a record torn or a count past the records.
TEST_F(EngineConcurrencyTest, AppendsAndReadsFromSeveralThreads) {
  vq::Market::Get().AddSymbol(zutest::MakeAttr("C.TF", 1, {{1, 1, 8, true}}));
  const VQHANDLE h = VQGetSymbol("C.TF");
  constexpr int kWriters = 4, kReaders = 2, kAppends = 3000;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w)
    threads.emplace_back([w] {
      for (int i = 0; i < kAppends; ++i) {
        const int32_t record[2] = {w, i};
        vq::Market::Get().AppendTicks("C.TF", 1, record, 1);
      }
    });
  std::atomic<bool> torn{false};
  for (int r = 0; r < kReaders; ++r)
    threads.emplace_back([h, &torn] {
      for (int i = 0; i < 300; ++i) {
        uint8_t* records = nullptr;
        VQTickRequest request{};
        request.m_nTickID = 1;
        if (VQGetSymbolTickArray(h, &records, &request, "") != 1) continue;
        for (int k = 0; k < request.m_nCount; ++k) {
          int32_t v[2];
          std::memcpy(v, records + k * 8, sizeof v);
          if (v[0] < 0 || v[0] >= kWriters || v[1] < 0 || v[1] >= kAppends) torn = true;
        }
        delete[] records;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(torn);
  uint8_t* records = nullptr;
  VQTickRequest request{};
  request.m_nTickID = 1;
  ASSERT_EQ(VQGetSymbolTickArray(h, &records, &request, ""), 1);
  ASSERT_EQ(request.m_nCount, kWriters * kAppends);
  // Each writer's records in its own order.
  std::vector<int> next(kWriters, 0);
  for (int k = 0; k < request.m_nCount; ++k) {
    int32_t v[2];
    std::memcpy(v, records + k * 8, sizeof v);
    EXPECT_EQ(v[1], next[size_t(v[0])]++);
  }
  delete[] records;
}

}  // namespace
