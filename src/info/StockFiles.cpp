// The key's two per-symbol stores: one for its symbol, one for its symbol
// type, in files under <root>/User/Data/StockDat/.
#include <cstring>

#include "engine/ZuLogMgr.h"
#include "zustock/StockKey.h"
#include "zustock/platform/Module.h"

namespace {

// A symbol id becomes a file name: it must not be able to leave the store
// folder, so separators, "..", control characters and "." alone are refused.
bool IsSafeFileName(const CString& name) {
  if (name.IsEmpty() || name == "." || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '/' || c == '\\' || c < 0x20) return false;
  }
  return true;
}

// <root>/User/Data/StockDat/ and, unless the name has a '.' at position 0
// or 1, its first two characters as a subfolder (2330.TW -> StockDat/23/).
CString StoreFolder(const CString& fileName) {
  CString folder = GetModuleFolder();
  folder.Replace('\\', '/');
  folder += "/User/Data/StockDat/";
  const bool dotted = fileName.GetLength() > 0 && (fileName[0] == '.' || (fileName.GetLength() > 1 && fileName[1] == '.'));
  if (!dotted) folder += fileName.Left(2) + "/";
  return folder;
}

void LoadStore(CzuUndefData& store, const CString& fileName, const char* function) {
  if (!IsSafeFileName(fileName)) {
    store = CzuUndefData();
    CString text;
    text.Format("refused store file name \"%s\": it could leave the store folder", static_cast<const char*>(fileName));
    zustock::detail::WriteLog(64, "CStockKey", function, static_cast<const char*>(text));
    return;
  }
  store.fnLoad(StoreFolder(fileName), fileName);
}

}  // namespace

int CStockKey::fnLoadStockFile(CString id) {
  LoadStore(m_stockData, id, "fnLoadStockFile");
  return 1;
}

int CStockKey::fnLoadSymbolFile(int symbolType) {
  CString name;
  name.Format("Symbol_%d.dat", symbolType);
  LoadStore(m_symbolTypeData, name, "fnLoadSymbolFile");
  return 1;
}

int CStockKey::fnUpdateStockFile() { return m_stockData.fnUpdateData(); }
int CStockKey::fnUpdateSymbolFile() { return m_symbolTypeData.fnUpdateData(); }

int CStockKey::fnStockDataGetInt(const CString& key, int& value) { return m_stockData.fnGetInt(key, value); }
int CStockKey::fnStockDataSetInt(const CString& key, int value) { return m_stockData.fnSetInt(key, value); }
int CStockKey::fnStockDataRemoveInt(const CString& key) { return m_stockData.fnRemoveInt(key); }
int CStockKey::fnStockDataGetSizeOfIntArray(const CString& key) { return m_stockData.fnGetSizeOfIntArray(key); }
int CStockKey::fnStockDataGetIntFromArray(const CString& key, int index, int& value) {
  return m_stockData.fnGetIntFromArray(key, index, value);
}
int CStockKey::fnStockDataArrayAddInt(const CString& key, int value) { return m_stockData.fnArrayAddInt(key, value); }
int CStockKey::fnStockDataRemoveIntArray(const CString& key) { return m_stockData.fnRemoveIntArray(key); }
int CStockKey::fnStockDataGetSizeOfStringArray(const CString& key) { return m_stockData.fnGetSizeOfStringArray(key); }
int CStockKey::fnStockDataGetStringFromArray(const CString& key, int index, CString& value) {
  return m_stockData.fnGetStringFromArray(key, index, value);
}
int CStockKey::fnStockDataArrayAddString(const CString& key, const CString& value) {
  return m_stockData.fnArrayAddString(key, value);
}
int CStockKey::fnStockDataRemoveStringArray(const CString& key) { return m_stockData.fnRemoveStringArray(key); }
int CStockKey::fnSymbolTypeGetInt(const CString& key, int& value) { return m_symbolTypeData.fnGetInt(key, value); }
int CStockKey::fnSymbolTypeSetInt(const CString& key, int value) { return m_symbolTypeData.fnSetInt(key, value); }
int CStockKey::fnSymbolTypeRemoveInt(const CString& key) { return m_symbolTypeData.fnRemoveInt(key); }
