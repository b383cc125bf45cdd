#include "info/InfoRWLock.h"

CInfoRWLock::CInfoRWLock() : m_nReaders(0), m_evNoReaders(FALSE, FALSE), m_bWriterWaiting(0) {}

void CInfoRWLock::LockRead() {
  m_csWrite.Lock();
  m_csRead.Lock();
  ++m_nReaders;
  m_csRead.Unlock();
  m_csWrite.Unlock();
}

void CInfoRWLock::UnlockRead() {
  m_csRead.Lock();
  if (--m_nReaders == 0 && m_bWriterWaiting) {
    m_bWriterWaiting = 0;
    m_evNoReaders.SetEvent();
  }
  m_csRead.Unlock();
}

void CInfoRWLock::LockWrite() {
  m_csWrite.Lock();
  // The reader count is read only under m_csRead: the flag and the count
  // must change together, or the last reader could miss the writer.
  m_csRead.Lock();
  if (m_nReaders > 0) {
    m_bWriterWaiting = 1;
    m_csRead.Unlock();
    m_evNoReaders.Lock(INFINITE);
    return;
  }
  m_csRead.Unlock();
}

void CInfoRWLock::UnlockWrite() { m_csWrite.Unlock(); }
