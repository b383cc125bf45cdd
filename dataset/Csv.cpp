#include "Csv.h"

#include <algorithm>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zustock::dataset {

namespace {

// The commas and line ends of the `n` bytes at `p` (n <= 32), bit i for byte i.
[[gnu::always_inline]] inline void Separators(const char* p, size_t n, uint32_t& commas, uint32_t& newlines) {
#if defined(__SSE2__)
  if (n == 32) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i comma = _mm_set1_epi8(','), newline = _mm_set1_epi8('\n');
    commas = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, comma))) |
             uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, comma))) << 16;
    newlines = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, newline))) |
               uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, newline))) << 16;
    return;
  }
#endif
  commas = newlines = 0;
  for (size_t i = 0; i < n; ++i) {
    commas |= uint32_t(p[i] == ',') << i;
    newlines |= uint32_t(p[i] == '\n') << i;
  }
}

// Leading bytes that `a` and `b` share, counted up to 64 and within `n` bytes of both.
[[gnu::always_inline]] inline size_t SharedBytes(const char* a, const char* b, size_t n) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k < 64 && n - k >= 16; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
    const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
    if (differ) return k + unsigned(__builtin_ctz(differ));
  }
#endif
  for (; k < 64 && k < n; ++k)
    if (a[k] != b[k]) break;
  return k;
}

}  // namespace

bool CsvText::ReadHeader(std::string& error) {
  if (!Next(error)) {
    if (error.empty()) error = name_ + ": empty file";
    return false;
  }
  header_.clear();
  for (size_t i = 0; i < cellCount_; ++i) header_.push_back(Cell(int(i)));
  previous_ = kNone;  // the header is no data line to be like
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
    const size_t start = pos_;
    const size_t shared = previous_ == kNone ? 0 : SharedBytes(text + previous_, text + start, size - start);
    // The line before again, line end included: its cells, moved (a line
    // of too few cells is read again below, to be refused again).
    if (lineEnd_ != kNone && lineEnd_ < shared && previous_ != kNone && cellCount_ >= header_.size()) {
      const size_t shift = start - previous_;
      ends_[0] = start - 1;  // a blank line between them wrote its own start there
      for (size_t i = 1; i <= cellCount_; ++i) ends_[i] += shift;
      pos_ = start + lineEnd_ + 1;
      start_ = previous_ = start;
      same_ = shared;
      return true;
    }
    size_t end = size;  // the line's '\n', or the text's end
    // Room for the cells of every block read so far and the next one's 32
    // commas: the walk then stores without checks, and keeps its state in
    // locals (stores into ends_ could otherwise alias this object's members).
    size_t used = 1;
    size_t* out = ends_.size() < 64 ? GrowEnds() : ends_.data();
    size_t at = start;
    if (previous_ != kNone) {
      // The commas of the line before within the shared bytes are this
      // line's, moved (no line end lies before them); the walk goes on
      // after the last of them. Its commas are ends_[1, cellCount_).
      const size_t shift = start - previous_;
      while (used < cellCount_ && out[used] - previous_ < shared) out[used++] += shift;
      if (used > 1) at = out[used - 1] + 1;
    }
    out[0] = start - 1;
    for (; at < size;) {
      if (ends_.size() < used + 33) out = GrowEnds();
      const size_t n = std::min<size_t>(32, size - at);
      uint32_t commas, newlines;
      Separators(text + at, n, commas, newlines);
      // Commas after the line end belong to the lines after it.
      if (newlines) commas &= (uint32_t(1) << __builtin_ctz(newlines)) - 1;
      for (; commas; commas &= commas - 1) out[used++] = at + unsigned(__builtin_ctz(commas));
      if (newlines) {
        end = at + unsigned(__builtin_ctz(newlines));
        break;
      }
      at += n;
    }
    pos_ = end < size ? end + 1 : end;
    const size_t from = out[used - 1] + 1;  // the last cell's start
    const size_t last = end > from && text[end - 1] == '\r' ? end - 1 : end;
    if (used == 1 && last == from) continue;  // a blank line
    out[used] = last;
    cellCount_ = used;
    start_ = start;
    lineEnd_ = end < size ? end - start : kNone;
    same_ = shared;
    previous_ = start;
    if (!header_.empty() && cellCount_ < header_.size()) return ShortLine(error);
    return true;
  }
  return false;
}

size_t* CsvText::GrowEnds() {
  ends_.resize(std::max<size_t>(64, ends_.size() * 2));
  return ends_.data();
}

bool CsvText::ShortLine(std::string& error) const {
  error = Where("expected " + std::to_string(header_.size()) + " columns, found " + std::to_string(cellCount_));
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
