// The three exported free functions of the info service.
#include "attr/InfoSource.h"
#include "engine/ZuLogMgr.h"
#include "info/StockInfo.h"
#include "zustock/StockInfo.h"

// Any exception from the service ends here and reads to the caller as a failed request.
int zuStockGetFieldString(Field field, int exchange, const CString& symbol, CString& text) {
  try {
    return CStockInfo::Instance().GetFieldString(field, exchange, symbol, text);
  } catch (...) {
    return 0;
  }
}

long zuStockVQSDataNotify(HWND wnd, UINT msg, LONG param) {
  try {
    return CStockInfo::Instance().OnVQSDataNotify(wnd, msg, param);
  } catch (...) {
    return 0;
  }
}

// Runs DeleteLogMgr before the tables are dropped, and lets no exception out.
void zuStockFini() {
  try {
    DeleteLogMgr();
    CStockInfo::Instance().DropAll();
  } catch (...) {
  }
}

namespace {

// The keys' attributes ask the service through the source it installs.
[[maybe_unused]] const bool kSourceInstalled = [] {
  zustock::detail::SetInfoSource({&zuStockGetFieldString, [] { CStockInfo::Instance().DropAll(); }});
  return true;
}();

}  // namespace
