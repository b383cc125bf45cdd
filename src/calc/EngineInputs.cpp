/*
 * Reads displayed fields, info table cells and optional parameters into the numbers the pricing
 * engines take, and writes computed results back as display text. NO_VALUE_DOUBLE ties the two
 * directions together: a missing input is stored as that mark in WarrantData, HasNumber detects
 * it, and Shown turns it into "--", the text ShownNumber reads as no value.
 */
#include "calc/EngineInputs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "calc/KeyCalculators.h"
#include "calc/OptionMath.h"
#include "zustock/Codes.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace zustock::detail {

bool ShownNumber(const FieldKey& key, Field f, double& value) {
  CString text;
  // On false, value is left unwritten, so callers must test the result before using it.
  if (key.GetFieldString(f, text, 0) == NO_VALUE || text == "--") return false;
  value = std::atof(text);
  return true;
}

double KeyPrice(const FieldKey& key) {
  double price;
  if (ShownNumber(key, FIELD_LAST_PRICE, price) || ShownNumber(key, FIELD_REF_PRICE, price)) return price;
  return NO_VALUE_DOUBLE;
}

bool HasNumber(double v) { return v != NO_VALUE_DOUBLE && std::isfinite(v); }

double Shown(double v, const char* format, CString& text) {
  if (!HasNumber(v)) {
    text = "--";
    return NO_VALUE_DOUBLE;
  }
  // "%.Nf" written by to_chars: the same correctly rounded digits as
  // printf gives, without its format parsing (a chain shows six per series).
  if (format[0] == '%' && format[1] == '.' && format[2] >= '0' && format[2] <= '9' && format[3] == 'f' &&
      format[4] == '\0') {
    // Large enough for any finite double: up to 309 integer digits, a sign, the point and 9
    // decimals.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, format[2] - '0');
    if (end.ec == std::errc()) {
      text = CString(buffer, int(end.ptr - buffer));
      return v;
    }
  }
  text.Format(format, v);
  return v;
}

// The returned row still belongs to the table, so it must not be used after the table drops it.
const CStringArray* InfoRow(const ZUInfoData& table, int row, int columns) {
  if (row < 0 || row >= table.m_arrRecords.GetSize()) return nullptr;
  const auto* cells = static_cast<const CStringArray*>(table.m_arrRecords.GetAt(row));
  if (cells == nullptr || cells->GetSize() < columns) return nullptr;
  return cells;
}

int InfoRowCount(const ZUInfoData& table) { return table.m_arrRecords.GetSize(); }

CString MarketSuffix(const CString& id) {
  const int dot = id.ReverseFind('.');
  // "700.HK" has its dot at 3 and gives "HK"; an id ending in a dot gives an empty text.
  return dot < 0 ? CString() : id.Mid(dot + 1);
}

void FillCommonInputs(const FieldKey& derivative, const FieldKey& underlying, int type, double strike,
                      double riskless, const std::vector<double>& params, WarrantData& w) {
  // Overrides are positional: {0.25, 40} sets volatility and price, while the period still comes
  // from the remaining days.
  w.m_dUnderlyingPrice = params.size() >= 2 ? params[1] : KeyPrice(underlying);
  w.m_dStrikePrice = strike;
  int days = 0;
  if (params.size() >= 3)
    w.m_dYearPeriod = params[2];
  else
    w.m_dYearPeriod =
        WarrantRemDay(&derivative, days) ? COptCalcEngine::CalcYearPeriod(days) : NO_VALUE_DOUBLE;
  w.m_dRisklessRate = riskless;
  w.m_dVolatility = params.empty() ? NO_VALUE_DOUBLE : params[0];
  w.m_dWarrantType = type;
  double finance;
  // The field shows a percentage and the engines take a fraction: 5.5 becomes 0.055.
  w.m_dFinanceRate = ShownNumber(derivative, FIELD_FINANCE_RATE, finance) ? finance / 100 : NO_VALUE_DOUBLE;
}

double ImpliedPercent(const WarrantData& w, CString& text) {
  const double v = IsFinancedType(w.m_dWarrantType) ? CWarrantCalcEngine::CalcImplyFinExpFieldData(w)
                                                    : CWarrantCalcEngine::CalcImplyVolalitityFieldData(w);
  // The empty format is never used, because the no-value mark makes Shown return early.
  if (!HasNumber(v) || !(v > 0)) return Shown(NO_VALUE_DOUBLE, "", text);
  return Shown(v * 100, "%.2f", text);
}

bool IsComputedDerivativeField(Field f) {
  // These ranges rely on the numeric order of the Field values.
  return (f >= FIELD_DELTA && f <= FIELD_VEGA) || (f >= FIELD_IMPLIED_VOLATILITY && f <= FIELD_RHO) ||
         (f >= FIELD_EFFECTIVE_LEVERAGE && f <= FIELD_VOL_MINUS_IV);
}

bool IsFuturesSymbol(int symbolType) {
  switch (symbolType) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_FUTURES: case SYMBOL_TYPE_FUTURES_13:
    case SYMBOL_TYPE_FUTURES_18: case SYMBOL_TYPE_FUTURES_23:
      return true;
    default: return false;
  }
}

bool IsUncomputedSymbol(const FieldKey& key) { return key.GetSymbolType() == SYMBOL_TYPE_UNIT_BOOK && key.GetSubType() == SUBTYPE_UNIT_BOOK_WARRANT; }

}  // namespace zustock::detail
