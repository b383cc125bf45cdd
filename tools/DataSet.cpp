/*
 * Reads a sectioned key = value text of symbols into fixed-layout records and finds the folder
 * that holds it. LoadDataSet goes through the file line by line: a [symbol] line appends a zeroed
 * record, and the key lines after it go through Apply into the record appended last. Apply picks
 * the field by its key and either copies text into a char array or parses integers. The first bad
 * line ends the load with its path and line number in the error.
 */
#include "DataSet.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zustock::tool {
namespace {

// Carriage returns count as blanks, so a file with CRLF line ends reads the same as one with LF.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// `used` is the longest text accepted and must not exceed N. Clearing the whole array first leaves
// zeros behind a shorter text.
template <size_t N>
bool CopyText(char (&dest)[N], const std::string& text, size_t used) {
  if (text.size() > used) return false;
  std::memset(dest, 0, N);
  std::memcpy(dest, text.data(), text.size());
  return true;
}

bool ParseInt(const std::string& text, long& v) {
  char* end = nullptr;
  v = std::strtol(text.c_str(), &end, 10);
  // The end pointer must reach the terminator, so "12x" is refused; an empty text is refused
  // separately because strtol stops at its terminator too.
  return !text.empty() && end && *end == '\0';
}

// Applies one "key = value" line to the record; false names a bad value.
bool Apply(BaseAttr& a, const std::string& key, const std::string& value) {
  long v = 0;
  if (key == "name") return CopyText(a.m_szName, value, 48);
  if (key == "currency") return CopyText(a.m_szCurrency, value, 16);
  if (key == "read_id") return CopyText(a.m_szReadID, value, 19);
  if (key == "spot_id") return CopyText(a.m_szSpotID, value, 19);
  if (key == "sub_exchange") return value.size() == 1 && (a.m_cSubExchange = value[0], true);
  if (key == "trade_time") {
    std::stringstream in(value);
    std::string part;
    int i = 0;
    while (std::getline(in, part, ',')) {
      // A fifth part or an empty one, as in "1,,2", refuses the line; parts before it are already
      // stored.
      if (i >= 4 || !ParseInt(Trim(part), v)) return false;
      a.m_anTradeTime[i++] = int32_t(v);
    }
    return i > 0;
  }
  // The keys from here on take one integer; an unknown key also ends in false.
  if (!ParseInt(value, v)) return false;
  if (key == "exchange") return a.m_nExchID = int16_t(v), true;
  if (key == "symbol_type") return a.m_nSymbolType = int16_t(v), true;
  if (key == "sub_type") return a.m_nSubType = int16_t(v), true;
  if (key == "decimals") return v >= 0 && v <= 6 && (a.m_nDecimal = int16_t(v), true);
  if (key == "spread_type") return a.m_nSpreadType = int16_t(v), true;
  if (key == "lot_size") return a.m_nLotSize = int32_t(v), true;
  return false;
}

}  // namespace

bool LoadDataSet(const std::string& folder, DataSet& out, std::string& error) {
  const std::string path = folder + "/symbols.ini";
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  out.folder = folder;
  out.symbols.clear();
  std::string line;
  int number = 0;
  BaseAttr* current = nullptr;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.front() == '[') {
      const std::string id = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : "";
      BaseAttr a{};
      if (id.empty() || !CopyText(a.m_szID, id, 19)) {
        error = where + "bad symbol id";
        return false;
      }
      // No key in Apply sets these three, so each record keeps the values given here.
      a.m_nHeaderType = 1;
      a.m_nHeaderSize = 80;
      a.m_nAttr172 = int32_t(INT32_MIN);
      out.symbols.push_back(a);
      // push_back may move the records, so the pointer is taken anew after each one.
      current = &out.symbols.back();
      continue;
    }
    const auto eq = line.find('=');
    if (!current || eq == std::string::npos) {
      error = where + "expected [symbol] or key = value";
      return false;
    }
    const std::string key = Trim(line.substr(0, eq));
    if (!Apply(*current, key, Trim(line.substr(eq + 1)))) {
      error = where + "bad value for " + key;
      return false;
    }
  }
  if (out.symbols.empty()) {
    error = path + ": no symbols";
    return false;
  }
  return true;
}

std::string DefaultDataFolder(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
  // Two parents drop the program's name and its directory: /usr/bin/zustock gives
  // /usr/share/zustock/data.
  const fs::path installed = exe.parent_path().parent_path() / "share/zustock/data";
  if (fs::exists(installed / "symbols.ini", ec)) return installed.string();
  return ZUSTOCK_SOURCE_DATA;
}

}  // namespace zustock::tool
