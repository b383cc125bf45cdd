#include "Csv.h"

#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zustock::dataset {

void CsvText::Split(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  cells_.clear();
  const char* cell = line.data();
  const char* p = cell;
  const char* const end = line.data() + line.size();
#if defined(__SSE2__)
  // Sixteen characters at a time while they lie inside the text (the
  // line's end may be passed, the text's never); the commas past the line
  // are masked off.
  const char* const textEnd = text_.data() + text_.size();
  const __m128i comma = _mm_set1_epi8(',');
  for (; p < end && textEnd - p >= 16; p += 16) {
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), comma)));
    if (end - p < 16) mask &= (1u << unsigned(end - p)) - 1;
    for (; mask; mask &= mask - 1) {
      const char* at = p + __builtin_ctz(mask);
      cells_.emplace_back(cell, size_t(at - cell));
      cell = at + 1;
    }
  }
#endif
  for (; p < end; ++p)
    if (*p == ',') {
      cells_.emplace_back(cell, size_t(p - cell));
      cell = p + 1;
    }
  cells_.emplace_back(cell, size_t(end - cell));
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

bool ParseUnsigned(std::string_view text, int64_t& out) { return detail::Digits(text, out); }

bool ParseMicros(std::string_view text, int64_t& out) { return detail::Micros(text, out); }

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

int ParseHhmmss(std::string_view text) { return detail::Hhmmss(text); }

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
