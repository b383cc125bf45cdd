#pragma once
// Reading the exchange files: comma-separated lines (the number forms the
// files use are in zustock/dataset/Text.h, whole-file reads in DataFile.h).
// Every failure is one line naming the file, the line and the problem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DataFile.h"
#include "zustock/dataset/Text.h"

namespace zustock::dataset {

// The number forms of Text.h, inline for the loaders' per-line work (the
// exported functions are these).
namespace detail {

// Decimal digits only, at most 18 of them.
inline bool Digits(std::string_view text, int64_t& out) {
  if (text.empty() || text.size() > 18) return false;
  uint64_t v = 0;
  for (char c : text) {
    const unsigned d = unsigned(static_cast<unsigned char>(c)) - unsigned('0');
    if (d > 9) return false;
    v = v * 10 + d;
  }
  out = int64_t(v);
  return true;
}

// A decimal number ("17411", "7.35", ".5") in millionths, below 10^18.
inline bool Micros(std::string_view text, int64_t& out) {
  const size_t dot = text.find('.');
  int64_t whole = 0, fraction = 0;
  // The exchange writes premiums below 1 without the leading zero: ".5".
  const bool bareFraction = dot == 0 && text.size() > 1;
  if (!bareFraction && (!Digits(text.substr(0, dot), whole) || whole >= 1000000000000)) return false;
  if (dot == std::string_view::npos) {
    out = whole * 1000000;
    return true;
  }
  const std::string_view rest = text.substr(dot + 1);
  if (rest.empty() || rest.size() > 6 || !Digits(rest, fraction)) return false;
  constexpr int64_t kScale[] = {1000000, 100000, 10000, 1000, 100, 10, 1};
  out = whole * 1000000 + fraction * kScale[rest.size()];
  return true;
}

// HHMMSS (6 digits, or the first 6 of a longer run of digits) to seconds
// after midnight; -1 when it is no valid time.
inline int Hhmmss(std::string_view text) {
  int64_t v = 0;
  if (text.size() < 6 || !Digits(text.substr(0, 6), v)) return -1;
  for (char c : text.substr(6))
    if (c < '0' || c > '9') return -1;
  const int h = int(v / 10000), m = int(v / 100 % 100), s = int(v % 100);
  if (h > 23 || m > 59 || s > 59) return -1;
  return h * 3600 + m * 60 + s;
}

}  // namespace detail

// Walks a CSV text line by line. The first line names the columns. A
// line is first compared with the line before (up to 64 bytes): the commas
// of the shared bytes are the line before's, moved. The rest is read 32
// bytes at a time, its commas and line end found in each block at once; a
// line's cells are the spans between them.
class CsvText {
 public:
  // Holds a view of `text`, which must outlive the reader: a temporary
  // string is refused.
  CsvText(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}
  CsvText(std::string&& text, std::string name) = delete;

  // Reads the header line; false when the file is empty.
  bool ReadHeader(std::string& error);
  // Column index of a header name, or -1.
  int Column(std::string_view name) const;
  // Columns by name; false (with the error) when one is missing.
  bool Columns(std::initializer_list<std::string_view> names, std::vector<int>& out, std::string& error) const;
  // Next data line split into cells (a line's final '\r' is not part of
  // its last cell); false at the end of the text. Blank lines are
  // skipped; a line with fewer cells than the header is an error.
  bool Next(std::string& error);
  // Column < the header's count of columns (or, on the header line, its count).
  std::string_view Cell(int column) const {
    const size_t from = ends_[size_t(column)] + 1;  // past the comma before (ends_[0] + 1 is the line's start)
    return std::string_view(text_.data() + from, ends_[size_t(column) + 1] - from);
  }
  // True when the data line Next gave before this one began with the same
  // bytes up to and including the comma or line end after this line's
  // cell `column` (column < the header's count): that cell is then the
  // one before, text and place. False on the first data line, and where
  // the lines differ sooner or further than 64 bytes from their starts (the
  // cells may still be equal then).
  bool SameAsBefore(int column) const {
    const size_t c = size_t(column);
    const size_t delimiter = c + 1 < cellCount_ ? ends_[c + 1] - start_ : lineEnd_;
    return delimiter < same_;
  }
  // True when the data line Next gave before this one was this very line,
  // line end included (so at most 63 bytes long): every cell is the one
  // before.
  bool RepeatsBefore() const { return lineEnd_ != kNone && lineEnd_ < same_; }
  int Line() const { return line_; }
  // "<name>:<line>: <what>".
  std::string Where(const std::string& what) const;

 private:
  static constexpr size_t kNone = ~size_t(0);

  // The cold parts of Next, out of its way: the error of a line of too few
  // cells, and more room for the places of the commas (at least 64).
  [[gnu::cold, gnu::noinline]] bool ShortLine(std::string& error) const;
  [[gnu::cold, gnu::noinline]] size_t* GrowEnds();

  std::string_view text_;
  std::string name_;
  size_t pos_ = 0;   // start of the next line
  int line_ = 0;
  std::vector<std::string_view> header_;
  // Cell i of the line spans (ends_[i], ends_[i + 1]): ends_[0] is the
  // line's start - 1 (modulo 2^64), then the place of each comma and the
  // end of the last cell (before a final '\r'). cellCount_ + 1 are used.
  std::vector<size_t> ends_;
  size_t cellCount_ = 0;
  size_t start_ = 0;            // the line's start
  size_t lineEnd_ = kNone;      // its '\n' from its start; kNone when the text ends the line
  size_t previous_ = kNone;     // the data line's before it
  size_t same_ = 0;             // leading bytes of the two that are equal (at most 64)
};

}  // namespace zustock::dataset
