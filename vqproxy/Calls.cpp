/*
 * Keeps one counter per function name, holding its number of calls and whether it is set to fail.
 * Engine functions reach theirs through Enter, which uses a per-thread cache before the locked
 * map, while the Market methods look it up by name. Counters stay at one address for the life of
 * the process, so caches and references remain usable across ResetCalls.
 */
#include "Calls.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vqproxy/Market.h"

namespace vq::detail {
namespace {

using Counter = CallCounter;

struct CallBook {
  std::mutex mutex;
  // Counters are held by pointer, and std::less<> lets a string_view be looked up without building
  // a string.
  std::map<std::string, std::unique_ptr<Counter>, std::less<>> counters;

  Counter& Find(std::string_view function) {
    std::lock_guard lock(mutex);
    auto it = counters.find(function);
    if (it == counters.end()) it = counters.emplace(std::string(function), std::make_unique<Counter>()).first;
    return *it->second;
  }
};

CallBook& Book() {
  static CallBook* book = new CallBook;  // outlives every static that may call the engine
  return *book;
}

// Engine functions name themselves with string literals: a small per-thread
// cache by address keeps the path free of locks and string compares.
Counter& CachedCounterOf(const char* function) {
  struct Slot {
    const char* key = nullptr;
    Counter* counter = nullptr;
  };
  thread_local Slot cache[64];
  Slot& slot = cache[(reinterpret_cast<uintptr_t>(function) >> 3) & 63];
  // Addresses 512 bytes apart share a slot and replace each other, which costs only another Find.
  // Equal names at different addresses still reach one counter, since Find compares the text.
  if (slot.key != function) slot = {function, &Book().Find(function)};
  return *slot.counter;
}

}  // namespace

CallCounter& CounterOf(const char* function) { return Book().Find(function ? function : ""); }

bool Enter(const char* function) { return Enter(CachedCounterOf(function)); }

// Zeroes the counters but does not erase them, because thread caches still point at them.
void ResetCalls() {
  CallBook& book = Book();
  std::lock_guard lock(book.mutex);
  for (auto& [name, counter] : book.counters) {
    counter->calls.store(0, std::memory_order_relaxed);
    counter->failing.store(false, std::memory_order_relaxed);
  }
}

}  // namespace vq::detail

namespace vq {

void Market::FailCall(const char* vqFunction, bool fail) {
  if (!vqFunction) return;
  detail::Book().Find(vqFunction).failing.store(fail, std::memory_order_relaxed);
}

long Market::CallCount(const char* vqFunction) const {
  if (!vqFunction) return 0;
  return detail::Book().Find(vqFunction).calls.load(std::memory_order_relaxed);
}

}  // namespace vq
