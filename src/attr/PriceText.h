#pragma once
// Price and change texts of a key into a caller's buffer (at least 128
// bytes), shared by the price operations and the field rules.
#include <cstddef>

#include "zustock/Codes.h"

class CStockAttr;

namespace zustock::detail {

// An exchange whose price texts drop trailing zeros.
inline constexpr int kStripZerosExchange = EXCHANGE_UNIT_BOOK;

// A price the host shows with a text of its own (its string resource).
inline constexpr long kSpecialPrice = 999999999;
inline constexpr unsigned kSpecialPriceText = 40700;

// The price with the decimals of its tick size (of the lowest band when
// useMinTick != 0); exchange 12 stripped. Returns the length.
size_t FormatPriceText(const CStockAttr& key, long price, int useMinTick, char* buffer);
// The change with the decimals of the lowest band; exchange 12 stripped.
size_t FormatChangeText(const CStockAttr& key, long change, char* buffer);

}  // namespace zustock::detail
