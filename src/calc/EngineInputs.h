#pragma once
// What the warrant and option engines read from live keys and from the
// reference info tables, and how they write a value into a display text.
#include "zustock/Field.h"
#include "zustock/InfoData.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"

class CStockKey;

namespace zustock::detail {

// A shown field read back as a number: false when the key's display has
// no value (NO_VALUE) or reads "--".
bool ShownNumber(const CStockKey& key, Field f, double& value);

// The price of a key: its last price (48), else its reference price (6),
// else NO_VALUE_DOUBLE.
double KeyPrice(const CStockKey& key);

// A value a calculator made: a number (not the no-value mark, not NaN and
// not infinite).
bool HasNumber(double v);

// text = v formatted with format and v returned when v is a number; text
// "--" and NO_VALUE_DOUBLE otherwise.
double Shown(double v, const char* format, CString& text);

// Columns of an info table are numbered from 1. Null for a row that is
// missing or shorter than `columns`.
const CStringArray* InfoRow(const ZUInfoData& table, int row, int columns);
int InfoRowCount(const ZUInfoData& table);

// The market of a symbol id: the text after its last '.', empty without one.
CString MarketSuffix(const CString& id);

// A field of the two derivative tables whose value the engines compute
// from prices (greeks, prices, volatilities, leverage, 266-271).
bool IsComputedDerivativeField(Field f);

// Symbol type 16 with subtype 204: no prices or greeks are computed for it.
bool IsUncomputedSymbol(const CStockKey& key);

}  // namespace zustock::detail
