/*
 * Turns display cells and typed values into CSV or JSON text. Cells go from FormatCells through
 * RecordsOf, where CellValue reads each by its column's kind into a null, number or text Value.
 * FormatRecords then writes a whole table, while StreamHeader and StreamRow write one line at a
 * time through the same line and object writers. A Number's text goes out without quotes, so the
 * functions that make one from text check it with IsNumberText first.
 */
#include "Format.h"

#include <cctype>
#include <cstdio>

namespace zustock::tool {
namespace {

bool IsNumberText(const std::string& s) {
  // -?digits[.digits]
  size_t i = s[0] == '-' ? 1 : 0, digits = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t decimals = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++decimals;
    if (decimals == 0) return false;
  }
  // Needing a digit before the point refuses "-" and ".5"; needing the end of the text refuses
  // "12a" and "1.2.3".
  return digits > 0 && i == s.size();
}

std::string CsvCell(const Value& v) {
  if (v.kind == Value::Null) return "";
  if (v.kind == Value::Number) return v.text;
  // An empty text is quoted so that it differs from a null, which is a bare empty cell. Blanks at
  // either end are quoted to keep them visible as part of the value.
  const bool quote = v.text.find_first_of(",\"\n\r") != std::string::npos || v.text.empty() ||
                     v.text.front() == ' ' || v.text.back() == ' ';
  if (!quote) return v.text;
  std::string out = "\"";
  // A quote inside a quoted cell is doubled: a"b becomes "a""b".
  for (char c : v.text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}


std::string JsonValue(const Value& v) {
  if (v.kind == Value::Null) return "null";
  if (v.kind == Value::Number) return v.text;
  return JsonString(v.text);
}

// Names go out unquoted, so they must hold no comma, quote or line break.
std::string CsvLine(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ',';
    out += names[i];
  }
  return out + "\n";
}

std::string CsvLine(const std::vector<Value>& row) {
  std::string out;
  for (size_t i = 0; i < row.size(); ++i) {
    if (i) out += ',';
    out += CsvCell(row[i]);
  }
  return out + "\n";
}

// The names set the number of members, so the row needs at least one value per name.
std::string JsonObject(const std::vector<std::string>& names, const std::vector<Value>& row) {
  std::string out = "{";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ',';
    out += JsonString(names[i]);
    out += ':';
    out += JsonValue(row[i]);
  }
  return out + "}";
}

}  // namespace

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Unsigned, because a signed char would make UTF-8 bytes negative and send them to the control
  // character branch below.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char e[8];
      std::snprintf(e, sizeof e, "\\u%04x", c);
      out += e;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

bool ParseFormat(const Args& args, Format& out, std::string& error) {
  auto it = args.options.find("--format");
  // Text stands both when the option is absent and when its value is refused.
  out = Format::Text;
  if (it == args.options.end() || it->second == "text") return true;
  if (it->second == "csv") {
    out = Format::Csv;
    return true;
  }
  if (it->second == "json") {
    out = Format::Json;
    return true;
  }
  error = "bad format '" + it->second + "' for --format (text, csv or json)";
  return false;
}

Value NullValue() { return {}; }
Value NumberValue(long v) { return {Value::Number, std::to_string(v)}; }
// A text that is not plain decimal becomes null, so it can't reach the output as a broken number.
Value NumberText(std::string digits) {
  if (digits.empty() || !IsNumberText(digits)) return {};
  return {Value::Number, std::move(digits)};
}
Value TextValue(std::string text) { return {Value::Text, std::move(text)}; }

Value DateValue(long d) {
  // 20210726 splits into 2021, 7 and 26. The year range keeps the result at four digits.
  const long y = d / 10000, m = d / 100 % 100, day = d % 100;
  if (d <= 0 || y < 1000 || y > 9999 || m < 1 || m > 12 || day < 1 || day > 31) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, day);
  return {Value::Text, text};
}

Value TimeValue(long s) {
  if (s < 0) return {};
  char text[16];
  // Hours wrap at 24, so a time counted past midnight shows its clock time: 90000 gives 01:00:00.
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600 % 24, s / 60 % 60, s % 60);
  return {Value::Text, text};
}

// Commas, blanks, one trailing % and one leading + are dropped before the check: "+1,234.5%" gives
// 1234.5. The percent is not scaled. If the check fails, the untouched display text is returned.
Value NumberOfDisplay(const std::string& display) {
  std::string s;
  for (char c : display)
    if (c != ',' && c != ' ') s += c;
  if (s.empty() || s == "--") return {};
  if (s.back() == '%') s.pop_back();
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (!s.empty() && IsNumberText(s)) return {Value::Number, s};
  return {Value::Text, display};
}

Value DateOfDisplay(const std::string& display) {
  std::string digits;
  for (char c : display)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != '/' && c != '-') return display.empty() || display == "--" ? Value{} : TextValue(display);
  // Exactly eight digits are needed, which also keeps stol within range. "2021/07/26" gives
  // 20210726 and then 2021-07-26, while "20211326" has month 13 and stays text.
  if (digits.size() != 8) return display.empty() || display == "--" ? Value{} : TextValue(display);
  const Value v = DateValue(std::stol(digits));
  return v.kind == Value::Null ? TextValue(display) : v;
}

// Anything but Csv is written as JSON, so callers handle Text beforehand, as FormatCells does.
std::string FormatRecords(Format format, const Records& records) {
  if (format == Format::Csv) {
    std::string out = CsvLine(records.names);
    for (const auto& row : records.rows) out += CsvLine(row);
    return out;
  }
  std::string out = "[";
  for (size_t i = 0; i < records.rows.size(); ++i) {
    out += i ? ",\n " : "\n ";
    out += JsonObject(records.names, records.rows[i]);
  }
  // With no rows the result is "[]" on one line, still a valid array.
  return out + (records.rows.empty() ? "]\n" : "\n]\n");
}

std::string StreamHeader(Format format, const std::vector<std::string>& names) {
  return format == Format::Csv ? CsvLine(names) : std::string();
}

std::string StreamRow(Format format, const std::vector<std::string>& names, const std::vector<Value>& row) {
  // Stream rows have no enclosing array or commas between them, so a reader can parse each line as
  // it arrives.
  return format == Format::Csv ? CsvLine(row) : JsonObject(names, row) + "\n";
}

Value CellValue(CellKind kind, const std::string& display) {
  if (display.empty() || display == "--") return {};
  switch (kind) {
    case CellKind::Number: return NumberOfDisplay(display);
    case CellKind::Date: return DateOfDisplay(display);
    // Times pass through as displayed; only numbers and dates are rewritten.
    case CellKind::Time: return TextValue(display);
    case CellKind::Text: break;
  }
  return TextValue(display);
}

Records RecordsOf(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
  Records r;
  for (const Column& c : columns) r.names.push_back(SnakeName(c.title));
  for (const auto& row : rows) {
    std::vector<Value> values;
    // Cells are matched to columns by position without a check, so a row needs a cell for each
    // column.
    for (size_t c = 0; c < columns.size(); ++c) values.push_back(CellValue(columns[c].kind, row[c]));
    r.rows.push_back(std::move(values));
  }
  return r;
}

std::string FormatCells(Format format, const std::vector<Column>& columns,
                        const std::vector<std::vector<std::string>>& rows) {
  if (format == Format::Text) return FormatTable(columns, rows);
  return FormatRecords(format, RecordsOf(columns, rows));
}

std::string SnakeName(const std::string& title) {
  if (title == "#") return "index";
  std::string out;
  for (char c : title) {
    if (c == '%') {
      // The underscore is added only where none stands yet: "Chg %" gives chg_pct, not chg__pct.
      out += out.empty() || out.back() == '_' ? "pct" : "_pct";
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      out += char(std::tolower(static_cast<unsigned char>(c)));
    } else if (!out.empty() && out.back() != '_') {
      // A run of other characters gives one underscore, and none at the start; a trailing one is
      // removed below.
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  // Keeps a name from starting with a digit: "52w High" becomes field_52w_high.
  if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) out = "field_" + out;
  return out;
}

}  // namespace zustock::tool
