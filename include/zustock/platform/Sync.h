#pragma once
// Locks and events of the class library, and interlocked operations.
// Timeouts are in milliseconds; INFINITE waits without limit.
#include <condition_variable>
#include <mutex>

#include "zustock/Export.h"
#include "zustock/platform/WinTypes.h"

class ZUSTOCK_API CSyncObject {
 public:
  virtual ~CSyncObject();
  // True when acquired (signalled) within the timeout.
  virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
  virtual BOOL Unlock() = 0;

 protected:
  CSyncObject() = default;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;
};

// Recursive: the owning thread may lock again and unlocks as often. The
// timeout is ignored (a critical section always waits).
class ZUSTOCK_API CCriticalSection : public CSyncObject {
 public:
  CCriticalSection();
  ~CCriticalSection() override;
  BOOL Lock(DWORD dwTimeout = INFINITE) override;
  BOOL Unlock() override;

 private:
  std::recursive_mutex m_mutex;
};

// Manual reset: stays signalled until ResetEvent, releasing every waiter.
// Auto reset: a successful Lock consumes the signal, releasing one waiter.
// The name and security arguments of the platform are not supported.
class ZUSTOCK_API CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = nullptr,
                  void* lpsaAttribute = nullptr);
  ~CEvent() override;
  BOOL SetEvent();
  BOOL ResetEvent();
  // Releases the waiters present now and leaves the event not signalled.
  BOOL PulseEvent();
  BOOL Lock(DWORD dwTimeout = INFINITE) override;
  BOOL Unlock() override;

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  bool m_bSignalled;
  bool m_bManualReset;
  unsigned long m_nPulse = 0;  // counts pulses so that waiters see one
};

// Holds one lock for its lifetime; the destructor unlocks what it holds.
class ZUSTOCK_API CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock();
  BOOL Lock(DWORD dwTimeout = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return m_bAcquired; }

  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

 private:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};

// Interlocked operations, sequentially consistent; each returns the new
// value (Exchange and CompareExchange: the previous value).
inline long InterlockedIncrement(volatile long* p) { return __atomic_add_fetch(p, 1L, __ATOMIC_SEQ_CST); }
inline long InterlockedDecrement(volatile long* p) { return __atomic_sub_fetch(p, 1L, __ATOMIC_SEQ_CST); }
inline long InterlockedExchange(volatile long* p, long value) { return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST); }
inline long InterlockedExchangeAdd(volatile long* p, long value) {
  return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST);
}
inline long InterlockedCompareExchange(volatile long* p, long exchange, long comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline int InterlockedIncrement(volatile int* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline int InterlockedDecrement(volatile int* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline int InterlockedExchange(volatile int* p, int value) { return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST); }
inline int InterlockedExchangeAdd(volatile int* p, int value) { return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST); }
inline int InterlockedCompareExchange(volatile int* p, int exchange, int comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
