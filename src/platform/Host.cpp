/*
 * Passes message posting, message boxes and string loading on to functions the host registers in
 * one table. Each request works on its own copy of that table. Where the host gave no function,
 * posting and loading return false and a box answers IDNO, after its text has gone to the optional
 * hook.
 */
#include "zustock/platform/Host.h"

#include <mutex>
#include <string>

#include "zustock/platform/CString.h"

namespace zustock::detail {
namespace {

// The host registers once at start-up, but any thread may call; the lock
// only guards the copy of the table, never a call into the host.
std::mutex& HostLock() {
  static std::mutex lock;
  return lock;
}

ZuHostServices& HostTable() {
  static ZuHostServices table{};
  return table;
}

std::function<void(const char*)>& UnansweredHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

ZuHostServices CurrentServices() {
  std::lock_guard<std::mutex> guard(HostLock());
  return HostTable();
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

void zuStockSetHostServices(const ZuHostServices* services) {
  std::lock_guard<std::mutex> guard(HostLock());
  // Null clears all entries and brings back the fallbacks. A request that copied the table earlier
  // still calls the old functions, so they must stay callable until it ends.
  HostTable() = services ? *services : ZuHostServices{};
}

bool ZuPostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ZuHostServices services = CurrentServices();
  return services.postMessage ? services.postMessage(hWnd, msg, wParam, lParam) : false;
}

int ZuMessageBox(HWND hWnd, const char* text, const char* caption, UINT type) {
  ZuHostServices services = CurrentServices();
  if (services.messageBox) return services.messageBox(hWnd, text, caption, type);
  std::function<void(const char*)> hook;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    // The hook is copied and called after the lock is released, so it may itself call functions
    // here without deadlock.
    hook = UnansweredHook();
  }
  if (hook) {
    std::string line = caption ? caption : "";
    line += ": ";
    line += text ? text : "";
    hook(line.c_str());
  }
  return IDNO;
}

bool ZuLoadString(UINT id, CString& out) {
  ZuHostServices services = CurrentServices();
  if (services.loadString) return services.loadString(id, out);
  out.Empty();
  return false;
}

void ZuSetUnansweredMessageHook(std::function<void(const char*)> hook) {
  std::lock_guard<std::mutex> guard(HostLock());
  UnansweredHook() = std::move(hook);
}
