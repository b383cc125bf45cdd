#include "zustock/dataset/DataSet.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "Csv.h"
#include "Loaders.h"
#include "Official.h"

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

// Applies one "key = value" line; false names a bad value.
bool Apply(Section& s, const std::string& key, const std::string& value) {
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
  if (key == "spread_type") return v >= 0 && v < 65536 && (a.m_nSpreadType = int16_t(v), true);
  if (key == "lot_size") return v >= 0 && v <= INT32_MAX && (a.m_nLotSize = int32_t(v), true);
  if (key == "header_type") return v >= 1 && v <= 27 && (a.m_nHeaderType = int16_t(v), s.hasHeader = true);
  if (key == "header_size") return v >= 1 && v <= 8192 && (a.m_nHeaderSize = int16_t(v), true);
  if (key == "expiry_date") return v >= 19000101 && v <= 99991231 && (a.m_nDate183 = int32_t(v), true);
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
    if (!Apply(sections.back(), key, Trim(line.substr(eq + 1)))) {
      error = where + "bad value for " + key;
      return false;
    }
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

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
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

bool Finish(SymbolEntry& e, const Section& s, const std::string& where, std::string& error) {
  auto& r = e.replay;
  for (const vq::ReplayEvent& ev : r.events) r.tradingDate = std::max(r.tradingDate, ev.date);
  if (s.firstTrade) {
    for (const vq::ReplayEvent& ev : r.events)
      if (ev.trade) {
        r.refPrice = ev.price;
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

// Every "<type>-<name>.xml" of the folder (none when it is missing), in
// name order.
bool LoadInfoDocuments(const std::string& folder, std::vector<std::pair<int, std::string>>& docs, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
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
  for (const auto& want : wanted) {
    const std::string& file = want.first;
    const std::map<std::string, int>& series = want.second;
    std::string text;
    if (!ReadFileText(folder + "/" + file, text, error)) return false;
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
    if (!Finish(e, s, where, error)) return false;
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
      if (!Finish(e, s, where, error)) return false;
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
  for (const SymbolEntry& e : out.symbols)
    for (const vq::ReplayEvent& ev : e.replay.events) {
      int32_t& first = firstDates[e.replay.tradingDate];
      if (ev.date > 0 && (first == 0 || ev.date < first)) first = ev.date;
    }
  for (SymbolEntry& e : out.symbols) e.replay.firstSegmentDate = firstDates[e.replay.tradingDate];
  // A trading day that crosses midnight begins with that section.
  out.dayStart = 0;
  for (const SymbolEntry& e : out.symbols)
    for (int i = 0; i < 4; ++i) {
      const int32_t section = e.replay.attr.m_anTradeTime[i];  // packed: read by value
      if (section > 0 && section / 10000 > section % 10000) {
        out.dayStart = int(section / 1000000 * 3600 + section / 10000 % 100 * 60);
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
  const std::string info = fs::is_directory(folder + "/info", ec) ? folder + "/info" : attrs + "/info";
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
