// The info service's reader-writer lock: readers share it, a writer waits
// for the readers present, and new readers wait behind a waiting writer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "info/InfoRWLock.h"

namespace {

bool WriterWaiting(CInfoRWLock& lock) {
  lock.m_csRead.Lock();
  bool waiting = lock.m_bWriterWaiting != 0;
  lock.m_csRead.Unlock();
  return waiting;
}

TEST(InfoRWLockConcurrency, ReadersShareTheLock) {
  CInfoRWLock lock;
  lock.LockRead();
  std::thread other([&] {
    lock.LockRead();
    lock.UnlockRead();
  });
  other.join();  // would hang if readers excluded each other
  lock.UnlockRead();
  EXPECT_EQ(lock.m_nReaders, 0);
}

TEST(InfoRWLockConcurrency, WriterWaitsForReadersAndNewReadersWaitForTheWriter) {
  CInfoRWLock lock;
  std::mutex orderMutex;
  std::vector<int> order;  // 1: first reader leaves, 2: writer in, 3: writer out, 4: second reader in
  auto mark = [&](int step) {
    std::lock_guard guard(orderMutex);
    order.push_back(step);
  };

  lock.LockRead();
  std::thread writer([&] {
    lock.LockWrite();
    mark(2);
    mark(3);
    lock.UnlockWrite();
  });
  while (!WriterWaiting(lock)) std::this_thread::yield();

  std::atomic<bool> secondIn{false};
  std::thread second([&] {
    lock.LockRead();
    secondIn = true;
    mark(4);
    lock.UnlockRead();
  });
  // Whatever the scheduling, the second reader cannot pass the writer.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(secondIn.load());
  mark(1);
  lock.UnlockRead();
  writer.join();
  second.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(lock.m_nReaders, 0);
  EXPECT_EQ(lock.m_bWriterWaiting, 0);
}

TEST(InfoRWLockConcurrency, WriterWithoutReadersDoesNotWait) {
  CInfoRWLock lock;
  lock.LockWrite();
  EXPECT_EQ(lock.m_bWriterWaiting, 0);
  lock.UnlockWrite();
  // Many short rounds: no wake-up may be lost.
  std::atomic<int> counter{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        if ((i + t) % 3 == 0) {
          lock.LockWrite();
          counter.fetch_add(1);
          lock.UnlockWrite();
        } else {
          lock.LockRead();
          counter.fetch_add(1);
          lock.UnlockRead();
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter.load(), 2000);
  EXPECT_EQ(lock.m_nReaders, 0);
}

}  // namespace
