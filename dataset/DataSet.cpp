#include "zustock/dataset/DataSet.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "Csv.h"
#include "Loaders.h"
#include "Official.h"
#include "zustock/ExtAttrColumns.h"
#include "zustock/StockAttr.h"
#include "zustock/TradeSection.h"
#include "zustock/platform/Resource.h"

namespace zustock::dataset {
namespace {

// symbols.ini names a few hundred symbols at most.
constexpr size_t kMaxSymbolsFileBytes = size_t(1) << 20;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, by)) out.push_back(Trim(part));
  return out;
}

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
  return !text.empty() && end && *end == '\0';
}

// The built-in tick-size table's resource ("TEXTFILE" 1001).
constexpr int kBuiltInSpreadTable = 1001;
// The option terms of ext_attr: V2 expiry date, V3 strike, V4 side.
constexpr long kOptionTermsGroup = 3;
// An expiry date this many years after the trading day is no expiry.
constexpr long kMaxYearsToExpiry = 30;

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Whether v (yyyymmdd) is a date of the calendar.
bool IsCalendarDate(long v) {
  const long y = v / 10000, m = v / 100 % 100, d = v % 100;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Days from 1970-01-01 to a calendar date (yyyymmdd).
long DayNumber(long v) {
  long y = v / 10000, m = v / 100 % 100;
  const long d = v % 100;
  y -= m <= 2;
  const long era = y / 400, yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// The types of the built-in tick-size table, the one the program loads
// (its engine serves no rules of its own).
const std::set<long>& LadderTypes() {
  static const std::set<long> types = [] {
    std::set<long> out;
    char* text = CStockAttr::LoadRes(ZuGetModuleInstance(), kBuiltInSpreadTable);
    pugi::xml_document doc;
    if (text && doc.load_string(text))
      for (const pugi::xpath_node& n : doc.select_nodes("/Result/SpreadTable/Spread"))
        out.insert(n.node().attribute("Type").as_llong(-1));
    delete[] text;
    return out;
  }();
  return types;
}

// The value of name="..." (or '...') in an attribute text; false when absent.
bool AttrValue(const std::string& text, const std::string& name, std::string& value) {
  for (size_t at = text.find(name + "="); at != std::string::npos; at = text.find(name + "=", at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
    const size_t open = at + name.size() + 1;
    if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) return false;
    const size_t close = text.find(text[open], open + 1);
    if (close == std::string::npos) return false;
    value = text.substr(open + 1, close - open - 1);
    return true;
  }
  return false;
}

// The option terms (group 3): V2 an expiry date, V3 a strike, V4 C or P.
// Empty when they can stand, else what is wrong.
std::string OptionTermsProblem(std::string text) {
  // A [series] section's placeholders take the file's series, which the
  // options loader checks.
  text = Replace(Replace(text, "{strike}", "1"), "{cp}", "C");
  std::string v;
  long date = 0;
  if (AttrValue(text, zustock::extattr::kOptionExpiry, v) && !(ParseInt(v, date) && IsCalendarDate(date)))
    return "expiry date V2 '" + v + "' is no date";
  if (AttrValue(text, zustock::extattr::kStrike, v)) {
    char* end = nullptr;
    const double strike = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(strike) || strike <= 0 || strike > 2147483647.0)
      return "strike V3 '" + v + "' is not a number above 0";
  }
  if (AttrValue(text, zustock::extattr::kSide, v) && v != "C" && v != "P") return "side V4 '" + v + "' is neither C nor P";
  return "";
}

// One section of symbols.ini before its files are read.
struct Section {
  SymbolEntry entry;
  int line = 0;
  bool series = false;           // [series NAME]: one symbol per series of its file
  std::string idPattern, namePattern;
  std::string kind, file, key;   // from source
  bool firstTrade = false;       // ref_price = first_trade
  std::string refText;           // a number, scaled once decimals are known
  bool hasSymbolType = false, hasHeader = false;
  int expiryLine = 0;            // the line of expiry_date, 0 for none
};

// "id:type:size[:quote]" per slot, slots separated by ';'.
bool ApplyTicks(BaseAttr& a, const std::string& value) {
  int i = 0;
  for (const std::string& slot : Split(value, ';')) {
    const std::vector<std::string> parts = Split(slot, ':');
    long id = 0, type = 0, size = 0;
    if (i >= 25 || parts.size() < 3 || parts.size() > 4 || !ParseInt(parts[0], id) || !ParseInt(parts[1], type) ||
        !ParseInt(parts[2], size) || id < 1 || type < 1 || type > 78 || size < 1 || size > 4096)
      return false;
    if (parts.size() == 4 && parts[3] != "quote") return false;
    a.m_anTickID[i] = int16_t(id);
    a.m_anTickType[i] = int16_t(type);
    a.m_anTickSize[i] = int16_t(size);
    a.m_abTickInQuote[i] = parts.size() == 4 ? 1 : 0;
    ++i;
  }
  a.m_nTickCount = int16_t(i);
  return i > 0;
}

// Applies one "key = value" line; false names a bad value (why, when set,
// says more).
bool Apply(Section& s, const std::string& key, const std::string& value, std::string& why) {
  BaseAttr& a = s.entry.replay.attr;
  long v = 0;
  if (key == "name") return s.series ? (s.namePattern = value, true) : CopyText(a.m_szName, value, 48);
  if (key == "id") return s.series && (s.idPattern = value, true);
  if (key == "currency") return CopyText(a.m_szCurrency, value, 16);
  if (key == "read_id") return CopyText(a.m_szReadID, value, 19);
  if (key == "spot_id") return CopyText(a.m_szSpotID, value, 19);
  if (key == "sub_exchange") return value.size() == 1 && (a.m_cSubExchange = value[0], true);
  if (key == "ticks") return ApplyTicks(a, value);
  if (key == "board") return (value == "yes" || value == "no") && (s.entry.board = value == "yes", true);
  if (key == "relation") return value.size() <= 19 && (s.entry.relation = value, true);
  if (key == "product_code") return value.size() <= 6 && (std::memset(a.m_szProductCode, 0, 6), std::memcpy(a.m_szProductCode, value.data(), value.size()), true);
  if (key == "ext_attr") {
    // "<group>: <text>", the text as the engine's record holds it.
    const auto colon = value.find(':');
    long group = 0;
    if (colon == std::string::npos || !ParseInt(Trim(value.substr(0, colon)), group) || group < 0 || group > 32767)
      return false;
    const std::string text = Trim(value.substr(colon + 1));
    if (text.empty() || text.size() > 127) return false;
    if (group == kOptionTermsGroup && !(why = OptionTermsProblem(text)).empty()) return false;
    s.entry.extAttrs.emplace_back(int(group), text);
    return true;
  }
  if (key == "source") {
    std::stringstream in(value);
    in >> s.kind >> s.file;
    std::getline(in, s.key);
    s.key = Trim(s.key);
    const bool known = s.kind == "futures" || s.kind == "options" || s.kind == "snapshots";
    // Files lie inside the data folder: no absolute path, no way up.
    const bool inside = !s.file.empty() && s.file[0] != '/' && s.file.find("..") == std::string::npos;
    s.entry.source = value;
    return known && inside && !s.key.empty();
  }
  if (key == "ref_price") {
    s.firstTrade = value == "first_trade";
    s.refText = s.firstTrade ? "" : value;
    int64_t micros = 0;
    return s.firstTrade || ParseMicros(value, micros);
  }
  if (key == "trade_time") {
    int i = 0;
    for (const std::string& part : Split(value, ',')) {
      if (i >= 4 || !ParseInt(part, v) || v < 1 || v % 100 > 59 || v / 100 % 100 > 23 || v / 10000 % 100 > 59 ||
          v / 1000000 > 23)
        return false;
      a.m_anTradeTime[i++] = int32_t(v);
    }
    return i > 0;
  }
  if (!ParseInt(value, v)) return false;
  if (key == "exchange") return v > 0 && v < 1000 && (a.m_nExchID = int16_t(v), true);
  if (key == "symbol_type") return v > 0 && v < 1000 && (a.m_nSymbolType = int16_t(v), s.hasSymbolType = true);
  if (key == "sub_type") return v >= 0 && v < 10000 && (a.m_nSubType = int16_t(v), true);
  if (key == "decimals") return v >= 0 && v <= 6 && (a.m_nDecimal = int16_t(v), true);
  if (key == "spread_type") {
    if (v != 0 && !LadderTypes().count(v)) {
      why = "no ladder " + std::to_string(v) + " in the tick-size table";
      return false;
    }
    return v >= 0 && v < 65536 && (a.m_nSpreadType = int16_t(v), true);
  }
  if (key == "lot_size") return v >= 0 && v <= INT32_MAX && (a.m_nLotSize = int32_t(v), true);
  if (key == "header_type") return v >= 1 && v <= 27 && (a.m_nHeaderType = int16_t(v), s.hasHeader = true);
  if (key == "header_size") return v >= 1 && v <= 8192 && (a.m_nHeaderSize = int16_t(v), true);
  if (key == "expiry_date") {
    if (!IsCalendarDate(v)) {
      why = "no such date";
      return false;
    }
    return (a.m_nDate183 = int32_t(v), true);
  }
  return false;
}

bool ReadSections(const std::string& path, std::vector<Section>& sections, std::string& error) {
  // The symbols file is read like the data files: never waited on, never
  // read without end.
  std::string bytes;
  if (!ReadFileBytes(path, kMaxSymbolsFileBytes, bytes, error)) return false;
  std::istringstream in(bytes);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.front() == '[') {
      const std::string name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : "";
      Section s;
      s.line = number;
      s.series = name.rfind("series ", 0) == 0;
      BaseAttr& a = s.entry.replay.attr;
      a.m_nAttr172 = int32_t(INT32_MIN);
      if (name.empty() || (!s.series && !CopyText(a.m_szID, name, 19))) {
        error = where + "bad symbol id";
        return false;
      }
      sections.push_back(std::move(s));
      continue;
    }
    const auto eq = line.find('=');
    if (sections.empty() || eq == std::string::npos) {
      error = where + "expected [symbol] or key = value";
      return false;
    }
    const std::string key = Trim(line.substr(0, eq));
    std::string why;
    if (!Apply(sections.back(), key, Trim(line.substr(eq + 1)), why)) {
      error = where + "bad value for " + key + (why.empty() ? "" : " (" + why + ")");
      return false;
    }
    if (key == "expiry_date") sections.back().expiryLine = number;
  }
  for (const Section& s : sections) {
    const std::string where = path + ":" + std::to_string(s.line) + ": ";
    const BaseAttr& a = s.entry.replay.attr;
    const char* missing = !s.hasSymbolType ? "symbol_type"
                          : !s.hasHeader || a.m_nHeaderSize <= 0 ? "header_type and header_size"
                          : a.m_nTickCount <= 0 ? "ticks"
                          : s.kind.empty() ? "source"
                          : !s.firstTrade && s.refText.empty() ? "ref_price"
                          : s.series && (s.idPattern.empty() || s.namePattern.empty()) ? "id and name"
                          : nullptr;
    if (missing) {
      error = where + "section has no " + missing;
      return false;
    }
  }
  if (sections.empty()) {
    error = path + ": no symbols";
    return false;
  }
  return true;
}

// The series keys of a file that one [series] section stands for, in
// strike order, calls before puts: "TXO 202108 C 17200".
std::vector<std::string> SeriesOf(const SeriesEvents& events, const std::string& prefix) {
  std::vector<std::string> keys;
  for (const auto& [key, list] : events)
    if (key.rfind(prefix + " ", 0) == 0 && !list.empty()) keys.push_back(key);
  auto strike = [](const std::string& k) { return std::atol(k.substr(k.rfind(' ') + 1).c_str()); };
  std::stable_sort(keys.begin(), keys.end(), [&](const std::string& x, const std::string& y) {
    return strike(x) != strike(y) ? strike(x) < strike(y) : x < y;
  });
  return keys;
}

// An expiry date before the trading day, or decades after it, is a
// mistake: the remaining days counted from it would be nonsense.
bool CheckExpiry(const SymbolEntry& e, const Section& s, const std::string& path, std::string& error) {
  const long expiry = e.replay.attr.m_nDate183, day = e.replay.tradingDate;
  if (s.expiryLine == 0 || !IsCalendarDate(day)) return true;
  const std::string where = path + ":" + std::to_string(s.expiryLine) + ": " + e.Id() + ": expiry_date " +
                            std::to_string(expiry);
  if (expiry < day) {
    error = where + " lies before the trading day " + std::to_string(day);
    return false;
  }
  if (DayNumber(expiry) - DayNumber(day) > kMaxYearsToExpiry * 366) {
    error = where + " lies more than " + std::to_string(kMaxYearsToExpiry) + " years after the trading day " +
            std::to_string(day);
    return false;
  }
  return true;
}

bool Finish(SymbolEntry& e, const Section& s, const std::string& path, const std::string& where, std::string& error) {
  auto& r = e.replay;
  // Kept in a local: a store into the entry could alias the events' dates
  // and make every step read the list again.
  int32_t lastDate = r.tradingDate;
  const vq::ReplayEvents& events = r.events;
  for (size_t i = 0, n = events.size(); i < n; ++i) lastDate = std::max(lastDate, events.Date(i));
  r.tradingDate = lastDate;
  if (!CheckExpiry(e, s, path, error)) return false;
  if (s.firstTrade) {
    for (size_t i = 0; i < r.events.size(); ++i)
      if (r.events.IsTrade(i)) {
        r.refPrice = r.events[i].price;
        break;
      }
    if (r.refPrice == vq::kReplayNoValue) {
      error = where + e.Id() + ": no trade to take the reference price from";
      return false;
    }
    return true;
  }
  int64_t micros = 0;
  int32_t scaled = 0;
  if (!ParseMicros(s.refText, micros) || !MicrosToScaled(micros, r.attr.m_nDecimal, scaled)) {
    error = where + e.Id() + ": ref_price " + s.refText +
            (HasAtMostDecimals(micros, r.attr.m_nDecimal) ? " is above " + LargestScaledText(r.attr.m_nDecimal)
                                                          : " has more decimals than the symbol");
    return false;
  }
  r.refPrice = scaled;
  return true;
}

// Numbers of the reference documents that the engines read, by info type
// and row element: the columns (V1 is 1) that hold numbers and the range a
// number there must lie in. The margin engine holds its amounts and
// multipliers as 32-bit integers; a rate or a dividend is a finite number.
struct NumberColumns {
  int type;
  const char* element;
  std::vector<int> columns;
  bool whole;  // a whole number
  // Rows that must have the columns (the engines read a missing one as 0):
  // every row, rows of fixed amounts or percentage rows ("S" in V11).
  enum Need { kAlways, kFixedRows, kPercentRows } need;
  double low, high;
};
const NumberColumns kNumberColumns[] = {
    {12, "Futures", {3}, true, NumberColumns::kAlways, 0, 2147483647.0},
    {12, "Futures", {4, 5, 6, 8}, true, NumberColumns::kFixedRows, 0, 2147483647.0},
    {12, "Futures", {12}, false, NumberColumns::kPercentRows, 0, 100},
    {12, "Option", {3, 4, 5, 6, 7, 8, 9}, true, NumberColumns::kAlways, 0, 2147483647.0},
    {14, "Rate", {1}, false, NumberColumns::kAlways, -100, 100},
    {15, "Dividend", {2, 3}, true, NumberColumns::kAlways, 0, 99991231},
    {15, "Dividend", {4}, false, NumberColumns::kAlways, 0, 1e9},
};

std::string RangeText(const NumberColumns& c) {
  auto text = [](double v) {
    std::ostringstream out;
    out << std::setprecision(15) << v;
    return out.str();
  };
  return std::string(c.whole ? "a whole number" : "a number") + " from " + text(c.low) + " to " + text(c.high);
}

// Whether text is a number in the column's range: the whole text, finite.
bool InRange(const std::string& text, const NumberColumns& c) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  if (c.whole && std::trunc(v) != v) return false;
  return v >= c.low && v <= c.high;
}

// A reference document as the engines read it: well-formed XML whose root
// is <Data> with the InfoType of its file name, at least one row, and
// numbers the engines can hold. False with the problem (no file name).
bool CheckInfoDocument(int type, const std::string& xml, std::string& problem) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    problem = std::string("not a well-formed document (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "Data") != 0) {
    problem = std::string("the root element is <") + root.name() + ">, not <Data>";
    return false;
  }
  const pugi::xml_attribute infoType = root.attribute("InfoType");
  if (!infoType) {
    problem = "<Data> has no InfoType";
    return false;
  }
  if (std::string(infoType.value()) != std::to_string(type)) {
    problem = std::string("InfoType \"") + infoType.value() + "\" where the file name says " + std::to_string(type);
    return false;
  }
  int rows = 0;
  for (const pugi::xml_node row : root.children()) {
    if (row.type() != pugi::node_element) continue;
    ++rows;
    const bool percentRow = strcasecmp(row.attribute("V11").value(), "S") == 0;
    for (const NumberColumns& c : kNumberColumns) {
      if (c.type != type || std::strcmp(row.name(), c.element) != 0) continue;
      for (int column : c.columns) {
        const std::string name = "V" + std::to_string(column);
        const pugi::xml_attribute value = row.attribute(name.c_str());
        const std::string where = "row " + std::to_string(rows) + " <" + row.name() + "> " + name;
        if (!value) {
          if ((c.need == NumberColumns::kFixedRows && percentRow) ||
              (c.need == NumberColumns::kPercentRows && !percentRow))
            continue;
          problem = where + " is missing";
          return false;
        }
        if (!InRange(value.value(), c)) {
          problem = where + " \"" + value.value() + "\" is not " + RangeText(c);
          return false;
        }
      }
    }
  }
  if (rows == 0) {
    problem = "<Data> holds no rows";
    return false;
  }
  return true;
}

// Every "<type>-<name>.xml" of the folder (none when it is missing), in
// name order, each a document the engines can read.
bool LoadInfoDocuments(const std::string& folder, std::vector<std::pair<int, std::string>>& docs, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  if (!fs::is_directory(folder, ec)) {
    error = folder + ": not a folder of info documents";
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec))
    if (item.path().extension() == ".xml") files.push_back(item.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    long type = 0;
    const auto dash = name.find('-');
    if (dash == std::string::npos || !ParseInt(name.substr(0, dash), type) || type < 1 || type > 32767) {
      error = file.string() + ": an info document is named <type>-<name>.xml";
      return false;
    }
    std::string xml;
    if (!ReadFileText(file.string(), xml, error)) return false;
    std::string problem;
    if (!CheckInfoDocument(int(type), xml, problem)) {
      error = file.string() + ": " + problem;
      return false;
    }
    docs.emplace_back(int(type), std::move(xml));
  }
  return true;
}

}  // namespace

std::string SymbolEntry::Id() const { return std::string(replay.attr.m_szID, strnlen(replay.attr.m_szID, 20)); }

int DataSet::Find(const std::string& id) const {
  for (size_t i = 0; i < symbols.size(); ++i)
    if (strcasecmp(symbols[i].Id().c_str(), id.c_str()) == 0) return int(i);
  return -1;
}

namespace {

// Reads the files the sections name from `folder` into `out`. `path` names
// symbols.ini in errors. With `skipAbsent` a section whose series has no
// records is left out (an official day need not trade every symbol of
// symbols.ini) instead of failing.
bool LoadSections(const std::string& folder, const std::string& path, const std::vector<Section>& sections,
                  bool skipAbsent, DataSet& out, std::string& error) {
  // Each file is read once, for every series its sections want.
  std::map<std::string, std::map<std::string, int>> wanted;   // file -> series or prefix -> decimals
  std::map<std::string, std::string> kindOf;
  for (const Section& s : sections) {
    const std::string where = path + ":" + std::to_string(s.line) + ": ";
    if (kindOf.count(s.file) && kindOf[s.file] != s.kind) {
      error = where + s.file + " named as " + kindOf[s.file] + " and as " + s.kind;
      return false;
    }
    kindOf[s.file] = s.kind;
    wanted[s.file][s.series ? s.key + " " : s.key] = s.entry.replay.attr.m_nDecimal;
  }
  std::map<std::string, SeriesEvents> loaded;
  std::vector<std::string> fileOf;  // the file of each symbol of out
  FileText read;  // one buffer for every file: the later ones fit in memory already touched
  for (const auto& want : wanted) {
    const std::string& file = want.first;
    const std::map<std::string, int>& series = want.second;
    if (!ReadFileText(folder + "/" + file, read, error)) return false;
    const std::string_view text = read.view();
    const DecimalsOf decimalsOf = [&series](const std::string& key) {
      auto it = series.find(key);
      if (it != series.end()) return it->second;
      for (const auto& [name, decimals] : series)
        if (name.back() == ' ' && key.rfind(name, 0) == 0) return decimals;
      return -1;
    };
    const std::string& kind = kindOf[file];
    SeriesEvents& events = loaded[file];
    const bool ok = kind == "futures"   ? LoadFutures(text, file, decimalsOf, events, error, &out.spreadTradesSkipped)
                    : kind == "options" ? LoadOptions(text, file, decimalsOf, events, error)
                                        : LoadSnapshots(text, file, decimalsOf, events, error);
    if (!ok) return false;
  }

  for (const Section& s : sections) {
    if (s.series) continue;
    const std::string where = path + ":" + std::to_string(s.line) + ": ";
    SymbolEntry e = s.entry;
    if (out.Find(e.Id()) >= 0) {
      error = where + e.Id() + " given twice";
      return false;
    }
    auto it = loaded[s.file].find(s.key);
    if (it == loaded[s.file].end() || it->second.empty()) {
      if (skipAbsent) continue;
      error = where + "no records of '" + s.key + "' in " + s.file;
      return false;
    }
    e.replay.events = it->second;
    if (!Finish(e, s, path, where, error)) return false;
    out.symbols.push_back(std::move(e));
    fileOf.push_back(s.file);
  }
  for (const Section& s : sections) {
    if (!s.series) continue;
    const std::string where = path + ":" + std::to_string(s.line) + ": ";
    const std::vector<std::string> keys = SeriesOf(loaded[s.file], s.key);
    if (keys.empty()) {
      if (skipAbsent) continue;
      error = where + "no records of '" + s.key + "' in " + s.file;
      return false;
    }
    for (const std::string& key : keys) {
      const std::vector<std::string> parts = Split(key, ' ');  // product month cp strike
      SymbolEntry e = s.entry;
      const std::string id = Replace(Replace(s.idPattern, "{cp}", parts[2]), "{strike}", parts[3]);
      const std::string name = Replace(Replace(s.namePattern, "{cp}", parts[2]), "{strike}", parts[3]);
      if (!CopyText(e.replay.attr.m_szID, id, 19) || !CopyText(e.replay.attr.m_szName, name, 48)) {
        error = where + "id or name of series '" + key + "' too long";
        return false;
      }
      if (out.Find(id) >= 0) continue;  // a section of its own wins
      for (auto& attr : e.extAttrs) attr.second = Replace(Replace(attr.second, "{cp}", parts[2]), "{strike}", parts[3]);
      e.replay.events = loaded[s.file][key];
      if (!Finish(e, s, path, where, error)) return false;
      out.symbols.push_back(std::move(e));
      fileOf.push_back(s.file);
    }
  }
  // A file holds one trading day: a series that traded in the night
  // session only belongs to the day of the file's last trades all the same.
  std::map<std::string, int32_t> dayOf;
  for (size_t i = 0; i < out.symbols.size(); ++i)
    dayOf[fileOf[i]] = std::max(dayOf[fileOf[i]], out.symbols[i].replay.tradingDate);
  for (size_t i = 0; i < out.symbols.size(); ++i) out.symbols[i].replay.tradingDate = dayOf[fileOf[i]];
  return true;
}

// The day's first calendar date and start, from the symbols kept.
void FinishDay(DataSet& out) {
  // The first segment of a trading day that begins with a night session
  // lies on the night's first calendar date, the earliest of the day's
  // events (a series without night trades has none of its own).
  std::map<int32_t, int32_t> firstDates;  // trading date -> earliest event date
  for (const SymbolEntry& e : out.symbols) {
    int32_t first = firstDates[e.replay.tradingDate];  // a local, as in Finish
    const vq::ReplayEvents& events = e.replay.events;
    for (size_t i = 0, n = events.size(); i < n; ++i)
      if (const int32_t date = events.Date(i); date > 0 && (first == 0 || date < first)) first = date;
    firstDates[e.replay.tradingDate] = first;
  }
  for (SymbolEntry& e : out.symbols) e.replay.firstSegmentDate = firstDates[e.replay.tradingDate];
  // A trading day that crosses midnight begins with that section.
  out.dayStart = 0;
  for (const SymbolEntry& e : out.symbols)
    for (int i = 0; i < 4; ++i) {
      const int32_t section = e.replay.attr.m_anTradeTime[i];  // packed: read by value
      if (section > 0 && zustock::DecodeSection(section).end > zustock::kSecondsOfDay) {
        out.dayStart = int(zustock::SectionStartSecond(section));
        return;
      }
    }
}

// The official daily files of a folder: trading date -> file name of each
// kind (a zip before the CSV of the same day).
struct OfficialFiles {
  std::string futures, options;
};
std::map<int32_t, OfficialFiles> OfficialDays(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<int32_t, OfficialFiles> days;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder, ec)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end(), std::greater<>());  // .zip before .csv
  for (const std::string& name : names) {
    bool options = false;
    const int32_t date = OfficialFileDate(name, options);
    if (!date) continue;
    std::string& file = options ? days[date].options : days[date].futures;
    if (file.empty()) file = name;
  }
  return days;
}

bool LoadWhole(const std::string& folder, DataSet& out, std::string& error) {
  const std::string path = folder + "/symbols.ini";
  std::vector<Section> sections;
  if (!ReadSections(path, sections, error)) return false;
  out = DataSet{};
  out.folder = folder;
  if (!LoadInfoDocuments(folder + "/info", out.infoDocs, error)) return false;
  if (!LoadSections(folder, path, sections, false, out, error)) return false;
  FinishDay(out);
  return true;
}

// One day of the exchange's own files, with the attributes of the
// folder's symbols.ini or, without one, the bundled data's: its futures
// sections read the day's futures file, its options sections the options
// file, and sections of other files are left out.
bool LoadOfficialDay(const std::string& folder, int32_t date, const OfficialFiles& files, DataSet& out,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string attrs = fs::exists(folder + "/symbols.ini", ec) ? folder : DefaultDataFolder();
  const std::string path = attrs + "/symbols.ini";
  std::vector<Section> all, sections;
  if (!ReadSections(path, all, error)) return false;
  for (Section& s : all) {
    const std::string& file = s.kind == "futures" ? files.futures : s.kind == "options" ? files.options : std::string();
    if (file.empty()) continue;
    s.file = file;
    s.entry.source = s.kind + " " + file + " " + s.key;
    sections.push_back(std::move(s));
  }
  out = DataSet{};
  out.folder = folder;
  out.date = date;
  // An info that is there but no folder is refused, not passed over.
  const std::string info = fs::exists(folder + "/info", ec) ? folder + "/info" : attrs + "/info";
  if (!LoadInfoDocuments(info, out.infoDocs, error)) return false;
  if (!LoadSections(folder, path, sections, true, out, error)) return false;
  for (const SymbolEntry& e : out.symbols)
    if (e.replay.tradingDate != date) {
      error = folder + ": " + e.Id() + " trades on " + std::to_string(e.replay.tradingDate) + " in the files of " +
              std::to_string(date);
      return false;
    }
  if (out.symbols.empty()) {
    error = folder + ": no symbol of " + path + " trades in the files of " + std::to_string(date);
    return false;
  }
  // Options of a day without its futures file follow no underlying.
  for (SymbolEntry& e : out.symbols)
    if (!e.relation.empty() && out.Find(e.relation) < 0) e.relation.clear();
  FinishDay(out);
  return true;
}

std::string DaysText(const std::vector<int32_t>& days) {
  std::string text;
  for (int32_t d : days) text += (text.empty() ? "" : ", ") + std::to_string(d);
  return text.empty() ? "none" : text;
}

}  // namespace

bool ListDays(const std::string& folder, std::vector<int32_t>& days, std::string& error) {
  days.clear();
  for (const auto& [date, files] : OfficialDays(folder)) days.push_back(date);
  std::error_code ec;
  if (std::filesystem::exists(folder + "/symbols.ini", ec)) {
    DataSet whole;
    if (!LoadWhole(folder, whole, error)) return false;
    for (const SymbolEntry& e : whole.symbols) days.push_back(e.replay.tradingDate);
  } else if (days.empty()) {
    error = folder + ": no symbols.ini and no daily files of the exchange";
    return false;
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return true;
}

bool LoadDataSet(const std::string& folder, DataSet& out, std::string& error) {
  return LoadDataSet(folder, 0, out, error);
}

bool LoadDataSet(const std::string& folder, int32_t date, DataSet& out, std::string& error) {
  std::error_code ec;
  const bool hasSymbols = std::filesystem::exists(folder + "/symbols.ini", ec);
  const std::map<int32_t, OfficialFiles> official = OfficialDays(folder);
  if (date == 0) {
    if (hasSymbols || official.empty()) return LoadWhole(folder, out, error);
    return LoadOfficialDay(folder, official.rbegin()->first, official.rbegin()->second, out, error);
  }
  if (auto it = official.find(date); it != official.end()) return LoadOfficialDay(folder, date, it->second, out, error);
  std::vector<int32_t> days;
  for (const auto& [day, files] : official) days.push_back(day);
  if (hasSymbols) {
    if (!LoadWhole(folder, out, error)) return false;
    std::vector<SymbolEntry> kept;
    for (SymbolEntry& e : out.symbols) {
      days.push_back(e.replay.tradingDate);
      if (e.replay.tradingDate == date) kept.push_back(std::move(e));
    }
    if (!kept.empty()) {
      out.symbols = std::move(kept);
      out.date = date;
      FinishDay(out);
      return true;
    }
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  error = folder + ": no trading day " + std::to_string(date) + " (days: " + DaysText(days) + ")";
  return false;
}

std::string DefaultDataFolder(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The library installed in <prefix>/<libdir> finds the data by the same
  // relative path the install gave it; the program in <prefix>/bin looks
  // beside itself.
  std::vector<fs::path> candidates;
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&DefaultDataFolder), &self) && self.dli_fname)
    candidates.push_back(fs::path(self.dli_fname).parent_path() / ZUSTOCK_DATA_FROM_LIBDIR);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
  candidates.push_back(exe.parent_path().parent_path() / "share/zustock/data");
  for (const fs::path& folder : candidates)
    if (fs::exists(folder / "symbols.ini", ec)) return folder.lexically_normal().string();
  return ZUSTOCK_SOURCE_DATA;
}

}  // namespace zustock::dataset
