/*
 * Keeps the parsed trade-info and extend-data tables, at most one of each kind per exchange, and
 * reads field texts from them. A read turns the field into a column, takes a counted reference to
 * the table, fetching the document from the engine if there is none, and releases it afterwards.
 * Engine notices renew or drop tables and then post a message to the notice window. m_lock guards
 * both maps, while the reference counts keep a replaced table alive for requests still using it.
 */
#include "info/StockInfo.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "engine/FileUtil.h"
#include "engine/ZuLogMgr.h"
#include "info/InfoFieldColumns.h"
#include "info/InfoRows.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"
#include "zustock/VQProxy.h"

using zustock::detail::NotifyMember;

namespace {

constexpr const char* kClass = "CStockInfo";

// Exchange 1's documents shorter than this, once trimmed, are abnormal.
constexpr int kMinExchange1Length = 500;

// What an engine record of code 3 names at NoticeKind when it switches the
// notices to the host's window on or off.
constexpr int32_t kNoticeKindNotifyWindow = 18;

// Level 64, the level of every call site.
void Log(const char* function, std::string_view text) {
  zustock::detail::WriteLog(64, kClass, function, text);
}

// The manager's default level (LVL_INFO, also 64). Goes through the same
// helper as Log, which stays safe while zuStockFini deletes the manager.
void LogDefaultLevel(const char* function, std::string_view text) {
  zustock::detail::WriteLog(CZULog::LVL_INFO, kClass, function, text);
}

// The format must take exactly one int.
CString Formatted(const char* format, int value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Writes the document as received to "<log folder><name>-<local time>.xml",
// replacing a file of that name. A file that cannot be written is logged
// and the table is still used.
void WriteDumpFile(const CString& name, const char* text, int length) {
  CString folder = GetLogPath();
  if (folder.IsEmpty()) {
    CString root = GetModuleFolder();
    // An unknown library folder must not become the file system's "/Log".
    if (root.IsEmpty()) {
      Log("fnRenewInfoTable", (CString("Dump file fail: no log folder for ") + name).view());
      return;
    }
    folder.Format("%s/%s/", root.GetString(), "Log");
  }
  char stamp[128] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  CString path;
  // Folder and name are joined without a separator, so the folder must already end in one; the
  // fallback above adds its own. The stamp counts whole seconds, so a second dump of the same name
  // within one second replaces the first.
  path.Format("%s%s-%s.xml", folder.GetString(), name.GetString(), stamp);

  zustock::detail::CreateFolders(zustock::detail::NormalizeFolder(folder.view()));
  std::FILE* file = std::fopen(path.GetString(), "wb");
  bool written = false;
  if (file) {
    size_t size = length > 0 ? size_t(length) : 0;
    written = (size == 0 || std::fwrite(text, 1, size, file) == size);
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts too, because buffered bytes may fail to reach the disk only at that point.
    written = (std::fclose(file) == 0) && written;
  }
  if (!written) Log("fnRenewInfoTable", (CString("Dump file fail: ") + path).view());
}

}  // namespace

CStockInfo::CStockInfo() : m_mapTradeInfo(10), m_mapExtendData(10), m_hNotifyWnd(nullptr) {}

CStockInfo::~CStockInfo() { DropAll(); }

CStockInfo& CStockInfo::Instance() {
  static CStockInfo instance;
  return instance;
}

namespace {
// Constructs the instance when the library loads.
[[maybe_unused]] CStockInfo& g_stockInfoAtLoad = CStockInfo::Instance();
}  // namespace

// Returns the table with a reference added, which the caller must release, or null. The reference
// is taken while the read lock is held; otherwise a writer could swap the table out and delete it
// between the lookup and AddRef.
CInfoTable* CStockInfo::LookupTable(int exchange, int bTradeInfo) {
  CInfoReadGuard read(m_lock);
  void* table = nullptr;
  if (!MapOf(bTradeInfo).Lookup(WORD(exchange), table)) return nullptr;
  static_cast<CInfoTable*>(table)->AddRef();
  return static_cast<CInfoTable*>(table);
}

CInfoTable* CStockInfo::fnSelectInfoTable(int exchange, int bTradeInfo) {
  // Exchange ids are 16-bit; a wider one would alias another exchange.
  if (exchange < 0 || exchange > 0xFFFF) return nullptr;
  if (CInfoTable* table = LookupTable(exchange, bTradeInfo)) return table;
  LogDefaultLevel("fnSelectInfoTable", Formatted("Ready to new table. Exch:%d", exchange).view());
  // No lock is held during the fetch, so two threads that both miss may each fetch, and the later
  // table replaces the earlier one.
  if (!fnRenewInfoTable(exchange, bTradeInfo)) return nullptr;
  // The table is looked up again to gain a reference of its own. The result can still be null if a
  // notice dropped the table in between.
  CInfoTable* table = LookupTable(exchange, bTradeInfo);
  LogDefaultLevel("fnSelectInfoTable", Formatted("new table. Exch:%d", exchange).view());
  return table;
}

// Fetches, dumps and parses a document before taking the lock, so readers go on using the old
// table meanwhile. A failure in any of these steps leaves the map as it was and returns 0. The
// engine's buffer belongs to this method, which frees it with delete[].
int CStockInfo::fnRenewInfoTable(int exchange, int bTradeInfo) {
  if (exchange < 0 || exchange > 0xFFFF) return 0;
  const char* call = bTradeInfo ? "VQGetTradeInfo" : "VQGetExtendData";
  Log("fnRenewInfoTable", call);
  CString exch = Formatted("%d", exchange);
  char* raw = nullptr;
  int length = 0;
  int ok = bTradeInfo ? VQGetTradeInfo(exch, &raw, &length) : VQGetExtendData(exch, &raw, &length);
  if (!ok) {
    delete[] raw;
    Log("fnRenewInfoTable", (CString(call) + " Fail").view());
    return 0;
  }
  int result = 0;
  try {
    // Exchange 1 gives "TradeInfo01" or "ExtendData01"; ids above 99 simply take more digits.
    CString name = Formatted(bTradeInfo ? "TradeInfo%02d" : "ExtendData%02d", exchange);
    CString text(raw, length);
    text.TrimRight();
    WriteDumpFile(name, raw, raw ? length : 0);
    // For this exchange a trimmed length of 499 is refused and 500 goes on to parsing. The dump is
    // already written, so a refused document can still be inspected.
    if (exchange == EXCHANGE_STOCKS && text.GetLength() < kMinExchange1Length) {
      VQRemoveTradeInfoData("1");
      LogDefaultLevel("fnRenewInfoTable", Formatted("New table fail. Exch:%d", exchange).view());
    } else if (CInfoTable* table = fnBuildInfoTable(name, text)) {
      CInfoWriteGuard write(m_lock);
      CMapWordToPtr& map = MapOf(bTradeInfo);
      void* old = nullptr;
      // The old pointer must be fetched before SetAt overwrites it, or its reference could no
      // longer be released.
      if (!map.Lookup(WORD(exchange), old)) {
        old = nullptr;
        Log("pTargetMap", "Lookup Fail");
      }
      try {
        map.SetAt(WORD(exchange), table);
      } catch (...) {
        // The map did not take the table, so giving back its only reference deletes it.
        table->Release();
        throw;
      }
      // Gives up only the map's reference; requests that hold the old table keep it until they
      // release it.
      if (old) static_cast<CInfoTable*>(old)->Release();
      result = 1;
    } else {
      Log("fnBuildInfoTable", "Fail");
    }
  } catch (...) {
    result = 0;
  }
  delete[] raw;
  return result;
}

CInfoTable* CStockInfo::fnBuildInfoTable(const CString& name, CString& text) {
  Log("fnBuildInfoTable", "");
  CInfoTable* table = new (std::nothrow) CInfoTable;
  if (!table) {
    Log("fnBuildInfoTable", "new InfoTable Exception");
    return nullptr;
  }
  table->m_strName = name;
  text.TrimRight();
  if (!table->fnBuild(text)) {
    Log("fnBuildInfoTable InfoTable", "Build Fail");
    // The count is still 0 here. Release would take it to -1 and delete nothing, so the table is
    // deleted directly.
    delete table;
    return nullptr;
  }
  // This first reference goes to the caller, which hands it on to the map.
  table->AddRef();
  return table;
}

// Forgets one table, so that the next request for it misses and fetches a new document. Removal
// and release share one write lock, so no reader can find a pointer whose table may be gone.
void CStockInfo::DropTable(int exchange, int bTradeInfo) {
  if (exchange < 0 || exchange > 0xFFFF) return;
  CInfoWriteGuard write(m_lock);
  CMapWordToPtr& map = MapOf(bTradeInfo);
  void* table = nullptr;
  if (!map.Lookup(WORD(exchange), table)) return;
  map.RemoveKey(WORD(exchange));
  static_cast<CInfoTable*>(table)->Release();
}

void CStockInfo::DropAll() {
  CInfoWriteGuard write(m_lock);
  for (CMapWordToPtr* map : {&m_mapTradeInfo, &m_mapExtendData}) {
    POSITION pos = map->GetStartPosition();
    while (pos) {
      WORD exchange = 0;
      void* table = nullptr;
      map->GetNextAssoc(pos, exchange, table);
      static_cast<CInfoTable*>(table)->Release();
    }
    // Until this call the map still holds released pointers, which the write lock keeps from
    // readers.
    map->RemoveAll();
  }
}

// Returns 1 with the text, which is empty when the document lacks the item or attribute. It
// returns 0 when the field has no column or no table can be had, leaving the text alone, or when
// the read fails, emptying it.
int CStockInfo::GetFieldString(Field field, int exchange, const CString& symbol, CString& text) {
  int column = zustock::detail::InfoColumnOfField(field);
  if (column == 0) return 0;
  // Field 169 has column 1 and reads V1 of trade info; field 188 has 10060 and reads V60 of extend
  // data.
  int bTradeInfo = column <= zustock::detail::kExtendDataColumnBase;
  if (!bTradeInfo) column -= zustock::detail::kExtendDataColumnBase;
  CInfoTable* table = fnSelectInfoTable(exchange, bTradeInfo);
  if (!table) return 0;
  int result = table->GetValue(exchange, symbol, column, text);
  if (!result) text.Empty();
  table->Release();
  return result;
}

long CStockInfo::OnVQSDataNotify(HWND wnd, UINT msg, LONG param) {
  const zustock::detail::NotifyView record(msg, reinterpret_cast<const void*>(param));
  if (!param) return 0;
  if (msg == NOTIFY_QUOTE) {
    if (record.Int(NotifyMember::NoticeKind) != kNoticeKindNotifyWindow) return 0;
    const std::string text(record.Text(NotifyMember::NoticeSwitch));
    // "1" stores the window, while "0" or a text without a leading number stores null and so
    // switches the notices off.
    SetNotifyWnd(zustock::detail::DecimalValue(text.c_str()) != 0 ? wnd : nullptr);
    return 0;
  }
  if (msg != NOTIFY_TRADE_INFO && msg != NOTIFY_EXTEND_DATA) return 0;
  // Notices switched off leave the window null, which a null `wnd` matches.
  HWND notifyWnd = GetNotifyWnd();
  // A notice for another window ends here, before any table is touched.
  if (notifyWnd != wnd) return 0;
  // The id is read as the engine's unsigned word.
  const WORD exchange = WORD(record.Int(NotifyMember::ExchId));
  if (msg == NOTIFY_TRADE_INFO) {
    if (exchange == EXCHANGE_STOCKS) {
      // This table is renewed at once instead of dropped. If that fails, the old table stays in
      // use and no message is posted.
      if (!fnRenewInfoTable(EXCHANGE_STOCKS, 1)) return 0;
    } else {
      DropTable(exchange, 1);
    }
    ZuPostMessage(notifyWnd, kInfoNoticeMessage, kInfoNoticeTradeInfo, LPARAM(exchange));
  } else {
    DropTable(exchange, 0);
    ZuPostMessage(notifyWnd, kInfoNoticeMessage, kInfoNoticeExtendData, LPARAM(exchange));
  }
  return 0;
}

// Renews one table and posts only on success, when the new table is already in the map for the
// receiver to read.
void CStockInfoRenewObject::Run() {
  if (!m_pStockInfo || !m_pStockInfo->fnRenewInfoTable(m_nExch, m_bTradeInfo)) return;
  // Posted to the notice window as the notice handler does, null included.
  ZuPostMessage(m_pStockInfo->GetNotifyWnd(), kInfoNoticeMessage,
                m_bTradeInfo ? kInfoNoticeTradeInfo : kInfoNoticeExtendData, LPARAM(m_nExch));
}
