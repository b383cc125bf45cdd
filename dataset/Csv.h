#pragma once
// Reading the exchange files: comma-separated lines and the number forms
// the files use (whole-file reads are in DataFile.h). Every failure is one
// line naming the file, the line and the problem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DataFile.h"

namespace zustock::tool {

// Walks a CSV text line by line. The first line names the columns.
class CsvText {
 public:
  CsvText(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

  // Reads the header line; false when the file is empty.
  bool ReadHeader(std::string& error);
  // Column index of a header name, or -1.
  int Column(std::string_view name) const;
  // Columns by name; false (with the error) when one is missing.
  bool Columns(std::initializer_list<std::string_view> names, std::vector<int>& out, std::string& error) const;
  // Next data line split into cells; false at the end of the text. Blank
  // lines are skipped; a line with fewer cells than the header is an error.
  bool Next(std::string& error);
  std::string_view Cell(int column) const { return cells_[size_t(column)]; }
  int Line() const { return line_; }
  // "<name>:<line>: <what>".
  std::string Where(const std::string& what) const;

 private:
  bool Split(std::string_view line);

  std::string_view text_;
  std::string name_;
  size_t pos_ = 0;
  int line_ = 0;
  std::vector<std::string_view> header_;
  std::vector<std::string_view> cells_;
};

// Decimal digits only, at most 18 of them.
bool ParseUnsigned(std::string_view text, int64_t& out);
// A decimal number ("17411", "7.35") in millionths. False for anything
// else, more than six decimals or a value beyond 10^12.
bool ParseMicros(std::string_view text, int64_t& out);
// Millionths to a price scaled by 10^decimals; false when the value has
// more decimals than that or does not fit 32 bits.
bool MicrosToScaled(int64_t micros, int decimals, int32_t& out);
// True when millionths have no more than `decimals` (0..6) decimals, so
// that MicrosToScaled can fail only for the size.
bool HasAtMostDecimals(int64_t micros, int decimals);
// The largest price MicrosToScaled takes at `decimals`, as text: 2147483647
// scaled down ("21474836.47" at 2).
std::string LargestScaledText(int decimals);
// HHMMSS (6 digits, or the first 6 of a longer time) to seconds after
// midnight; -1 when it is no valid time.
int ParseHhmmss(std::string_view text);
// "HH:MM:SS" to seconds after midnight; -1 when invalid.
int ParseClock(std::string_view text);
// Seconds after midnight to "HH:MM:SS".
std::string FormatClock(int seconds);

}  // namespace zustock::tool
