#pragma once
// CInfoRWLock: the writer-preferring reader-writer lock of the info
// service. A writer holds m_csWrite from LockWrite to UnlockWrite, and new
// readers pass through m_csWrite, so they wait while a writer holds or
// waits for the lock. Not recursive for readers: a thread holding the read
// lock must not take it again (a waiting writer would block it).
#include "zustock/platform/Sync.h"

class CInfoRWLock {
 public:
  CInfoRWLock();
  CInfoRWLock(const CInfoRWLock&) = delete;
  CInfoRWLock& operator=(const CInfoRWLock&) = delete;

  void LockRead();
  void UnlockRead();
  // Waits without limit for the readers present to leave.
  void LockWrite();
  void UnlockWrite();

  CCriticalSection m_csWrite;
  CCriticalSection m_csRead;   // guards m_nReaders and m_bWriterWaiting
  int m_nReaders;
  CEvent m_evNoReaders;        // auto reset: the last reader wakes the writer
  int m_bWriterWaiting;
};

// Holds the read or the write lock for a scope.
class CInfoReadGuard {
 public:
  explicit CInfoReadGuard(CInfoRWLock& lock) : m_lock(lock) { m_lock.LockRead(); }
  ~CInfoReadGuard() { m_lock.UnlockRead(); }
  CInfoReadGuard(const CInfoReadGuard&) = delete;
  CInfoReadGuard& operator=(const CInfoReadGuard&) = delete;

 private:
  CInfoRWLock& m_lock;
};

class CInfoWriteGuard {
 public:
  explicit CInfoWriteGuard(CInfoRWLock& lock) : m_lock(lock) { m_lock.LockWrite(); }
  ~CInfoWriteGuard() { m_lock.UnlockWrite(); }
  CInfoWriteGuard(const CInfoWriteGuard&) = delete;
  CInfoWriteGuard& operator=(const CInfoWriteGuard&) = delete;

 private:
  CInfoRWLock& m_lock;
};
