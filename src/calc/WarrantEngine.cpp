// The warrant engine: a warrant and its underlying's keys, with the
// caller's numbers, into a calculation record and into one field's value
// and text; the rate, exchange rate and volatility from the info tables.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "refdata/ReferenceTables.h"
#include "calc/EngineInputs.h"
#include "attr/ScaledNumber.h"
#include "calc/KeyCalculators.h"
#include "calc/OptionMath.h"
#include "zustock/Codes.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"
#include "zustock/platform/Time.h"

using namespace zustock::detail;

namespace {

// Info tables of the warrant engine.
constexpr InfoType kMarketRateTable = InfoType(29);  // rate %, exchange rate, market suffix
constexpr InfoType kVolatilityTable = InfoType(30);  // -, symbol id, volatilities

// The row of table 29 for the underlying's market, or null.
const CStringArray* MarketRow(const FieldKey* underlying) {
  if (underlying == nullptr) return nullptr;
  const ZUInfoData* table = zustock::detail::InfoSlotOf(zustock::detail::InfoSlots(), kMarketRateTable);
  if (table == nullptr) return nullptr;
  CString id;
  underlying->GetID(id, 0);
  // An id without a '.' carries no market suffix to look up, so the callers fall back to their
  // defaults.
  if (id.Find('.') < 0) return nullptr;
  const CString market = MarketSuffix(id);
  for (int i = 0; i < InfoRowCount(*table); ++i) {
    // Three columns are asked for because the rate, the exchange rate and the market are read from
    // positions 0 to 2. The first row with a matching market wins.
    const CStringArray* row = InfoRow(*table, i, 3);
    if (row != nullptr && row->GetAt(2).CompareNoCase(market) == 0) return row;
  }
  return nullptr;
}

double PowerOfTenOf(int decimals) { return std::pow(10.0, decimals); }

}  // namespace

bool CWarrantCalcEngine::IsWarrantSymbol(const int& symbolType, const int& subType) {
  return symbolType == SYMBOL_TYPE_SECURITY && subType == SUBTYPE_WARRANT;
}

// Returns false only for a null key. A missing number does not fail the call: it stays in the
// record as NO_VALUE_DOUBLE and the calculators test for it. The common inputs must be filled
// first, since the steps after them read the year period, volatility, strike and rate.
bool zustock::detail::CalcWarrantData(const FieldKey* pWarrant, const FieldKey* pUnderlying, int type, double strike,
                                      double riskless, const std::vector<double>& params, WarrantData& w) {
  if (pWarrant == nullptr || pUnderlying == nullptr) return false;
  FillCommonInputs(*pWarrant, *pUnderlying, type, strike, riskless, params, w);

  // A ratio that reads "--" reads as 0: the per-unit price then has no value.
  CString text;
  // The returned number only tells whether there is a value; the ratio itself is parsed from the
  // text that the same call fills in.
  w.m_dExerciseRatio = pWarrant->GetFieldString(FIELD_EXERCISE_RATIO, text, 0) != NO_VALUE ? std::atof(text)
                                                                                             : NO_VALUE_DOUBLE;
  const double price = KeyPrice(*pWarrant);
  // The record holds the price per unit of the underlying, the scale the pricing formulas work in:
  // a warrant at 1.5 with ratio 0.1 is stored as 15. A ratio of 0 is caught here because it would
  // be the divisor.
  if (w.m_dExerciseRatio == NO_VALUE_DOUBLE || w.m_dExerciseRatio == 0)
    w.m_dPrice = NO_VALUE_DOUBLE;
  else
    w.m_dPrice = price == NO_VALUE_DOUBLE ? price : price / w.m_dExerciseRatio;

  // Warrants carry no dividend adjustment.
  w.m_dDivYield = 0;
  // With a yield of 0 this is 1 for any finite period, so the discount factor leaves the greeks
  // unchanged.
  w.m_dDivDiscount = std::exp(-w.m_dDivYield * w.m_dYearPeriod);
  const double sigmaSqrtT = std::sqrt(w.m_dYearPeriod) * w.m_dVolatility;
  w.m_dD1 = COptCalcEngine::GetD1(w.m_dUnderlyingPrice, w.m_dStrikePrice, w.m_dDivYield, w.m_dRisklessRate,
                                  w.m_dVolatility, w.m_dYearPeriod, sigmaSqrtT);
  // d2 is derived from d1 and the same sigma * sqrt(T), so d1 has to be set first.
  w.m_dD2 = COptCalcEngine::GetD2(w.m_dD1, sigmaSqrtT);
  w.m_dExchangeRate = WarrantExchangeRate(pUnderlying);
  return true;
}

// Works from the record alone. The record is not const because the bid and ask volatility cases
// overwrite its price, so a caller that reuses it afterwards no longer has the last price in it.
double CWarrantCalcEngine::CalcWarrantFieldData(Field field, WarrantData& w, CString& text) {
  text = "--";
  const double ratio = w.m_dExerciseRatio;
  const bool hasRatio = IsValid(ratio);
  // Turns a per-unit result into one per warrant and changes its step: a yearly theta of -7.3 with
  // ratio 0.1 gives -7.3 / 365 * 0.1 = -0.002. Without a ratio or a value, the no-value result is
  // shown.
  auto perWarrant = [&](double v, double divisor) {
    if (!hasRatio || !HasNumber(v)) return Shown(NO_VALUE_DOUBLE, "", text);
    return Shown(v / divisor * ratio, "%.4f", text);
  };
  switch (field) {
    case FIELD_DELTA: return perWarrant(CalcDeltaFieldData(w), 1);
    case FIELD_GAMMA: return perWarrant(CalcGammaFieldData(w), 1);
    case FIELD_THETA: return perWarrant(CalcThetaFieldData(w), 365);
    // The divisor 100 makes vega, and rho below, the change for one percentage point instead of
    // for 1.00.
    case FIELD_VEGA: return perWarrant(CalcVegaFieldData(w), 100);
    case FIELD_RHO: return perWarrant(CalcRHOFieldData(w), 100);
    case FIELD_IMPLIED_VOLATILITY: return ImpliedPercent(w, text);
    case FIELD_THEORY_PRICE:
      return perWarrant(IsFinancedType(w.m_dWarrantType) ? CalcFETheoryPriceFieldData(w) : CalcTheoryPriceFieldData(w),
                        1);
    case FIELD_EFFECTIVE_LEVERAGE: {
      const double delta = CalcDeltaFieldData(w);
      if (!HasNumber(delta) || !hasRatio) break;
      // The ratio is multiplied in here and divided out again in CalcLeverRatioFieldData, so for a
      // positive ratio the leverage does not depend on it.
      return Shown(CalcLeverRatioFieldData(ratio * delta, w), "%.2f", text);
    }
    case FIELD_BID_IMPLIED_VOLATILITY:
    case FIELD_ASK_IMPLIED_VOLATILITY: {
      const double quoted = field == FIELD_BID_IMPLIED_VOLATILITY ? w.m_dBidPrice : w.m_dAskPrice;
      if (!(quoted > 0) || !hasRatio || ratio == 0) break;
      // The implied volatility is solved from m_dPrice, so the quote replaces it, brought to the
      // per-unit scale first.
      w.m_dPrice = quoted / ratio;
      return ImpliedPercent(w, text);
    }
    case FIELD_GAIN_PROFIT_RATE: {
      const double gain = CalcGainProfitRateFieldData(w);
      return HasNumber(gain) ? Shown(gain * 100, "%.2f", text) : NO_VALUE_DOUBLE;
    }
    default: break;
  }
  return NO_VALUE_DOUBLE;
}

// Works from the keys: it builds the record, then passes the model fields to the record-based
// method and reads the others from the keys or the parameters. The unnamed double is ignored. Each
// break ends at the bottom, where the text is reset.
double zustock::detail::CalcWarrantFieldData(Field field, const FieldKey* pWarrant, const FieldKey* pUnderlying,
                                             int type, double strike, double, double riskless,
                                             const std::vector<double>& params, CString& text) {
  text = "--";
  if (pWarrant == nullptr || pUnderlying == nullptr) return NO_VALUE_DOUBLE;
  if (IsComputedDerivativeField(field) && IsUncomputedSymbol(*pWarrant)) return NO_VALUE_DOUBLE;
  WarrantData w;
  if (!CalcWarrantData(pWarrant, pUnderlying, type, strike, riskless, params, w)) return NO_VALUE_DOUBLE;
  // Some cases return scaled values beside plain text: with 2 decimals the factor is 100, so
  // 123.45 is returned as 12345.
  const double underlyingScale = PowerOfTenOf(pUnderlying->GetDecimalPt());
  switch (field) {
    case FIELD_DELTA: case FIELD_GAMMA: case FIELD_THETA: case FIELD_VEGA:
    case FIELD_IMPLIED_VOLATILITY: case FIELD_THEORY_PRICE: case FIELD_RHO: case FIELD_EFFECTIVE_LEVERAGE:
      return CWarrantCalcEngine::CalcWarrantFieldData(field, w, text);
    case FIELD_BID_IMPLIED_VOLATILITY:
    case FIELD_ASK_IMPLIED_VOLATILITY: {
      double quoted;
      // The quote comes from the warrant key's first bid or ask level, not from the bid and ask
      // fields of the record.
      if (!ShownNumber(*pWarrant, field == FIELD_BID_IMPLIED_VOLATILITY ? FIELD_BID_PRICE1 : FIELD_ASK_PRICE1, quoted))
        break;
      if (!IsValid(w.m_dExerciseRatio) || w.m_dExerciseRatio == 0) break;
      w.m_dPrice = quoted / w.m_dExerciseRatio;
      return ImpliedPercent(w, text);
    }
    case FIELD_UNDERLYING_PRICE:
      // A second parameter stands in for the underlying's last price; NO_VALUE_DOUBLE there means
      // no value, not a return to the key's price.
      if (params.size() >= 2) {
        if (params[1] == NO_VALUE_DOUBLE) break;
        text.Format("%.2f", params[1]);
        return params[1] * underlyingScale;
      }
      return double(pUnderlying->GetFieldString(FIELD_LAST_PRICE, text, 0));
    case FIELD_269: return double(pUnderlying->GetFieldString(FIELD_CHANGE, text, 1));
    case FIELD_270: return double(pUnderlying->GetFieldString(FIELD_CHANGE_RATIO, text, 2));
    case FIELD_GAIN_PROFIT_RATE: {
      CString ask;
      const long v = pWarrant->GetFieldString(FIELD_ASK_PRICE1, ask, 0);
      if (v == NO_VALUE || v <= 0 || ask == "--" || ask == "0") break;
      // The ask must be in the record before the gain is calculated, which divides by it.
      w.m_dAskPrice = std::atof(ask);
      const double gain = CWarrantCalcEngine::CalcGainProfitRateFieldData(w);
      return HasNumber(gain) ? Shown(gain * 100, "%.2f", text) : NO_VALUE_DOUBLE;
    }
    case FIELD_WARRANT_INFO_PRICE: {
      const double v = pWarrant->GetServerStockInfoString(FIELD_WARRANT_INFO_PRICE, text);
      // No value can show in the returned number or in the text, so both are tested. The result is
      // then parsed from the text, so that the two agree.
      if (TruncatedOrNoValue(v) == NO_VALUE || v == NO_VALUE_DOUBLE || text == "--") break;
      return std::atof(text);
    }
    case FIELD_INFO_PRICE_DISTANCE: {
      double u;
      if (params.size() >= 2) {
        if (params[1] == NO_VALUE_DOUBLE) break;
        CString s;
        // The price goes through its two-decimal text, so the distance is measured from the
        // rounded price: 98.766 counts as 98.77.
        s.Format("%.2f", params[1]);
        u = std::atof(s);
      } else {
        CString s;
        if (pUnderlying->GetFieldString(FIELD_LAST_PRICE, s, 0) == NO_VALUE) break;
        u = std::atof(s);
      }
      CString x;
      if (pWarrant->GetStockInfoString(FIELD_WARRANT_INFO_PRICE, x) == NO_VALUE || x == "--") break;
      // An underlying at 0 gives no distance in percent of it.
      if (u == 0) break;
      // The distance has no direction: 110 and 90 against an underlying of 100 both give 10. With
      // 2 decimals the text is "10.00" and the returned value 1000.
      const double p = std::fabs(std::atof(x) - u) * 100 / u;
      text.Format("%.2lf", p);
      return p * underlyingScale;
    }
    default: break;
  }
  // A case that broke off may already have had its text written by a key call, so it is set back
  // to match the missing value.
  text = "--";
  return NO_VALUE_DOUBLE;
}

// Returns 1 with the days set, or 0 with days left untouched, so callers must check the result
// before using it.
int zustock::detail::WarrantRemDay(const FieldKey* pKey, int& days) {
  if (pKey == nullptr) return 0;
  const Field field = IsUncomputedSymbol(*pKey) ? FIELD_REMAIN_DAYS_ALT : FIELD_REMAIN_DAYS;
  CString text;
  const long v = pKey->GetFieldString(field, text, 0);
  if (v == NO_VALUE) return 0;
  days = int(v);
  return 1;
}

int CWarrantCalcEngine::GetRemDay(const WarrantData& w, int& days) {
  if (w.m_nDateFlag <= 0 || w.m_nExpireDate <= 0) return 0;
  int y = 0, m = 0, d = 0;
  // All three date parts must be read; an empty or partial date gives no count.
  if (std::sscanf(w.m_strDate, "%d/%d/%d", &y, &m, &d) != 3) return 0;
  const long start = (long(y) * 100 + m) * 100 + d;
  const long end = w.m_nExpireDate;
  // A date the conversion rejects ends here with no count, instead of
  // leaving the operation as an error the host would have to catch.
  const CTime from(int(start / 10000), int(start % 10000 / 100), int(start % 100), 0, 0, 0);
  const CTime to(int(end / 10000), int(end % 10000 / 100), int(end % 100), 0, 0, 0);
  if (!from.IsValid() || !to.IsValid()) return 0;
  // Both end dates count: 2024/06/03 to 20240610 gives 7 + 1 = 8, and expiry on the same day gives
  // 1. An expiry in the past is not refused and gives 0 or less.
  days = int(int64_t(to.GetTime() - from.GetTime()) / 86400 + 1);
  return 1;
}

double zustock::detail::WarrantRisklessRate(const FieldKey* pUnderlying) {
  const CStringArray* row = MarketRow(pUnderlying);
  // The table holds percent, so "1.5" becomes 0.015. Without a row for the market the rate is 0.
  return row == nullptr ? 0.0 : std::strtod(row->GetAt(0), nullptr) / 100;
}

double zustock::detail::WarrantExchangeRate(const FieldKey* pUnderlying) {
  const CStringArray* row = MarketRow(pUnderlying);
  // Without a row the factor is 1, which leaves the exposure in CalcLeverRatioFieldData
  // unconverted.
  return row == nullptr ? 1.0 : std::strtod(row->GetAt(1), nullptr);
}

// The table's volatilities are read as they stand: its texts are decimals
// (0.35 for 35 %), whatever the table's description calls them.
double zustock::detail::VolatilityByInfoData(int field, const FieldKey* pKey, CString& text) {
  text = "--";
  if (pKey == nullptr) return NO_VALUE_DOUBLE;
  const ZUInfoData* table = zustock::detail::InfoSlotOf(zustock::detail::InfoSlots(), kVolatilityTable);
  if (table == nullptr) return NO_VALUE_DOUBLE;
  // This is a column count, and the value is read at count - 1: field 262 gives 5 and reads
  // position 4. Fields outside 261 to 264 read position 2.
  const int column = field >= 261 && field <= 264 ? field - 257 : 3;
  CString id;
  pKey->GetID(id, 0);
  for (int i = 0; i < InfoRowCount(*table); ++i) {
    const CStringArray* row = InfoRow(*table, i, column);
    if (row == nullptr || row->GetAt(1).CompareNoCase(id) != 0) continue;
    const double v = std::strtod(row->GetAt(column - 1), nullptr);
    // The first matching row ends the search even when its volatility is 0 or does not parse; 0 is
    // then returned while the text stays "--".
    if (v > 0) text = row->GetAt(column - 1);
    return v;
  }
  return NO_VALUE_DOUBLE;
}
