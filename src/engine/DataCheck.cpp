#include "engine/DataCheck.h"

#include <cmath>

#include "zustock/Codes.h"

namespace {

// The public frequencies that are minute bars, as inclusive ranges.
struct FrequencyRange {
  int first;
  int last;
};
constexpr FrequencyRange kMinuteFrequencies[] = {
    {2, 7},    // 1, 5, 10, 15, 30 and 60 minutes
    {17, 24},  // 20, 3, 45, 90, 120, 180, 2 and 135 minutes
    {26, 26},  // 20 minutes, converts like 17
};

// 2^63 as a double; every double below it (and >= -2^63) fits in a long.
constexpr double kLongLimit = 9223372036854775808.0;

}  // namespace

namespace TADataUtil {

bool CDataCheckUtil::IsDateValid(long value) { return value != NO_VALUE && value > 0; }

bool CDataCheckUtil::IsPriceValid(long price, int symbolType, int subType) {
  if (price == NO_VALUE) return false;
  if (IsSpreadSymbol(symbolType, subType)) return true;  // zero and negative prices count
  return price > 0;
}

bool CDataCheckUtil::IsVolumeValid(double volume) {
  return std::isfinite(volume) && volume != NO_VALUE_DOUBLE && volume >= 0.0;
}

}  // namespace TADataUtil

bool CDataTypeConvert::DoubleToLong(const double& value, bool bTruncate, long& result) {
  if (bTruncate) {
    // The conversion itself truncates, and trunc(value) lies in
    // [-2^63, 2^63) exactly when value does (NaN not).
    if (!(value >= -kLongLimit && value < kLongLimit)) {
      result = NO_VALUE;
      return false;
    }
    result = TruncateToLong(value);
    return true;
  }
  double whole = std::round(value);
  if (!std::isfinite(whole) || whole >= kLongLimit || whole < -kLongLimit) {
    result = NO_VALUE;
    return false;
  }
  result = static_cast<long>(whole);
  return true;
}

bool CFrequencyUtility::IsMin(FrequencyType frequency) {
  for (const FrequencyRange& row : kMinuteFrequencies) {
    if (frequency >= row.first && frequency <= row.last) return true;
  }
  return false;
}
