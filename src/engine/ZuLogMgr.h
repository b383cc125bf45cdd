#pragma once
// CZuLogMgr: the log manager every subsystem writes through, one entry
// per call tagged with class and function. The manager and the shared
// writer it uses are process-wide; the log files go to "<root>/Log/".
#include <string_view>

#include "engine/ZuLog.h"
#include "zustock/platform/Platform.h"

class CZuLogMgr {
 public:
  CZuLogMgr();
  virtual ~CZuLogMgr();
  CZuLogMgr(const CZuLogMgr&) = delete;
  CZuLogMgr& operator=(const CZuLogMgr&) = delete;

  // The manager writes through `pLog` (not owned); null makes it silent.
  void Init(CZULog* pLog);

  // One entry at nLevel (the call sites pass 64).
  void WriteLog(int nLevel, const CString& strClass, const CString& strFunction, const CString& strText);
  // One entry at the default level, CZULog::LVL_INFO.
  void WriteLog(const CString& strClass, const CString& strFunction, const CString& strText);

 private:
  CZULog* m_pLog = nullptr;
  int m_nDefaultLevel = CZULog::LVL_INFO;
};

// The single manager, created on first use with the shared writer pointed
// at "<root>/Log" (files "ZU<date>.log", section "Zu"); it also routes the
// texts of message boxes no host answers into the log. Safe to call from
// any thread; creation happens once.
CZuLogMgr* GetLogMgr();

// Deletes the manager and clears the pointer (zuStockFini); the next
// GetLogMgr creates it again, taking the root folder afresh. No other
// thread may be using a pointer from GetLogMgr meanwhile; the helper
// zustock::detail::WriteLog below is safe against it.
void DeleteLogMgr();

// The log folder with a trailing '/', "<root>/Log/", as kept when the
// manager was created (creating the manager first if needed); the folder
// itself is created when missing. Empty when the library's root folder is
// unknown.
CString GetLogPath();

// The process-wide writer of the manager. It is never destroyed, so that
// logging from other objects' destructors at unload stays safe.
CZULog& GetSharedZuLog();

namespace zustock::detail {

// One entry through the manager (created if needed). Unlike a pointer
// from GetLogMgr, this may run while another thread deletes the manager.
void WriteLog(int level, std::string_view cls, std::string_view function, std::string_view text);

}  // namespace zustock::detail
