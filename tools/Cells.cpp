/*
 * Turns fields of a stock key into text cells and lays them out as an aligned table. One table of
 * names drives the default columns, the parsing of a field list and the list of names shown in
 * messages, so a new entry reaches all three. ParseColumns yields the columns, RowCells reads one
 * cell per column from a key, and FormatTable pads the rows to a common width.
 */
#include "Cells.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sstream>

namespace zustock::tool {
namespace {

// An entry without an explicit kind counts as a number, which decides how its text is written in
// csv and json.
struct Named {
  const char* name;
  Field field;
  bool alignLeft;
  CellKind kind = CellKind::Number;
};

// Names a field list may use; the first twelve are the default board.
constexpr Named kNames[] = {
    {"id", FIELD_ID, true, CellKind::Text},
    {"name", FIELD_NAME, true, CellKind::Text},
    {"last", FIELD_LAST_PRICE, false},
    {"change", FIELD_CHANGE, false},
    {"change%", FIELD_CHANGE_RATIO, false},
    {"volume", FIELD_VOLUME, false},
    {"bid", FIELD_BEST_BID_PRICE, false},
    {"ask", FIELD_BEST_ASK_PRICE, false},
    {"open", FIELD_OPEN, false},
    {"high", FIELD_HIGH, false},
    {"low", FIELD_LOW, false},
    {"time", FIELD_TICK_TIME, false, CellKind::Time},
    {"ref", FIELD_REF_PRICE, false},
    {"tickvol", FIELD_TICK_VOLUME, false},
    {"bidvol", FIELD_BEST_BID_VOLUME, false},
    {"askvol", FIELD_BEST_ASK_VOLUME, false},
    {"date", FIELD_TRADE_TIME, false, CellKind::Date},
};
// Counts entries from the top of kNames, so inserting or moving one among the first twelve changes
// the default board.
constexpr int kDefaultCount = 12;

// The length is passed on explicitly, so the copy does not depend on a terminating NUL.
std::string Text(const CString& s) { return std::string(s.GetString(), size_t(s.GetLength())); }

}  // namespace

const std::vector<Column>& DefaultColumns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> out;
    for (int i = 0; i < kDefaultCount; ++i) out.push_back({kNames[i].name, kNames[i].field, kNames[i].alignLeft, kNames[i].kind});
    return out;
  }();
  return columns;
}

std::string FieldNames() {
  std::string out;
  for (const Named& n : kNames) {
    if (!out.empty()) out += ',';
    out += n.name;
  }
  return out;
}

// The old content of out is dropped first, and after a failure it holds the columns read before
// the bad entry. An empty entry inside the list, as in "id,,last", is an error, while a comma at
// the very end adds nothing.
bool ParseColumns(const std::string& list, std::vector<Column>& out, std::string& error) {
  out.clear();
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto named = std::find_if(std::begin(kNames), std::end(kNames), [&](const Named& n) { return item == n.name; });
    if (named != std::end(kNames)) {
      out.push_back({named->name, named->field, named->alignLeft, named->kind});
      continue;
    }
    char* end = nullptr;
    errno = 0;
    const long id = std::strtol(item.c_str(), &end, 10);
    // An id beyond int is no field; cut to int it would name another one.
    const bool inRange = errno == 0 && id >= INT_MIN && id <= INT_MAX;
    // The whole entry must be a number: "52x" leaves end at the x and fails. The range test stands
    // before the cast to int, which could otherwise change the id.
    if (item.empty() || *end != '\0' || !inRange || !IsCatalogueField(int(id))) {
      error = "unknown field '" + item + "' in --fields (names: " + FieldNames() + ", or a field id)";
      return false;
    }
    out.push_back({item, Field(id), false});
  }
  if (out.empty()) {
    error = "empty --fields list";
    return false;
  }
  return true;
}

// The one place that turns a quote field into text.
std::string CellText(const CStockKey& key, Field field) {
  CString text;
  key.GetFieldString(field, text, 0);
  return Text(text);
}

// The one place that turns a tick field into text. The text is not preset
// by the key: a field without a rule stays empty.
std::string TickCellText(const CStockKey& key, int tickId, int index, Field field) {
  CString text;
  key.GetTickFieldString(tickId, index, field, text, 0);
  return Text(text);
}

// Each row needs at least as many cells as there are columns, since cells are read by column index
// without a check.
std::string FormatTable(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> width(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) {
    width[c] = columns[c].title.size();
    for (const auto& row : rows) width[c] = std::max(width[c], row[c].size());
  }
  std::string out;
  auto line = [&](auto cell) {
    std::string text;
    for (size_t c = 0; c < columns.size(); ++c) {
      const std::string s = cell(c);
      // The width is the maximum over title and cells, so this subtraction cannot wrap: title
      // "last" over "100.5" has width 5 and gets one space.
      const std::string pad(width[c] - s.size(), ' ');
      text += c ? "  " : "";
      text += columns[c].alignLeft ? s + pad : pad + s;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  };
  line([&](size_t c) { return columns[c].title; });
  for (const auto& row : rows) line([&](size_t c) { return row[c]; });
  return out;
}

std::vector<std::string> RowCells(const CStockKey& key, const std::vector<Column>& columns) {
  std::vector<std::string> row;
  row.reserve(columns.size());
  for (const Column& c : columns) row.push_back(CellText(key, c.field));
  return row;
}

}  // namespace zustock::tool
