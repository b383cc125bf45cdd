/*
 * Checks locks, events and interlocked arithmetic, using real threads for mutual exclusion and
 * wake-up. CSingleLock wraps either a critical section or an event: it acquires in its constructor
 * when given TRUE, otherwise when Lock is called, and IsLocked tells whether it holds the object.
 */
#include "zustock/platform/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSectionConcurrency, RecursiveAndExclusive) {
  CCriticalSection cs;
  {
    CSingleLock outer(&cs, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    CSingleLock inner(&cs, TRUE);  // the same thread locks again
    EXPECT_TRUE(inner.IsLocked());
    EXPECT_TRUE(inner.Unlock());
    EXPECT_FALSE(inner.IsLocked());
  }
  // A plain long, so 4 threads times 1000 increments reach 4000 dependably only if the lock keeps
  // them apart.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        // The destructor releases the section at the end of each pass; otherwise the other threads
        // would wait forever.
        CSingleLock lock(&cs, TRUE);
        ++counter;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 4000);
}

TEST(Event, ManualAndAutoReset) {
  // The first argument is the initial state and the second chooses manual reset.
  CEvent manual(FALSE, TRUE);
  EXPECT_FALSE(manual.Lock(0));
  manual.SetEvent();
  EXPECT_TRUE(manual.Lock(0));
  EXPECT_TRUE(manual.Lock(0));  // stays signalled
  manual.ResetEvent();
  EXPECT_FALSE(manual.Lock(1));

  CEvent autoReset;  // not signalled, auto reset
  autoReset.SetEvent();
  EXPECT_TRUE(autoReset.Lock(0));
  EXPECT_FALSE(autoReset.Lock(0));  // the signal was consumed
  CEvent initially(TRUE, FALSE);
  CSingleLock lock(&initially);
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_TRUE(lock.Lock(0));
}

TEST(EventConcurrency, WakesAWaiter) {
  CEvent ev;
  std::atomic<bool> woke{false};
  std::thread waiter([&] {
    CSingleLock lock(&ev, TRUE);  // waits without limit
    woke = lock.IsLocked();
  });
  // The signal may come before the waiter starts to wait. The event keeps it until it is consumed,
  // so either order wakes the thread.
  ev.SetEvent();
  waiter.join();
  EXPECT_TRUE(woke);
}

TEST(Interlocked, ReturnValues) {
  volatile long v = 5;
  // Increment and decrement return the new value; the exchange and add calls below return the old
  // one.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  // The new value comes before the one compared with: 9 is not 8, so 1 isn't stored.
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9);  // no match: unchanged
  EXPECT_EQ(v, 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 4), 1);
  EXPECT_EQ(v, 5);
  volatile int i = 0;
  EXPECT_EQ(InterlockedDecrement(&i), -1);
}

}  // namespace
