#pragma once
// Texts of scaled integers: v stands for v / 10^dp. Texts are at most 127
// characters, decimal notation.
#include <cstddef>

class CString;

#include "wire/Decimal.h"
#include "zustock/Types.h"

namespace zustock::detail {

// v cut toward zero to dec decimals, then written with exactly dec
// decimals, the text of "%.*f"; with dec >= dp nothing is cut. A value
// that the cut makes 0 shows no sign. A dp outside 0..9 divides by 1
// (PowerOfTen), the cut still counting its digits. A negative dec gives
// printf's default six decimals of the value nudged 0.000001 away from
// zero. Returns the length written into buffer (NUL-terminated, at least
// 128 bytes).
size_t FormatScaledTruncated(long v, int dp, int dec, char* buffer);
void FormatScaledTruncated(long v, int dp, int dec, CString& text);
// The same without the cut: the dropped digits round half away from
// zero, and a value below zero keeps its sign when it rounds to 0
// ("-0.00").
size_t FormatScaledRounded(long v, int dp, int dec, char* buffer);
void FormatScaledRounded(long v, int dp, int dec, CString& text);

// The text of "%ld" of v; returns the length (buffer of at least 24 bytes).
size_t FormatWhole(long v, char* buffer);
void FormatWhole(long v, CString& text);
// "%.*f" of a computed double (dec >= 0): the exact binary value rounded
// to dec decimals, printf's own text.
void FormatDouble(double d, int dec, CString& text);

// With a '.' and more than two characters after it: drops a final "00",
// else a final "0". Applied once (12.3400 -> 12.34, 12.30 stays).
void StripTrailingZeros(CString& text);
// The same over a NUL-terminated buffer of length characters; returns the
// new length.
size_t StripTrailingZeros(char* text, size_t length);

// A computed amount cut toward zero into a long; NO_VALUE when it is not a
// number or lies beyond a long (converting it would be undefined).
inline long TruncatedOrNoValue(double v) {
  if (!(v > -9.2233720368547748e18 && v < 9.2233720368547748e18)) return NO_VALUE;
  return long(v);
}

}  // namespace zustock::detail
