#pragma once
// The extended attributes the library reads: the groups (the ids that
// CStockAttr::GetExtAttrField takes) and their columns, one table of names
// for the library and its hosts.
#include "zustock/Codes.h"

namespace zustock::extattr {

// Group 2: the series of options of types other than 9 and 10.
inline constexpr int kOptionSeriesGroup = 2;
// Group 3: the terms of options of symbol types 9 and 10.
inline constexpr int kOptionGroup = 3;
// Both open with the series: the contract month, then the expiry.
inline constexpr const char* kOptionMonth = "V1";
inline constexpr const char* kOptionExpiry = "V2";

// Group 101: the terms of warrants.
inline constexpr int kWarrantGroup = 101;
inline constexpr const char* kWarrantUnderlying = "V1";
inline constexpr const char* kWarrantRatio = "V2";
inline constexpr const char* kWarrantExpiry = "V5";
// The type code; "V4" (the side) stands for it when it is empty or "--".
inline constexpr const char* kWarrantTypeCode = "V6";

// Both groups of terms keep the strike and the side ("C" a call) in the
// same columns.
inline constexpr const char* kStrike = "V3";
inline constexpr const char* kSide = "V4";

// Group 102: "V1" set on a multi-warrant.
inline constexpr int kMultiWarrantGroup = 102;
inline constexpr const char* kMultiWarrantMark = "V1";

// The group of a key's strike and side: options of symbol type 9 keep them
// in group 3, every other key (warrants) in group 101.
constexpr int TermsGroupOf(int symbolType) {
  return symbolType == SYMBOL_TYPE_EXCHANGE_OPTION ? kOptionGroup : kWarrantGroup;
}

}  // namespace zustock::extattr
