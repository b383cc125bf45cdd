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

}  // namespace zustock::dataset
