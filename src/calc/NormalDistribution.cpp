// The normal distribution behind every calculator. The A-S polynomial takes
// t^3, t^4 and t^5 from the power function, to the bit, but mostly without
// calling it: an exact product (double-double) shows how far the power lies
// from the nearest double, and only near a midpoint, where the power
// function may round either way, is it asked. With fused multiply-add each
// product error is one instruction; without it Dekker's splitting gives the
// same bits.

#include <cmath>
#include <limits>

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

// t^n as the power function gives it, from its double-double value
// high + error. glibc's pow is within 0.54 of a unit in the last place, so
// for a true value less than 0.46 units from the nearest double it gives
// that double. The test adds the residual stretched by 1/0.9: it rounds
// back onto the double only when the residual is within 0.45 of the
// spacing on its side (also at a power of two, where the spacing changes).
// Nearer a midpoint the power function itself is asked, about one power
// in ten; so it is far down (t below about 2^-180, |x| beyond 2^180), where
// the product errors are no longer exact.
[[gnu::always_inline]] inline double AsPowerFunction(double high, double error, double t, int n) {
  const double rounded = high + error;
  const double residual = (high - rounded) + error;  // exact: |error| is below a unit of high
  if (rounded >= 0x1p-900 && rounded + residual * (1 / 0.9) == rounded) return rounded;
  return std::pow(t, n);
}

// P(t) of 26.2.17 for t = 1 / (1 + 0.2316419*|x|), in the quote source's
// order; t^2 is the plain product t*t there.
template <bool kFused>
[[gnu::always_inline]] inline double Polynomial(double absX) {
  const double t = 1.0 / (1.0 + 0.2316419 * absX);
  const double square = t * t, squareError = ProductError<kFused>(t, t, square);
  const double cubeHigh = square * t;
  const double cube = AsPowerFunction(cubeHigh, ProductError<kFused>(square, t, cubeHigh) + squareError * t, t, 3);
  const double fourthHigh = square * square;
  const double fourthError = ProductError<kFused>(square, square, fourthHigh) + 2 * square * squareError;
  const double fourth = AsPowerFunction(fourthHigh, fourthError, t, 4);
  const double fifthHigh = fourthHigh * t;
  const double fifth =
      AsPowerFunction(fifthHigh, ProductError<kFused>(fourthHigh, t, fifthHigh) + fourthError * t, t, 5);
  return 0.31938153 * t - 0.356563782 * t * t + 1.781477937 * cube - 1.821255978 * fourth + 1.330274429 * fifth;
}

struct Two {
  double first, second;
};

// Two polynomials in one body, so that the processor runs the two chains
// of dependent operations side by side.
template <bool kFused>
[[gnu::always_inline]] inline Two PolynomialPair(double absX1, double absX2) {
  return {Polynomial<kFused>(absX1), Polynomial<kFused>(absX2)};
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("fma"))) double FusedPolynomial(double absX) { return Polynomial<true>(absX); }
double PortablePolynomial(double absX) { return Polynomial<false>(absX); }
__attribute__((target("fma"))) Two FusedPolynomialPair(double a, double b) { return PolynomialPair<true>(a, b); }
Two PortablePolynomialPair(double a, double b) { return PolynomialPair<false>(a, b); }

// Read before its initialisation (from another library's start-up code) it
// is false, which only takes the portable build.
const bool kHasFusedMultiplyAdd = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

double TailPolynomial(double absX) {
  return kHasFusedMultiplyAdd ? FusedPolynomial(absX) : PortablePolynomial(absX);
}
Two TailPolynomialPair(double a, double b) {
  return kHasFusedMultiplyAdd ? FusedPolynomialPair(a, b) : PortablePolynomialPair(a, b);
}
#else
#if defined(__FMA__) || defined(__aarch64__)
constexpr bool kFusedBuild = true;
#else
constexpr bool kFusedBuild = false;
#endif
double TailPolynomial(double absX) { return Polynomial<kFusedBuild>(absX); }
Two TailPolynomialPair(double a, double b) { return PolynomialPair<kFusedBuild>(a, b); }
#endif

const double kSqrtTwoPi = std::sqrt(6.2831853);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// phi and N at +x and -x, both from |x|: phi(-x) is phi(x) to the bit, and
// the tail phi(x)*P(t) is N(x) for x <= 0 and 1 - N(x) above. A NaN key
// never matches; a NaN tail is not computed yet. Two entries hold d1 and
// d2 of one record; two exponentials hold e^(-rT) and e^(-cT).
struct RecentNormal {
  double absX, density, tail;
};
struct Recent {
  RecentNormal normal[2];
  unsigned nextNormal;
  double expArgument[2], expValue[2];
  unsigned nextExp;
};

// Initial-exec: a plain thread-pointer offset instead of a lookup call on
// every use (the few bytes come from the static TLS reserve when a host
// loads the library at run time).
__attribute__((tls_model("initial-exec"))) thread_local Recent tRecent = {
    {{kNaN, 0, kNaN}, {kNaN, 0, kNaN}}, 0, {kNaN, kNaN}, {0, 0}, 0};

double Density(double absX) { return std::exp(-absX * absX * 0.5) / kSqrtTwoPi; }

RecentNormal* Find(Recent& recent, double absX) {
  if (recent.normal[0].absX == absX) return &recent.normal[0];
  if (recent.normal[1].absX == absX) return &recent.normal[1];
  return nullptr;
}

RecentNormal& Lookup(Recent& recent, double absX) {
  if (RecentNormal* found = Find(recent, absX)) return *found;
  RecentNormal& slot = recent.normal[recent.nextNormal];
  recent.nextNormal ^= 1;
  slot = {absX, Density(absX), kNaN};
  return slot;
}

double Signed(const RecentNormal& r, double x) { return x <= 0 ? r.tail : 1.0 - r.tail; }

}  // namespace

double NormalDensity(double x) { return Lookup(tRecent, std::fabs(x)).density; }

double NormalCdf(double x) {
  if (x == NO_VALUE_DOUBLE) return NO_VALUE_DOUBLE;
  RecentNormal& r = Lookup(tRecent, std::fabs(x));
  if (std::isnan(r.tail)) r.tail = r.density * TailPolynomial(r.absX);
  return Signed(r, x);
}

void NormalCdfPair(double x1, double x2, double& n1, double& n2) {
  const double a1 = std::fabs(x1), a2 = std::fabs(x2);
  if (x1 == NO_VALUE_DOUBLE || x2 == NO_VALUE_DOUBLE || !(a1 != a2)) {
    n1 = NormalCdf(x1);
    n2 = NormalCdf(x2);
    return;
  }
  Recent& recent = tRecent;
  RecentNormal* r1 = Find(recent, a1);
  RecentNormal* r2 = Find(recent, a2);
  if (!r1 || !r2) {
    // New entries go to the slot the other point does not hold.
    if (!r1 && !r2) {
      r1 = &recent.normal[0];
      r2 = &recent.normal[1];
    } else if (!r1) {
      r1 = &recent.normal[r2 == &recent.normal[0] ? 1 : 0];
    } else {
      r2 = &recent.normal[r1 == &recent.normal[0] ? 1 : 0];
    }
    if (r1->absX != a1) *r1 = {a1, Density(a1), kNaN};
    if (r2->absX != a2) *r2 = {a2, Density(a2), kNaN};
  }
  if (std::isnan(r1->tail) && std::isnan(r2->tail)) {
    const Two tails = TailPolynomialPair(a1, a2);
    r1->tail = r1->density * tails.first;
    r2->tail = r2->density * tails.second;
  } else {
    if (std::isnan(r1->tail)) r1->tail = r1->density * TailPolynomial(a1);
    if (std::isnan(r2->tail)) r2->tail = r2->density * TailPolynomial(a2);
  }
  n1 = Signed(*r1, x1);
  n2 = Signed(*r2, x2);
}

double PortableNormalTailPolynomial(double absX) { return Polynomial<false>(absX); }

double RememberedExp(double x) {
  Recent& recent = tRecent;
  if (recent.expArgument[0] == x) return recent.expValue[0];
  if (recent.expArgument[1] == x) return recent.expValue[1];
  const unsigned slot = recent.nextExp;
  recent.nextExp ^= 1;
  recent.expArgument[slot] = x;
  return recent.expValue[slot] = std::exp(x);
}

}  // namespace zustock::detail
