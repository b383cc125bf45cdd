#pragma once
// Value checks and conversions used before a value enters a calculation.
#include "zustock/Frequency.h"
#include "zustock/Types.h"

namespace TADataUtil {

class CDataCheckUtil {
 public:
  // A date (YYYYMMDD) or a time in seconds since 1970 is usable when it is
  // not NO_VALUE and greater than 0.
  static bool IsDateValid(long value);
  // A scaled price is usable when it is not NO_VALUE and greater than 0;
  // symbol type 6 with sub type 1, whose prices may be 0 or negative,
  // takes any value but NO_VALUE. Same rule as the stock key's.
  static bool IsPriceValid(long price, int symbolType, int subType);
  // A volume is usable when it is finite, not NO_VALUE_DOUBLE and >= 0.
  static bool IsVolumeValid(double volume);
};

}  // namespace TADataUtil

class CDataTypeConvert {
 public:
  // value as a long: rounded half away from zero, or truncated toward zero
  // when bTruncate. False (result = NO_VALUE) for NaN, infinity or a value
  // outside the range of long.
  static bool DoubleToLong(const double& value, bool bTruncate, long& result);

  // The truncating form inline (every record read comes here): the value
  // cut toward zero, NO_VALUE for NaN or a value outside [-2^63, 2^63).
  static long TruncateToLong(double value) {
    constexpr double kLongLimit = 9223372036854775808.0;  // 2^63
    return value >= -kLongLimit && value < kLongLimit ? static_cast<long>(value) : NO_VALUE;
  }
};

class CFrequencyUtility {
 public:
  // True for the minute-bar frequencies 2-7, 17-24 and 26.
  static bool IsMin(FrequencyType frequency);
};
