#pragma once
// Helpers of the live-data tests: tick records of type 1 (time at 0, last
// price at 4, best bid at 16; 32 bytes) and a host loop that forwards the
// engine's posts to one key.
#include <cstdint>
#include <cstring>
#include <vector>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

namespace zutest {

constexpr int kTickSize = 32;

struct TickRecord {
  uint8_t bytes[kTickSize] = {};
};

inline TickRecord MakeTick(int32_t time, int32_t price) {
  TickRecord r;
  std::memcpy(r.bytes + 0, &time, 4);
  std::memcpy(r.bytes + 4, &price, 4);
  return r;
}

// Records 1..n with time = k and price = 100 + k.
inline std::vector<uint8_t> MakeTicks(int from, int n) {
  std::vector<uint8_t> bytes;
  for (int k = from; k < from + n; ++k) {
    TickRecord r = MakeTick(k, 100 + k);
    bytes.insert(bytes.end(), r.bytes, r.bytes + kTickSize);
  }
  return bytes;
}

inline int32_t I32At(const uint8_t* p, size_t offset) {
  int32_t v;
  std::memcpy(&v, p + offset, 4);
  return v;
}

inline LONG AsLParam(const std::vector<uint8_t>& record) { return LONG(reinterpret_cast<uintptr_t>(record.data())); }

// The host's window loop: every post goes to `key`; `last` is its answer.
struct HostLoop {
  CStockKey& key;
  int last = -1;
  explicit HostLoop(CStockKey& k) : key(k) {
    vq::Market::Get().SetNotifySink(
        [this](unsigned code, const void* record) { last = key.OnVQSDataNotify(code, LONG(reinterpret_cast<uintptr_t>(record))); });
  }
};

}  // namespace zutest
