/*
 * Builds a lock, an event and a scoped lock holder on the standard mutex and condition variable.
 * Event waiters sleep until the flag is set or the pulse count moves, and CSingleLock remembers
 * whether it holds its object, so that it unlocks only what it locked.
 */
#include "zustock/platform/Sync.h"

#include <chrono>

CSyncObject::~CSyncObject() = default;

CCriticalSection::CCriticalSection() = default;
CCriticalSection::~CCriticalSection() = default;

// The timeout is ignored; the call waits until the mutex is free.
BOOL CCriticalSection::Lock(DWORD) {
  m_mutex.lock();
  return TRUE;
}

BOOL CCriticalSection::Unlock() {
  m_mutex.unlock();
  return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR, void*)
    : m_bSignalled(bInitiallyOwn != FALSE), m_bManualReset(bManualReset != FALSE) {}

CEvent::~CEvent() = default;

BOOL CEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_bSignalled = true;
  }
  if (m_bManualReset)
    m_cond.notify_all();
  else
    m_cond.notify_one();
  return TRUE;
}

BOOL CEvent::ResetEvent() {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_bSignalled = false;
  return TRUE;
}

BOOL CEvent::PulseEvent() {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The changed count releases threads already waiting although the flag stays false; a later
    // Lock starts from the new count and waits.
    ++m_nPulse;
    m_bSignalled = false;
  }
  if (m_bManualReset)
    m_cond.notify_all();
  else
    m_cond.notify_one();
  return TRUE;
}

BOOL CEvent::Lock(DWORD dwTimeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  unsigned long pulse = m_nPulse;
  // Testing the state again guards against spurious wake-ups.
  auto ready = [&] { return m_bSignalled || m_nPulse != pulse; };
  if (dwTimeout == INFINITE) {
    m_cond.wait(lock, ready);
  } else if (!m_cond.wait_for(lock, std::chrono::milliseconds(dwTimeout), ready)) {
    return FALSE;
  }
  // An auto-reset event is used up by the waiter it lets through.
  if (m_bSignalled && !m_bManualReset) m_bSignalled = false;
  return TRUE;
}

BOOL CEvent::Unlock() { return TRUE; }

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject) {
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeout) {
  // A second Lock while holding returns at once instead of locking the object twice.
  if (!m_pObject || m_bAcquired) return m_bAcquired;
  m_bAcquired = m_pObject->Lock(dwTimeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}
