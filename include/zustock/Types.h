#pragma once
// Basic types shared by every part of the library and by the data engine.
#include <climits>
#include <cstdint>

// Integer types of the engine's and the host's interfaces. On LP64 `long`
// is 64 bits, wide enough to carry a record address in a notification.
using LONG = long;
using LPARAM = long;
using WPARAM = unsigned long;
using UINT = unsigned int;
using BYTE = unsigned char;
using BOOL = int;
using HWND = struct HWND__*;  // an opaque window handle supplied by the host

// The no-value mark of every long field, price, count and date. It is the
// 32-bit INT32_MIN widened to long: compare with this constant, never with
// 0x80000000 (which as a 64-bit long is a positive number).
inline constexpr long NO_VALUE = long(INT32_MIN);
inline constexpr double NO_VALUE_DOUBLE = -2147483648.0;

inline constexpr bool IsNoValue(long v) { return v == NO_VALUE; }
inline constexpr bool IsNoValue(double v) { return v == NO_VALUE_DOUBLE; }

// Numeric identifiers of the engine's data kinds; plain enums so that any
// value the engine sends can be carried and range-checked by the callers.
enum TADataType : int { TADATA_NONE = 0 };  // technical-analysis series, 1..83
enum InfoType : int { INFO_NONE = 0 };      // reference info tables
enum DBType : int { DBTYPE_NONE = 0 };      // database blocks, 1..50
