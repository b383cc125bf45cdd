// Scaled integers to text. The text is exactly printf's "%.*f" of the
// nudged double; std::to_chars gives that same text without the format
// parser, which matters on the price-display path.
#include "ScaledNumber.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "zustock/platform/CString.h"

namespace zustock::detail {
namespace {

constexpr size_t kTextCapacity = 128;  // 127 characters and the NUL
constexpr long kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// 10^k as a long for the cut; 10^19 and above no longer fit.
constexpr int kMaxCutExponent = 18;

size_t PrintFixed(double d, int dec, char* buffer) {
  if (dec >= 0) {
    std::to_chars_result r = std::to_chars(buffer, buffer + kTextCapacity - 1, d, std::chars_format::fixed, dec);
    if (r.ec == std::errc()) {
      *r.ptr = '\0';
      return size_t(r.ptr - buffer);
    }
  }
  // A negative precision (printf's default of 6) or a text longer than the
  // buffer: printf itself, cut at 127 characters.
  int n = std::snprintf(buffer, kTextCapacity, "%.*f", dec, d);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return size_t(n) < kTextCapacity ? size_t(n) : kTextCapacity - 1;
}

// The nudge lifts values that binary doubles hold just below a rounding
// midpoint (1.005 is 1.00499...). 0.000001 would itself show from the
// sixth decimal on (1.200000 as 1.200001), so longer texts get a nudge of
// a hundredth of their last digit.
double NudgeFor(int dec) {
  constexpr int kLongestPlainNudge = 5;
  if (dec <= kLongestPlainNudge) return 0.000001;
  double nudge = 0.01;
  for (int i = 0; i < dec && nudge > 1e-300; ++i) nudge /= 10.0;
  return nudge;
}

size_t FormatScaled(long v, int dp, int dec, bool cut, char* buffer) {
  if (cut) {
    // trunc(10^(dp - dec) + 0.0001): 0 (no cut) below 10^0, exact powers above.
    int k = dp - dec;
    if (k > kMaxCutExponent) {
      v = 0;  // |v| < 2^31 is below the unit of the cut
    } else if (k > 0) {
      long n = 1;
      for (int i = 0; i < k; ++i) n *= 10;
      v -= v % n;
    }
  }
  double d = dp == 0 ? double(v) : double(v) / double(PowerOfTen(dp));
  double nudge = NudgeFor(dec);
  d = d >= 0 ? d + nudge : d - nudge;
  return PrintFixed(d, dec, buffer);
}

}  // namespace

long PowerOfTen(int n) { return n >= 0 && n <= 9 ? kPowersOfTen[n] : 1; }

size_t FormatScaledTruncated(long v, int dp, int dec, char* buffer) {
  return FormatScaled(v, dp, dec, true, buffer);
}

void FormatScaledTruncated(long v, int dp, int dec, CString& text) {
  char buffer[kTextCapacity];
  FormatScaled(v, dp, dec, true, buffer);
  text = buffer;
}

void FormatScaledRounded(long v, int dp, int dec, CString& text) {
  char buffer[kTextCapacity];
  FormatScaled(v, dp, dec, false, buffer);
  text = buffer;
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
  if (length != size_t(text.GetLength())) text = buffer;
}

}  // namespace zustock::detail
