#pragma once
// Scaled integers as the engine and the library both keep prices: v stands
// for v / 10^decimals. The library, the reference engine and the program
// scale and round prices through these.
#include <cstdint>

namespace zustock {

inline constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// 10^n for n = 0..9, 1 for any other n.
constexpr long PowerOfTen(int n) { return n >= 0 && n <= 9 ? long(kPowersOfTen[n]) : 1; }

// v moved half a unit away from zero: cut toward zero (by the caller's own
// conversion, with its own range check), it is v rounded half away from
// zero.
constexpr double HalfAwayFromZero(double v) { return v >= 0 ? v + 0.5 : v - 0.5; }

}  // namespace zustock
