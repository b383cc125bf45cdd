#pragma once
// CzuUndefData: a small persistent key-value store of ints, int arrays and
// string arrays under text keys. A stock key holds two by value: the store
// of its symbol and the store of its symbol type.
#include <map>
#include <string>
#include <vector>

#include "zustock/Export.h"
#include "zustock/platform/Platform.h"

namespace zustock::detail {

// The three kinds live side by side: one key may name an int, an int
// array and a string array at the same time. An array present here holds
// at least one element.
struct UndefDataTables {
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::vector<int>, std::less<>> intArrays;
  std::map<std::string, std::vector<std::string>, std::less<>> stringArrays;

  bool operator==(const UndefDataTables&) const = default;
};

}  // namespace zustock::detail

// Operations report 1 for success and 0 for failure (absent key, index out
// of range, refused file); getters leave their output untouched on 0. The
// store is used by one thread at a time.
class ZUSTOCK_API CzuUndefData {
 public:
  CzuUndefData();
  CzuUndefData(const CzuUndefData&);
  CzuUndefData(CzuUndefData&&) noexcept;
  CzuUndefData& operator=(const CzuUndefData&);
  CzuUndefData& operator=(CzuUndefData&&) noexcept;
  virtual ~CzuUndefData();

  // Empties the store and loads folder/fileName. The folder may end in '/'
  // (a '\' counts as '/'); missing folders and files give an empty store
  // that fnUpdateData will create. A file name that is empty or holds '/',
  // '\', ".." or a NUL is refused: the store stays empty and unbound. A file
  // that cannot be parsed is logged, renamed to "<fileName>.bad" and the
  // store starts empty (the next fnUpdateData writes a fresh file).
  // 1 when the file was read or is absent, 0 otherwise.
  int fnLoad(const CString& strFolder, const CString& strFileName);
  // Writes the store to the file of the last accepted fnLoad, creating
  // missing folders. The previous file stays whole until the new one is
  // complete on disk. 0 when unbound or the write failed.
  int fnUpdateData();

  int fnGetInt(const CString& strKey, int& nValue) const;
  int fnSetInt(const CString& strKey, int nValue);
  int fnRemoveInt(const CString& strKey);

  int fnGetSizeOfIntArray(const CString& strKey) const;
  int fnGetIntFromArray(const CString& strKey, int nIndex, int& nValue) const;
  int fnArrayAddInt(const CString& strKey, int nValue);
  int fnRemoveIntArray(const CString& strKey);

  int fnGetSizeOfStringArray(const CString& strKey) const;
  int fnGetStringFromArray(const CString& strKey, int nIndex, CString& strValue) const;
  int fnArrayAddString(const CString& strKey, const CString& strValue);
  int fnRemoveStringArray(const CString& strKey);

  // The folder and file name of the last accepted fnLoad ("" when unbound).
  const std::string& GetFolder() const { return m_strFolder; }
  const std::string& GetFileName() const { return m_strFileName; }

 private:
  std::string m_strFolder;    // '/' separators, no trailing '/'
  std::string m_strFileName;  // empty: unbound, fnUpdateData writes nothing
  zustock::detail::UndefDataTables m_tables;
};
