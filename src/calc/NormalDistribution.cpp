// The cumulative normal distribution behind every calculator, in two builds
// chosen by the processor: with fused multiply-add the exact product errors
// cost one instruction each, without it Dekker's splitting gives the same
// bits.
#pragma GCC optimize("fp-contract=off")

#include <cmath>

#include "calc/OptionMath.h"

namespace zustock::detail {
namespace {

// The rounding error of a*b, exact.
template <bool kFused>
[[gnu::always_inline]] inline double ProductError(double a, double b, double product) {
  if constexpr (kFused) {
    return __builtin_fma(a, b, -product);
  } else {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a, aHigh = ca - (ca - a), aLow = a - aHigh;
    const double cb = kSplit * b, bHigh = cb - (cb - b), bLow = b - bHigh;
    return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
  }
}

// Each power is its rounded double-double product, rounded once.
template <bool kFused>
[[gnu::always_inline]] inline double FromDensity(double x, double density) {
  const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
  const double square = t * t, squareError = ProductError<kFused>(t, t, square);
  const double cubeHigh = square * t;
  const double cube = cubeHigh + (ProductError<kFused>(square, t, cubeHigh) + squareError * t);
  const double fourthHigh = square * square;
  const double fourthError = ProductError<kFused>(square, square, fourthHigh) + 2 * square * squareError;
  const double fourth = fourthHigh + fourthError;
  const double fifthHigh = fourthHigh * t;
  const double fifth = fifthHigh + (ProductError<kFused>(fourthHigh, t, fifthHigh) + fourthError * t);
  const double tail = density * (0.31938153 * t - 0.356563782 * t * t + 1.781477937 * cube -
                                 1.821255978 * fourth + 1.330274429 * fifth);
  return x <= 0 ? tail : 1.0 - tail;
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

__attribute__((target("fma"))) double FusedFromDensity(double x, double density) {
  return FromDensity<true>(x, density);
}

double PortableFromDensity(double x, double density) { return FromDensity<false>(x, density); }

// Read before its initialisation (from another library's start-up code) it
// is false, which only takes the portable build.
const bool kHasFusedMultiplyAdd = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

}  // namespace

double NormalCdfFromDensity(double x, double density) {
  return kHasFusedMultiplyAdd ? FusedFromDensity(x, density) : PortableFromDensity(x, density);
}
#else
double NormalCdfFromDensity(double x, double density) {
#if defined(__FMA__) || defined(__aarch64__)
  return FromDensity<true>(x, density);
#else
  return FromDensity<false>(x, density);
#endif
}
#endif

}  // namespace zustock::detail
