/*
 * Keeps ints, int arrays and string arrays by key in memory and ties them to one file. fnLoad
 * fills the tables and binds folder and name; the get, set, add and remove calls touch memory
 * only, and nothing reaches the disk until fnUpdateData writes the whole store. An empty
 * m_strFileName means unbound, and fnUpdateData then refuses, which protects a file that could not
 * be read. Methods return 1 for success and 0 for failure, and the ones that allocate catch
 * exceptions and return 0.
 */
#include "zustock/UndefData.h"

#include "engine/FileUtil.h"
#include "engine/UndefDataFormat.h"
#include "engine/ZuLogMgr.h"

namespace {

using zustock::detail::UndefDataTables;

// Store files are a few kilobytes; anything this large is not ours.
constexpr size_t kMaxStoreFileBytes = size_t(64) << 20;

void LogStore(const char* function, const std::string& text) {
  zustock::detail::WriteLog(CZULog::LVL_INFO, "CzuUndefData", function, text);
}

// A file name is one plain entry of the folder: never a path, never a
// parent reference, never cut short by a NUL.
const char* WhyFileNameRefused(std::string_view name) {
  if (name.empty()) return "empty file name";
  if (name.find('\0') != std::string_view::npos) return "file name holds a NUL";
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "file name holds a path separator";
  }
  // Looks for ".." anywhere, so a name such as "a..b" is refused too.
  if (name.find("..") != std::string_view::npos || name == ".") return "file name holds a dot reference";
  return nullptr;
}

// Looks up by a view of the key, so no std::string is built for a search.
template <typename Map>
auto Find(const Map& map, const CString& key) {
  return map.find(key.view());
}

}  // namespace

CzuUndefData::CzuUndefData() = default;
CzuUndefData::CzuUndefData(const CzuUndefData&) = default;
CzuUndefData::CzuUndefData(CzuUndefData&&) noexcept = default;
CzuUndefData& CzuUndefData::operator=(const CzuUndefData&) = default;
CzuUndefData& CzuUndefData::operator=(CzuUndefData&&) noexcept = default;
CzuUndefData::~CzuUndefData() = default;

// Returns 1 when the file was parsed or does not exist yet, otherwise 0. A 0 does not always mean
// unbound: after a damaged file has been moved aside, the store is empty but bound, and the next
// fnUpdateData creates a new file.
int CzuUndefData::fnLoad(const CString& strFolder, const CString& strFileName) {
  // The old contents and binding go first, so a refused load cannot leave the former data to be
  // written back.
  m_tables = UndefDataTables{};
  m_strFolder.clear();
  m_strFileName.clear();
  try {
    std::string_view name = strFileName.view();
    if (const char* why = WhyFileNameRefused(name)) {
      LogStore("fnLoad", std::string("refused: ") + why);
      return 0;
    }
    std::string folder = zustock::detail::NormalizeFolder(strFolder.view());
    if (folder.empty()) {
      LogStore("fnLoad", "refused: empty folder");
      return 0;
    }
    std::string path = folder + "/" + std::string(name);
    std::string text;
    switch (zustock::detail::ReadWholeFile(path, text, kMaxStoreFileBytes)) {
      // A missing file is a normal first start: the store is bound with empty tables, and
      // fnUpdateData will create the file.
      case zustock::detail::ReadResult::kMissing:
        m_strFolder = std::move(folder);
        m_strFileName = name;
        return 1;
      case zustock::detail::ReadResult::kFailed:
        // Unreadable, not a file, or far too large: leave it alone and do
        // not bind, so that no write-back replaces what could not be read.
        LogStore("fnLoad", "cannot read " + path);
        return 0;
      case zustock::detail::ReadResult::kRead:
        break;
    }
    // Bound before parsing because MoveAside below uses these members; they are cleared again if
    // the move fails.
    m_strFolder = std::move(folder);
    m_strFileName = name;
    std::string error;
    // On failure the parser leaves m_tables empty, so no part of a damaged file is taken over.
    if (zustock::detail::ParseUndefData(text, m_tables, error)) return 1;
    if (zustock::detail::MoveAside(m_strFolder, m_strFileName, ".bad")) {
      LogStore("fnLoad", "damaged " + path + " (" + error + "); kept as .bad, starting empty");
    } else {
      // It cannot be kept aside, so no write-back may replace it.
      LogStore("fnLoad", "damaged " + path + " (" + error + "); cannot move it aside, left unbound");
      m_strFolder.clear();
      m_strFileName.clear();
    }
    return 0;
  } catch (...) {
    // An exception can come at any step, even after binding, so everything is put back to empty
    // and unbound.
    m_tables = UndefDataTables{};
    m_strFolder.clear();
    m_strFileName.clear();
    return 0;
  }
}

// Writes all tables, not just what changed. A failure leaves the tables and the binding as they
// were, so the call can be repeated.
int CzuUndefData::fnUpdateData() {
  if (m_strFileName.empty()) return 0;
  try {
    // fnLoad accepts a folder that does not exist yet, so it may have to be made here.
    if (!zustock::detail::CreateFolders(m_strFolder)) {
      LogStore("fnUpdateData", "cannot create folder " + m_strFolder);
      return 0;
    }
    if (!zustock::detail::WriteFileAtomically(m_strFolder, m_strFileName,
                                              zustock::detail::SerializeUndefData(m_tables))) {
      LogStore("fnUpdateData", "cannot write " + m_strFolder + "/" + m_strFileName);
      return 0;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// A missing key returns 0 and leaves nValue alone, so a caller can put its default there
// beforehand.
int CzuUndefData::fnGetInt(const CString& strKey, int& nValue) const {
  auto it = Find(m_tables.ints, strKey);
  if (it == m_tables.ints.end()) return 0;
  nValue = it->second;
  return 1;
}

int CzuUndefData::fnSetInt(const CString& strKey, int nValue) {
  try {
    // Overwrites the value of a key that is already there.
    m_tables.ints.insert_or_assign(strKey.str(), nValue);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CzuUndefData::fnRemoveInt(const CString& strKey) {
  auto it = Find(m_tables.ints, strKey);
  if (it == m_tables.ints.end()) return 0;
  m_tables.ints.erase(it);
  return 1;
}

int CzuUndefData::fnGetSizeOfIntArray(const CString& strKey) const {
  auto it = Find(m_tables.intArrays, strKey);
  // A missing key and an empty array both give 0.
  return it == m_tables.intArrays.end() ? 0 : static_cast<int>(it->second.size());
}

int CzuUndefData::fnGetIntFromArray(const CString& strKey, int nIndex, int& nValue) const {
  auto it = Find(m_tables.intArrays, strKey);
  // The sign is tested before the cast, since -1 as size_t would be a huge index. With three
  // elements, 0 to 2 are accepted.
  if (it == m_tables.intArrays.end() || nIndex < 0 || static_cast<size_t>(nIndex) >= it->second.size()) {
    return 0;
  }
  nValue = it->second[static_cast<size_t>(nIndex)];
  return 1;
}

int CzuUndefData::fnArrayAddInt(const CString& strKey, int nValue) {
  try {
    // The first add for a key creates its array, and later ones append, so the index order is the
    // order of the calls.
    m_tables.intArrays[strKey.str()].push_back(nValue);
    return 1;
  } catch (...) {
    return 0;
  }
}

// Drops the key with all its elements; there is no call for removing a single one. Returns 0 if
// the key was not there.
int CzuUndefData::fnRemoveIntArray(const CString& strKey) {
  auto it = Find(m_tables.intArrays, strKey);
  if (it == m_tables.intArrays.end()) return 0;
  m_tables.intArrays.erase(it);
  return 1;
}

int CzuUndefData::fnGetSizeOfStringArray(const CString& strKey) const {
  auto it = Find(m_tables.stringArrays, strKey);
  return it == m_tables.stringArrays.end() ? 0 : static_cast<int>(it->second.size());
}

int CzuUndefData::fnGetStringFromArray(const CString& strKey, int nIndex, CString& strValue) const {
  auto it = Find(m_tables.stringArrays, strKey);
  if (it == m_tables.stringArrays.end() || nIndex < 0 || static_cast<size_t>(nIndex) >= it->second.size()) {
    return 0;
  }
  try {
    // Copies the text out, so the caller's string stays valid when the array changes later.
    strValue = CString(it->second[static_cast<size_t>(nIndex)]);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CzuUndefData::fnArrayAddString(const CString& strKey, const CString& strValue) {
  try {
    // Any bytes may be stored, tabs and line breaks included, because escaping happens when the
    // store is written.
    m_tables.stringArrays[strKey.str()].push_back(strValue.str());
    return 1;
  } catch (...) {
    return 0;
  }
}

int CzuUndefData::fnRemoveStringArray(const CString& strKey) {
  auto it = Find(m_tables.stringArrays, strKey);
  if (it == m_tables.stringArrays.end()) return 0;
  m_tables.stringArrays.erase(it);
  return 1;
}
