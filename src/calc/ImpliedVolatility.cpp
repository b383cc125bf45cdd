// The implied-volatility search of both engines: a Newton search kept
// inside a bracket, on the out-of-the-money side of the strike.
#include <cmath>

#include "calc/OptionMath.h"

namespace zustock::detail {

namespace {

constexpr double kInvSqrt2 = 0.70710678118654752440;
constexpr double kInvSqrt2Pi = 0.39894228040143267794;

// Price of the out-of-the-money option (a call when Sd <= Kd, else a put)
// and its vega, both with the exact normal distribution. In terms of the
// log-moneyness x = ln(Sd/Kd) and s = sigma*sqrt(T), the call is
// Sd*N(x/s + s/2) - Kd*N(x/s - s/2); erfc keeps the tails' relative
// accuracy where N(d) is tiny.
struct OtmPrice {
  double Sd, Kd, x, sqrtT;
  bool otmCall;

  double Value(double sigma, double& vega) const {
    const double s = sigma * sqrtT;
    const double d1 = x / s + 0.5 * s, d2 = d1 - s;
    vega = Sd * kInvSqrt2Pi * std::exp(-0.5 * d1 * d1) * sqrtT;
    if (otmCall) return 0.5 * (Sd * std::erfc(-d1 * kInvSqrt2) - Kd * std::erfc(-d2 * kInvSqrt2));
    return 0.5 * (Kd * std::erfc(d2 * kInvSqrt2) - Sd * std::erfc(d1 * kInvSqrt2));
  }
};

}  // namespace

double ImpliedVolatility(double price, double Sd, double Kd, double T, bool call, IVReason& reason) {
  reason = IVReason::NoInputs;
  if (!std::isfinite(Sd) || !std::isfinite(Kd) || !(Sd > 0) || !(Kd > 0) || !std::isfinite(T)) return NO_VALUE_DOUBLE;
  reason = IVReason::NoPrice;
  if (!IsValid(price) || !std::isfinite(price) || !(price > 0)) return NO_VALUE_DOUBLE;
  // CalcYearPeriod gives 1e-10 for a day count of 0 or less.
  reason = IVReason::Expired;
  if (!(T > 1e-9)) return NO_VALUE_DOUBLE;
  // By put-call parity the time value is the price of the out-of-the-money
  // side: search on that, where the price is not buried in intrinsic value.
  const double intrinsic = call ? std::max(Sd - Kd, 0.0) : std::max(Kd - Sd, 0.0);
  const double upper = call ? Sd : Kd;
  reason = IVReason::AboveUpperBound;
  if (price >= upper) return NO_VALUE_DOUBLE;
  const double target = price - intrinsic;
  reason = IVReason::BelowLowerBound;
  if (!(target > 0)) return NO_VALUE_DOUBLE;
  const OtmPrice otm{Sd, Kd, std::log(Sd / Kd), std::sqrt(T), Sd <= Kd};

  // Below sigma_c = sqrt(2|x|/T) the price is convex in sigma, above it
  // concave. Newton steps on the price from below the answer in the
  // concave part, and on the log of the price in the convex part (where
  // the log is concave), each move towards the answer from one side; the
  // bracket catches a step that rounding or a flat stretch sends outside.
  double lo = IV_MIN_VOLATILITY, hi = IV_MAX_VOLATILITY;
  bool loChecked = false, hiChecked = false;
  double sigma = std::sqrt(2 * std::fabs(otm.x) / T);
  // At the money sigma_c is 0; the first-order price Sd*s/sqrt(2*pi) gives
  // a start from below.
  if (sigma < lo) sigma = target / (Sd * kInvSqrt2Pi * otm.sqrtT);
  sigma = std::min(std::max(sigma, lo), hi);
  for (int round = 0; round < 100; ++round) {
    double vega;
    const double value = otm.Value(sigma, vega);
    const double error = value - target;
    if (error == 0 || std::fabs(error) <= 1e-13 * target) break;
    if (error < 0) {
      lo = sigma;
      loChecked = true;
    } else {
      hi = sigma;
      hiChecked = true;
    }
    double next;
    if (value < target || value <= 0) {
      next = vega > 0 ? sigma - error / vega : hi;
    } else {
      // Newton on ln(price): step = ln(value/target) * value / vega.
      next = vega > 0 ? sigma - std::log(value / target) * value / vega : lo;
    }
    if (!(next > lo && next < hi)) {
      // Outside the bracket: first make sure the ends hold the answer.
      if (!hiChecked && next >= hi) {
        double v;
        if (otm.Value(hi, v) < target) {
          reason = IVReason::AboveUpperBound;
          return NO_VALUE_DOUBLE;
        }
        hiChecked = true;
      }
      if (!loChecked && next <= lo) {
        double v;
        if (otm.Value(lo, v) > target) {
          reason = IVReason::BelowLowerBound;
          return NO_VALUE_DOUBLE;
        }
        loChecked = true;
      }
      next = 0.5 * (lo + hi);
    }
    if (std::fabs(next - sigma) <= 1e-13 * sigma) {
      sigma = next;
      break;
    }
    sigma = next;
  }
  reason = IVReason::Found;
  return sigma;
}

}  // namespace zustock::detail

const char* IVReasonText(IVReason reason) {
  switch (reason) {
    case IVReason::Found: return "found";
    case IVReason::NoPrice: return "no price";
    case IVReason::NoInputs: return "no inputs";
    case IVReason::Expired: return "expired";
    case IVReason::BelowLowerBound: return "below bound";
    case IVReason::AboveUpperBound: return "above bound";
    case IVReason::NotAnOption: return "not an option";
  }
  return "?";
}
