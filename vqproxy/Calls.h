#pragma once
// Call counting and failure injection shared by every engine function.
#include <atomic>

namespace vq::detail {

// One engine function's call count and injected failure. Counters are
// never destroyed: a function may keep a reference to its own.
struct CallCounter {
  std::atomic<long> calls{0};
  std::atomic<bool> failing{false};
};

// The counter of `function`, made on first use.
CallCounter& CounterOf(const char* function);

// Counts one call; false when a test made it fail.
inline bool Enter(CallCounter& c) {
  c.calls.fetch_add(1, std::memory_order_relaxed);
  return !c.failing.load(std::memory_order_relaxed);
}

// Counts one call of `function`; false when a test made it fail. A hot
// function keeps `static CallCounter& calls = CounterOf(name)` instead.
bool Enter(const char* function);
void ResetCalls();

}  // namespace vq::detail
