/*
 * Creates, shares and deletes one process-wide log manager that forwards entries to a writer which
 * outlives it. GetLogMgr reads an atomic pointer without locking and takes the exclusive lock only
 * to create. The free WriteLog function instead holds the lock while it writes, so deletion waits
 * for it. After a deletion, the next use through any of these functions builds a new manager on
 * the same writer.
 */
#include "engine/ZuLogMgr.h"

#include <atomic>
#include <shared_mutex>
#include <string>

#include "engine/FileUtil.h"

namespace {

// Guards creation and deletion of the manager; writers through
// zustock::detail::WriteLog hold it shared.
std::shared_mutex g_managerLock;
std::atomic<CZuLogMgr*> g_pManager{nullptr};
std::string g_strLogPath;  // under g_managerLock

// Call only with g_managerLock held exclusively. The pointer is tested again because another
// thread may have created the manager while this one waited. The hook installed here logs through
// WriteLog, which takes that non-recursive lock, so it must not run on a thread that already holds
// it.
CZuLogMgr* CreateManagerLocked() {
  CZuLogMgr* manager = g_pManager.load(std::memory_order_acquire);
  if (manager) return manager;
  std::string root = GetModuleFolder().str();
  std::string folder = root.empty() ? std::string() : zustock::detail::JoinPath(root, "Log");
  g_strLogPath = folder.empty() ? std::string() : folder + "/";
  GetSharedZuLog().storage(folder.c_str(), "ZU", "Zu", true, false);
  manager = new CZuLogMgr();
  manager->Init(&GetSharedZuLog());
  // Published last: a thread that loads the pointer without the lock must find a manager already
  // connected to its writer.
  g_pManager.store(manager, std::memory_order_release);
  // Message boxes that no host answers would otherwise go unseen.
  ZuSetUnansweredMessageHook(
      [](const char* text) { zustock::detail::WriteLog(CZULog::LVL_WARNING, "ZuMessageBox", "", text ? text : ""); });
  return manager;
}

}  // namespace

CZuLogMgr::CZuLogMgr() = default;
CZuLogMgr::~CZuLogMgr() = default;

void CZuLogMgr::Init(CZULog* pLog) { m_pLog = pLog; }

void CZuLogMgr::WriteLog(int nLevel, const CString& strClass, const CString& strFunction, const CString& strText) {
  if (m_pLog) m_pLog->WriteEntry(nLevel, strClass.view(), strFunction.view(), strText.view());
}

void CZuLogMgr::WriteLog(const CString& strClass, const CString& strFunction, const CString& strText) {
  WriteLog(m_nDefaultLevel, strClass, strFunction, strText);
}

CZULog& GetSharedZuLog() {
  static CZULog* const log = new CZULog();
  return *log;
}

CZuLogMgr* GetLogMgr() {
  if (CZuLogMgr* manager = g_pManager.load(std::memory_order_acquire)) return manager;
  try {
    std::unique_lock lock(g_managerLock);
    return CreateManagerLocked();
  } catch (...) {
    return nullptr;
  }
}

void DeleteLogMgr() {
  std::unique_lock lock(g_managerLock);
  // The exchange clears the pointer before the delete; with no manager it yields null and the
  // delete does nothing.
  delete g_pManager.exchange(nullptr, std::memory_order_acq_rel);
}

CString GetLogPath() {
  try {
    // Exclusive even for reading the path, because the call may have to create the manager, which
    // writes g_strLogPath.
    std::unique_lock lock(g_managerLock);
    CreateManagerLocked();
    // Callers put their own files here before any line may have been
    // logged, so the folder is made on request.
    if (!g_strLogPath.empty()) zustock::detail::CreateFolders(zustock::detail::NormalizeFolder(g_strLogPath));
    return CString(g_strLogPath);
  } catch (...) {
    return CString();
  }
}

namespace zustock::detail {

void WriteLog(int level, std::string_view cls, std::string_view function, std::string_view text) {
  try {
    {
      // Held until the entry is written, which keeps the manager alive; several threads can be
      // here at once.
      std::shared_lock lock(g_managerLock);
      if (CZuLogMgr* manager = g_pManager.load(std::memory_order_acquire)) {
        manager->WriteLog(level, CString(cls), CString(function), CString(text));
        return;
      }
    }
    // The shared lock had to be released first, since a shared_mutex cannot be upgraded and
    // waiting for exclusive access while holding it would deadlock. Another thread may create or
    // delete the manager in between, so CreateManagerLocked looks again.
    std::unique_lock lock(g_managerLock);
    CreateManagerLocked()->WriteLog(level, CString(cls), CString(function), CString(text));
  } catch (...) {
  }
}

}  // namespace zustock::detail
