// Scaled integers to text, digit by digit from the integer: v / 10^dp is
// an exact decimal, so its text needs no double. The divisions by powers
// of ten are constants of one small function per (decimal point, shown
// decimals) pair, which the compiler turns into multiplications.
#include "ScaledNumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "zustock/platform/CString.h"

namespace zustock::detail {
namespace {

constexpr size_t kTextCapacity = 128;  // 127 characters and the NUL
constexpr int kMaxScale = 9;
// 10^k as a long for the cut; 10^19 and above no longer fit.
constexpr int kMaxCutExponent = 18;

constexpr uint64_t Pow10(int n) {
  uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly `count` digits of value (zero-padded), ending at end.
template <int Count>
void WriteDigits(char* end, uint64_t value) {
  int count = Count;
  for (; count >= 2; count -= 2) {
    const uint64_t pair = value % 100;
    value /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * pair, 2);
  }
  if (count == 1) *--end = char('0' + value % 10);
}

// The magnitude of a text with Scale decimals in the value, Shown (<=
// Scale) of them written: the dropped digits cut, or rounded half away
// from zero. Returns the end of the text (not NUL-terminated).
template <int Scale, int Shown>
char* WriteMagnitude(uint64_t magnitude, bool round, char* out) {
  constexpr uint64_t kDropped = Pow10(Scale - Shown);
  uint64_t kept = magnitude / kDropped;
  if constexpr (kDropped > 1) {
    if (round && magnitude % kDropped >= kDropped / 2) ++kept;
  }
  constexpr uint64_t kShown = Pow10(Shown);
  out = std::to_chars(out, out + 24, kept / kShown).ptr;
  if constexpr (Shown > 0) {
    *out = '.';
    WriteDigits<Shown>(out + 1 + Shown, kept % kShown);
    out += 1 + Shown;
  }
  return out;
}

using MagnitudeWriter = char* (*)(uint64_t, bool, char*);

// [scale][shown]; a row holds its scale's writer from shown = scale on
// (more decimals than the value holds are zeros, written by the caller).
template <int Scale, size_t... Shown>
constexpr std::array<MagnitudeWriter, kMaxScale + 1> WritersOfScale(std::index_sequence<Shown...>) {
  return {&WriteMagnitude<Scale, (int(Shown) < Scale ? int(Shown) : Scale)>...};
}

template <size_t... Scale>
constexpr std::array<std::array<MagnitudeWriter, kMaxScale + 1>, kMaxScale + 1> BuildWriters(
    std::index_sequence<Scale...>) {
  return {WritersOfScale<int(Scale)>(std::make_index_sequence<kMaxScale + 1>())...};
}

constexpr auto kWriters = BuildWriters(std::make_index_sequence<kMaxScale + 1>());

// A negative count of decimals is printf's default precision (six), with
// the nudge that the double conversion has always added; no caller of the
// library passes one, the exported basis text may.
size_t FormatDefaultPrecision(long v, int dp, bool cut, int dec, char* buffer) {
  if (cut) {
    const int k = dp - dec;
    if (k > kMaxCutExponent) {
      v = 0;
    } else {
      v -= v % long(Pow10(k));
    }
  }
  double d = dp == 0 ? double(v) : double(v) / double(PowerOfTen(dp));
  d = d >= 0 ? d + 0.000001 : d - 0.000001;
  const int n = std::snprintf(buffer, kTextCapacity, "%f", d);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return size_t(n) < kTextCapacity ? size_t(n) : kTextCapacity - 1;
}

size_t FormatScaled(long v, int dp, int dec, bool cut, char* buffer) {
  if (dec < 0) return FormatDefaultPrecision(v, dp, cut, dec, buffer);
  // A decimal point outside 0..9 divides by 1 (PowerOfTen), but the cut
  // still counts its digits.
  int scale = dp;
  if (dp < 0 || dp > kMaxScale) {
    scale = 0;
    if (cut) {
      const int k = dp - dec;
      if (k > kMaxCutExponent) {
        v = 0;  // |v| < 2^63 is below the unit of the cut
      } else if (k > 0) {
        v -= v % long(Pow10(k));
      }
    }
  }
  const int shown = dec < scale ? dec : scale;
  const uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
  // The sign stands whenever the value is below zero after the cut, also
  // when its digits round to zero ("-0.00"), as "%.*f" shows it.
  bool negative = v < 0;
  if (negative && cut && shown < scale && magnitude < uint64_t(kPowersOfTen[scale - shown])) negative = false;
  char* out = buffer;
  if (negative) *out++ = '-';
  out = kWriters[size_t(scale)][size_t(shown)](magnitude, !cut, out);
  if (dec > scale) {
    if (scale == 0) *out++ = '.';
    // Extra decimals are zeros; a text beyond 127 characters is cut there.
    const size_t room = kTextCapacity - 1 - size_t(out - buffer);
    const size_t zeros = size_t(dec - scale) < room ? size_t(dec - scale) : room;
    std::memset(out, '0', zeros);
    out += zeros;
  }
  *out = '\0';
  return size_t(out - buffer);
}

}  // namespace

size_t FormatScaledTruncated(long v, int dp, int dec, char* buffer) {
  return FormatScaled(v, dp, dec, true, buffer);
}

size_t FormatScaledRounded(long v, int dp, int dec, char* buffer) {
  return FormatScaled(v, dp, dec, false, buffer);
}

void FormatScaledTruncated(long v, int dp, int dec, CString& text) {
  char buffer[kTextCapacity];
  const size_t length = FormatScaled(v, dp, dec, true, buffer);
  text.SetString(buffer, int(length));
}

void FormatScaledRounded(long v, int dp, int dec, CString& text) {
  char buffer[kTextCapacity];
  const size_t length = FormatScaled(v, dp, dec, false, buffer);
  text.SetString(buffer, int(length));
}

size_t FormatWhole(long v, char* buffer) {
  char* end = std::to_chars(buffer, buffer + 23, v).ptr;
  *end = '\0';
  return size_t(end - buffer);
}

void FormatWhole(long v, CString& text) {
  char buffer[24];
  text.SetString(buffer, int(FormatWhole(v, buffer)));
}

namespace {

// "%.*f" of d when d * 10^dec lies clearly off a half (and below 2^52):
// the product's error is below half a unit of its last place, so its
// nearest integer is the exact value's rounding, written digit by digit.
// 0 (nothing written) where that does not hold.
size_t FormatDoubleAwayFromHalf(double d, int dec, char* buffer) {
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (dec < 0 || dec >= int(std::size(kScale)) || !std::isfinite(d)) return 0;
  const double y = std::fabs(d) * kScale[dec];
  if (!(y < 4503599627370496.0)) return 0;  // 2^52: the fraction below is exact
  const double whole = std::floor(y);
  const double fraction = y - whole;
  if (std::fabs(fraction - 0.5) <= y * 0x1p-50 + 0x1p-60) return 0;
  uint64_t n = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
  char digits[24];
  int count = 0;
  do {
    digits[count++] = char('0' + n % 10);
    n /= 10;
  } while (n != 0 || count <= dec);
  size_t length = 0;
  if (std::signbit(d)) buffer[length++] = '-';
  for (int i = count - 1; i >= 0; --i) {
    buffer[length++] = digits[i];
    if (i == dec && dec > 0) buffer[length++] = '.';
  }
  return length;
}

}  // namespace

void FormatDouble(double d, int dec, CString& text) {
  char buffer[kTextCapacity];
  if (const size_t length = FormatDoubleAwayFromHalf(d, dec, buffer)) {
    text.SetString(buffer, int(length));
    return;
  }
  if (dec >= 0) {
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, dec);
    if (r.ec == std::errc()) {
      text.SetString(buffer, int(r.ptr - buffer));
      return;
    }
  }
  text.Format("%.*f", dec, d);  // beyond the buffer
}

size_t StripTrailingZeros(char* text, size_t length) {
  const char* dot = static_cast<const char*>(std::memchr(text, '.', length));
  if (dot == nullptr) return length;
  size_t after = length - size_t(dot - text) - 1;
  if (after <= 2) return length;
  if (text[length - 1] == '0' && text[length - 2] == '0') {
    length -= 2;
  } else if (text[length - 1] == '0') {
    length -= 1;
  }
  text[length] = '\0';
  return length;
}

void StripTrailingZeros(CString& text) {
  char buffer[kTextCapacity];
  if (text.GetLength() >= int(kTextCapacity)) return;  // longer than any formatted number
  std::memcpy(buffer, text.GetString(), size_t(text.GetLength()) + 1);
  size_t length = StripTrailingZeros(buffer, size_t(text.GetLength()));
  if (length != size_t(text.GetLength())) text.SetString(buffer, int(length));
}

}  // namespace zustock::detail
