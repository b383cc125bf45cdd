#include "Csv.h"

#include <cstdio>

namespace zustock::dataset {

bool CsvText::Split(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  cells_.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    cells_.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

bool CsvText::ReadHeader(std::string& error) {
  if (!Next(error)) {
    if (error.empty()) error = name_ + ": empty file";
    return false;
  }
  header_ = cells_;
  return true;
}

int CsvText::Column(std::string_view name) const {
  for (size_t i = 0; i < header_.size(); ++i)
    if (header_[i] == name) return int(i);
  return -1;
}

bool CsvText::Columns(std::initializer_list<std::string_view> names, std::vector<int>& out,
                      std::string& error) const {
  out.clear();
  for (std::string_view name : names) {
    const int c = Column(name);
    if (c < 0) {
      error = name_ + ": no column '" + std::string(name) + "'";
      return false;
    }
    out.push_back(c);
  }
  return true;
}

bool CsvText::Next(std::string& error) {
  error.clear();
  while (pos_ < text_.size()) {
    const size_t end = text_.find('\n', pos_);
    const std::string_view line = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++line_;
    if (line.empty() || line == "\r") continue;
    Split(line);
    if (!header_.empty() && cells_.size() < header_.size()) {
      error = Where("expected " + std::to_string(header_.size()) + " columns, found " + std::to_string(cells_.size()));
      return false;
    }
    return true;
  }
  return false;
}

std::string CsvText::Where(const std::string& what) const { return name_ + ":" + std::to_string(line_) + ": " + what; }

bool ParseUnsigned(std::string_view text, int64_t& out) {
  if (text.empty() || text.size() > 18) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool ParseMicros(std::string_view text, int64_t& out) {
  const size_t dot = text.find('.');
  int64_t whole = 0, fraction = 0;
  // The exchange writes premiums below 1 without the leading zero: ".5".
  const bool bareFraction = dot == 0 && text.size() > 1;
  if (!bareFraction && (!ParseUnsigned(text.substr(0, dot), whole) || whole >= 1000000000000)) return false;
  int digits = 0;
  if (dot != std::string_view::npos) {
    const std::string_view rest = text.substr(dot + 1);
    if (rest.empty() || rest.size() > 6 || !ParseUnsigned(rest, fraction)) return false;
    digits = int(rest.size());
  }
  for (int i = digits; i < 6; ++i) fraction *= 10;
  out = whole * 1000000 + fraction;
  return true;
}

bool MicrosToScaled(int64_t micros, int decimals, int32_t& out) {
  if (decimals < 0 || decimals > 6) return false;
  int64_t unit = 1;
  for (int i = decimals; i < 6; ++i) unit *= 10;
  if (micros % unit != 0) return false;
  const int64_t v = micros / unit;
  if (v > INT32_MAX || v < -int64_t(INT32_MAX)) return false;
  out = int32_t(v);
  return true;
}

bool HasAtMostDecimals(int64_t micros, int decimals) {
  if (decimals < 0 || decimals > 6) return false;
  int64_t unit = 1;
  for (int i = decimals; i < 6; ++i) unit *= 10;
  return micros % unit == 0;
}

std::string LargestScaledText(int decimals) {
  std::string digits = std::to_string(INT32_MAX);
  if (decimals <= 0 || size_t(decimals) >= digits.size()) return digits;
  // Put together by parts: an insert into the string makes GCC 12 at -O3
  // warn of a memcpy overlap that cannot happen (-Wrestrict).
  const size_t cut = digits.size() - size_t(decimals);
  std::string out = digits.substr(0, cut);
  out += '.';
  out.append(digits, cut, std::string::npos);
  return out;
}

int ParseHhmmss(std::string_view text) {
  int64_t v = 0;
  if (text.size() < 6 || !ParseUnsigned(text.substr(0, 6), v)) return -1;
  for (char c : text.substr(6))
    if (c < '0' || c > '9') return -1;
  const int h = int(v / 10000), m = int(v / 100 % 100), s = int(v % 100);
  if (h > 23 || m > 59 || s > 59) return -1;
  return h * 3600 + m * 60 + s;
}

int ParseClock(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
  const std::string digits = std::string(text.substr(0, 2)) + std::string(text.substr(3, 2)) + std::string(text.substr(6, 2));
  return ParseHhmmss(digits);
}

std::string FormatClock(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace zustock::dataset
