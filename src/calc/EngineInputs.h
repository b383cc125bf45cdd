#pragma once
// What the warrant and option engines read from live keys and from the
// reference info tables, and how they write a value into a display text.
#include <vector>

#include "fields/FieldKey.h"
#include "zustock/Field.h"
#include "zustock/InfoData.h"
#include "zustock/Types.h"
#include "zustock/WarrantData.h"
#include "zustock/platform/CString.h"

namespace zustock::detail {

// A shown field read back as a number: false when the key's display has
// no value (NO_VALUE) or reads "--".
bool ShownNumber(const FieldKey& key, Field f, double& value);

// The price of a key: its last price (48), else its reference price (6),
// else NO_VALUE_DOUBLE.
double KeyPrice(const FieldKey& key);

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

// The inputs both engines take alike: S (params[1], else the underlying's
// price), K, T (params[2], else the derivative's days to expiry in years),
// r, sigma (params[0]), the type, and the financing rate of field 394.
void FillCommonInputs(const FieldKey& derivative, const FieldKey& underlying, int type, double strike,
                      double riskless, const std::vector<double>& params, WarrantData& w);

// The implied volatility, or for the financed types the implied financing
// rate, in percent with "%.2f"; no value unless above 0.
double ImpliedPercent(const WarrantData& w, CString& text);

// A field of the two derivative tables whose value the engines compute
// from prices (greeks, prices, volatilities, leverage, 266-271).
bool IsComputedDerivativeField(Field f);

// Futures symbol types (6, 8, 13, 18, 23): an option on one is priced on a
// futures price (Black-76).
bool IsFuturesSymbol(int symbolType);

// Symbol type 16 with subtype 204: no prices or greeks are computed for it.
bool IsUncomputedSymbol(const FieldKey& key);

}  // namespace zustock::detail
