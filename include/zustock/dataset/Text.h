#pragma once
// The number and clock texts of the data files, as the loaders read them
// and a host reads the same forms typed by a person (a price, a time of
// day). Pure functions: nothing is thrown, nothing is kept.
#include <cstdint>
#include <string>
#include <string_view>

#include "zustock/Export.h"

namespace zustock::dataset {

// Decimal digits only, at most 18 of them.
ZUSTOCK_DATASET_API bool ParseUnsigned(std::string_view text, int64_t& out);
// A decimal number ("17411", "7.35") in millionths. False for anything
// else, more than six decimals or a value beyond 10^12.
ZUSTOCK_DATASET_API bool ParseMicros(std::string_view text, int64_t& out);
// Millionths to a price scaled by 10^decimals; false when the value has
// more decimals than that or does not fit 32 bits.
ZUSTOCK_DATASET_API bool MicrosToScaled(int64_t micros, int decimals, int32_t& out);
// True when millionths have no more than `decimals` (0..6) decimals, so
// that MicrosToScaled can fail only for the size.
ZUSTOCK_DATASET_API bool HasAtMostDecimals(int64_t micros, int decimals);
// The largest price MicrosToScaled takes at `decimals`, as text: 2147483647
// scaled down ("21474836.47" at 2).
ZUSTOCK_DATASET_API std::string LargestScaledText(int decimals);
// HHMMSS (6 digits, or the first 6 of a longer time) to seconds after
// midnight; -1 when it is no valid time.
ZUSTOCK_DATASET_API int ParseHhmmss(std::string_view text);
// "HH:MM:SS" to seconds after midnight; -1 when invalid.
ZUSTOCK_DATASET_API int ParseClock(std::string_view text);
// Seconds after midnight to "HH:MM:SS".
ZUSTOCK_DATASET_API std::string FormatClock(int seconds);

}  // namespace zustock::dataset
