#include "Csv.h"

#include <algorithm>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zustock::dataset {

namespace {
// Bytes of text scanned per block: its marks stay in the cache.
constexpr size_t kBlock = size_t(1) << 15;
}  // namespace

bool CsvText::Scan() {
  nextMark_ = marksFound_ = 0;
  if (scanned_ >= text_.size()) return false;
  base_ = scanned_;
  const size_t size = std::min(kBlock, text_.size() - base_);
  if (marks_.size() < size) marks_.resize(size);
  const char* const base = text_.data() + base_;
  const char* p = base;
  const char* const end = base + size;
  uint32_t* out = marks_.data();
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(','), newline = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, newline))));
    for (; mask; mask &= mask - 1) *out++ = uint32_t(p - base) + uint32_t(__builtin_ctz(mask));
  }
#endif
  for (; p < end; ++p)
    if (*p == ',' || *p == '\n') *out++ = uint32_t(p - base);
  marksFound_ = size_t(out - marks_.data());
  scanned_ = base_ + size;
  return true;
}

bool CsvText::ReadHeader(std::string& error) {
  if (!Next(error)) {
    if (error.empty()) error = name_ + ": empty file";
    return false;
  }
  header_.assign(cells_.begin(), cells_.begin() + std::ptrdiff_t(cellCount_));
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
  const char* const text = text_.data();
  const size_t size = text_.size();
  while (pos_ < size) {
    ++line_;
    // The walk keeps its state in locals: stores into cells_ could
    // otherwise alias this object's members and force their reloads.
    if (cells_.size() < header_.size() + 1) cells_.resize(header_.size() + 1);
    std::string_view* cell = cells_.data();
    std::string_view* cellsEnd = cell + cells_.size();
    size_t start = pos_, end = size;
    size_t next = nextMark_, found = marksFound_, base = base_;
    const uint32_t* marks = marks_.data();
    for (;;) {
      if (next == found) {
        nextMark_ = next;
        if (!Scan()) break;  // the last line has no line end
        next = nextMark_, found = marksFound_, base = base_, marks = marks_.data();
        continue;
      }
      const size_t at = base + marks[next++];
      if (text[at] == '\n') {
        end = at;
        break;
      }
      if (cell == cellsEnd) {
        const size_t n = cells_.size();
        cells_.resize(n * 2);
        cell = cells_.data() + n;
        cellsEnd = cells_.data() + cells_.size();
      }
      *cell++ = std::string_view(text + start, at - start);
      start = at + 1;
    }
    nextMark_ = next;
    pos_ = end < size ? end + 1 : end;
    const size_t last = end > start && text[end - 1] == '\r' ? end - 1 : end;
    if (cell == cells_.data() && last == start) continue;  // a blank line
    if (cell == cellsEnd) {
      const size_t n = cells_.size();
      cells_.resize(n * 2);
      cell = cells_.data() + n;
    }
    *cell++ = std::string_view(text + start, last - start);
    cellCount_ = size_t(cell - cells_.data());
    if (!header_.empty() && cellCount_ < header_.size()) {
      error = Where("expected " + std::to_string(header_.size()) + " columns, found " + std::to_string(cellCount_));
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
