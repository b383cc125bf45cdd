#pragma once
// Texts of scaled integers: v stands for v / 10^dp. Texts are at most 127
// characters, decimal notation.
#include <cstddef>

class CString;

#include "zustock/Types.h"

namespace zustock::detail {

// 10^n for n = 0..9, 1 for any other n.
long PowerOfTen(int n);

// v cut toward zero to dec decimals, then printed with exactly dec
// decimals ("%.*f"); with dec >= dp nothing is cut. Returns the length
// written into buffer (NUL-terminated, at least 128 bytes).
size_t FormatScaledTruncated(long v, int dp, int dec, char* buffer);
void FormatScaledTruncated(long v, int dp, int dec, CString& text);
// The same without the cut: the conversion rounds to dec decimals.
void FormatScaledRounded(long v, int dp, int dec, CString& text);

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
