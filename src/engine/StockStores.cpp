#include "engine/StockStores.h"

#include <string>
#include <string_view>

#include "engine/ZuLogMgr.h"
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

// The file name of a symbol's store, one to one with the id: '%' and '_'
// are written as %25 and %5F, so that no id names the file of a
// symbol-type store ("Symbol_3.dat"), and so is a '.' that would begin a
// name the store makes beside its file: "<name>.bad" (a damaged file kept)
// at the end, "<name>.tmp.XXXXXX" (a write under way) anywhere. Everything
// else stands as it is, so an ordinary id (2330.TW) is its own file name.
CString StoreFileName(const CString& id) {
  const std::string_view text = id.view();
  std::string name;
  name.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool reservedDot = c == '.' && ((i + 4 == text.size() && text.substr(i) == ".bad") ||
                                          text.compare(i, 5, ".tmp.") == 0);
    if (c == '%') {
      name += "%25";
    } else if (c == '_') {
      name += "%5F";
    } else if (reservedDot) {
      name += "%2E";
    } else {
      name += c;
    }
  }
  return CString(std::move(name));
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

// Loads the store of `name` (an id, or a symbol-type store's name) from
// the file `fileName`.
void LoadStore(CzuUndefData& store, const CString& name, const CString& fileName, const char* function) {
  if (!IsSafeFileName(name)) {
    store = CzuUndefData();
    // The whole name, NULs included; the log writer escapes what it holds.
    const std::string text = "refused store file name \"" + name.str() + "\": it could leave the store folder";
    zustock::detail::WriteLog(64, "CStockKey", function, text);
    return;
  }
  store.fnLoad(StoreFolder(fileName), fileName);
}

}  // namespace

namespace zustock::detail {

void LoadSymbolStore(CzuUndefData& store, const CString& id) {
  LoadStore(store, id, StoreFileName(id), "fnLoadStockFile");
}

void LoadSymbolTypeStore(CzuUndefData& store, int symbolType) {
  CString name;
  name.Format("Symbol_%d.dat", symbolType);
  LoadStore(store, name, name, "fnLoadSymbolFile");
}

}  // namespace zustock::detail
