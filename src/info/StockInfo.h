#pragma once
// CStockInfo: the process-wide info service. It keeps one CInfoTable per
// exchange and document kind, builds it on first use, answers field
// requests from it, and renews or drops it when the engine announces new
// data. Any host thread may call it. The maps are read under m_lock's read
// lock (lookup plus reference) and changed under its write lock (swap,
// drop); tables are built outside any lock.
#include "info/InfoRWLock.h"
#include "info/InfoTable.h"
#include "zustock/Field.h"
#include "zustock/platform/Platform.h"

// The host window message that announces a renewed table: wParam says
// which kind, lParam the exchange id.
inline constexpr UINT kInfoNoticeMessage = 1124;
inline constexpr WPARAM kInfoNoticeTradeInfo = 32;
inline constexpr WPARAM kInfoNoticeExtendData = 34;

class CStockInfo {
 public:
  CStockInfo();
  // Drops every table.
  virtual ~CStockInfo();
  CStockInfo(const CStockInfo&) = delete;
  CStockInfo& operator=(const CStockInfo&) = delete;

  // The one instance, constructed when the library loads.
  static CStockInfo& Instance();

  // The field request of zuStockGetFieldString: 1 with `text` set, or 0
  // (text left alone for a field neither document carries or a table that
  // cannot be had; emptied when the read itself fails).
  int GetFieldString(Field field, int exchange, const CString& symbol, CString& text);

  // The notice handler of zuStockVQSDataNotify; always 0.
  long OnVQSDataNotify(HWND wnd, UINT msg, LONG param);

  // The table of that exchange and kind with one reference for the
  // caller, built when absent; null when it cannot be built.
  CInfoTable* fnSelectInfoTable(int exchange, int bTradeInfo);
  // Fetches the document from the engine, dumps it, builds a table and
  // swaps it in. 1 when swapped in.
  int fnRenewInfoTable(int exchange, int bTradeInfo);
  // A table with its first reference, or null when the text does not parse.
  CInfoTable* fnBuildInfoTable(const CString& name, CString& text);

  // Removes the exchange's table of that kind and releases the map's
  // reference.
  void DropTable(int exchange, int bTradeInfo);
  // Drops every table of both kinds.
  void DropAll();

  // The window that receives notices (null: notices are off).
  HWND GetNotifyWnd() const { return __atomic_load_n(&m_hNotifyWnd, __ATOMIC_ACQUIRE); }

  CInfoRWLock m_lock;
  CMapWordToPtr m_mapTradeInfo;   // exchange id -> CInfoTable*, one reference each
  CMapWordToPtr m_mapExtendData;  // exchange id -> CInfoTable*, one reference each
  HWND m_hNotifyWnd;              // read and written atomically

 private:
  CMapWordToPtr& MapOf(int bTradeInfo) { return bTradeInfo ? m_mapTradeInfo : m_mapExtendData; }
  // The table under the read lock, with a reference added; null when absent.
  CInfoTable* LookupTable(int exchange, int bTradeInfo);
  void SetNotifyWnd(HWND wnd) { __atomic_store_n(&m_hNotifyWnd, wnd, __ATOMIC_RELEASE); }
};

// One renewal packaged as a task, for a host that runs renewals on a
// thread of its own. Nothing in the library creates or runs one.
class CThreadObject {
 public:
  virtual ~CThreadObject() = default;
  virtual void Run() = 0;
};

class CStockInfoRenewObject : public CThreadObject {
 public:
  CStockInfoRenewObject(CStockInfo* pStockInfo, int nExch, int bTradeInfo)
      : m_pStockInfo(pStockInfo), m_nExch(nExch), m_bTradeInfo(bTradeInfo) {}
  // Renews the table and, when that succeeded, posts the notice.
  void Run() override;

  CStockInfo* m_pStockInfo;
  int m_nExch;
  int m_bTradeInfo;
};
