#pragma once
// The program's tables for other programs: --format csv (one header line of
// snake_case names, then one line per row) and --format json (an array of
// objects, or one object per line for a stream). Numbers are numbers, dates
// and times ISO 8601 (2021-07-26, 15:00:00), no value an empty cell / null.
#include <string>
#include <vector>

#include "Cells.h"
#include "CommandTypes.h"

namespace zustock::tool {

enum class Format { Text, Csv, Json };

// --format text|csv|json (text when absent); false with the error.
bool ParseFormat(const Args& args, Format& out, std::string& error);

// A text as a JSON string: quoted, '"' and '\\' escaped, control
// characters as \u00XX.
std::string JsonString(const std::string& text);

// One value of a machine-readable row.
struct Value {
  enum Kind { Null, Number, Text } kind = Null;
  std::string text;  // a number's decimal digits as written, or the text
};

Value NullValue();
Value NumberValue(long v);
// A number given as decimal text ("17353", "-0.5").
Value NumberText(std::string digits);
Value TextValue(std::string text);
// YYYYMMDD as 2021-07-26; null for 0 or a value that is no date.
Value DateValue(long yyyymmdd);
// Seconds of day (0 .. 86399) as 15:00:00; null when negative.
Value TimeValue(long seconds);
// A display text of a number ("+14.0", "-4.17%", "1,234", "--"): the
// number, null for "--" or an empty text, the text itself when it is no
// number.
Value NumberOfDisplay(const std::string& display);
// A display date (2021/07/26, 20210726) as ISO; the text when it is no date.
Value DateOfDisplay(const std::string& display);

// The names of a table's columns and its rows, each a value per name.
struct Records {
  std::vector<std::string> names;
  std::vector<std::vector<Value>> rows;
};

// The table as CSV or as a JSON array (one object per row).
std::string FormatRecords(Format format, const Records& records);
// The header line of a CSV stream (empty for JSON).
std::string StreamHeader(Format format, const std::vector<std::string>& names);
// One row of a stream: a CSV line, or one JSON object on a line.
std::string StreamRow(Format format, const std::vector<std::string>& names, const std::vector<Value>& row);

// A display cell of a column as its value: a number, an ISO time or date,
// or the text.
Value CellValue(CellKind kind, const std::string& display);
// The columns by their snake_case names and the rows of display cells as values.
Records RecordsOf(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows);
// The table in the format: text (FormatTable), CSV or JSON.
std::string FormatCells(Format format, const std::vector<Column>& columns,
                        const std::vector<std::vector<std::string>>& rows);

// "change%" -> "change_pct", "#" -> "index", "Trade Date" -> "trade_date".
std::string SnakeName(const std::string& title);

}  // namespace zustock::tool
