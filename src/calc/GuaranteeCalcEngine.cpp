// The margin engine: schedule rows of the contract's product, prices of
// the keys with their fall-backs, and the three margins.
#include "calc/KeyCalculators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "attr/LeadingNumber.h"
#include "engine/FileUtil.h"
#include "engine/ZuLog.h"
#include "refdata/ReferenceTables.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/Codes.h"
#include "zustock/GuaranteeCalcEngine.h"
#include "zustock/InfoData.h"
#include "zustock/StaticKey.h"
#include "zustock/platform/Module.h"

namespace {

constexpr int kMarginSchedule = 12;  // InfoType of the margin schedule

// Columns of a schedule row.
constexpr int kColumnMultiplier = 2;
constexpr int kColumnFixedMargin = 5;      // futures, bool false
constexpr int kColumnRiskMargin = 5;       // options: A
constexpr int kColumnMinimumMargin = 6;    // options: B
constexpr int kColumnOtherMargin = 7;      // futures, bool true
constexpr int kColumnOptionPercentMark = 9;
constexpr int kColumnFuturesPercentMark = 10;
constexpr int kColumnRate = 11;            // futures percentage rows

// The engine's own log, used by nothing else; pointed at the folder "Log"
// beside the library on every call.
CZULog g_guaranteeLog;

void LogCall(const char* operation) {
  const std::string root = GetModuleFolder().str();
  const std::string folder = root.empty() ? std::string() : zustock::detail::JoinPath(root, "Log");
  g_guaranteeLog.storage(folder.c_str(), "ZU", "CGuaranteeCalcEngine", true, false);
  g_guaranteeLog(CZULog::LVL_TRACE).Write("Call %s !", operation);
}

using Row = std::vector<CString>;

// The text of no price. Copied rather than assigned from a literal: GCC 12
// at -O3 warns (-Wrestrict, a false alarm) on the inlined literal
// assignment once it is next to the long-to-text fall-backs here.
const CString& ZeroText() {
  static const CString zero("0");
  return zero;
}

// The schedule rows of the key's product, copied out of info table 12: the
// table belongs to the info slots, whose ring may drop it while a call
// sets up keys of its own, so no row of it is held across that.
std::vector<Row> ProductRows(const zustock::detail::FieldKey& key) {
  CString code;
  key.GetFieldString(FIELD_PRODUCT_CODE, code, 0);
  std::vector<Row> rows;
  const CPtrArray* table = zustock::detail::InfoRowsOf(zustock::detail::InfoSlots(), InfoType(kMarginSchedule));
  if (!table) return rows;
  for (void* p : *table) {
    const CStringArray* row = static_cast<const CStringArray*>(p);
    if (!row || row->GetSize() < 1 || row->GetAt(0).CompareNoCase(code) != 0) continue;
    rows.emplace_back(row->begin(), row->end());
  }
  return rows;
}

int Int(const Row& row, int column) { return zustock::detail::LeadingInt(row[size_t(column)]); }
double Dbl(const Row& row, int column) { return std::atof(row[size_t(column)]); }
bool IsPercentMark(const Row& row, int column) { return row[size_t(column)].CompareNoCase("S") == 0; }

bool IsFuturesPercentRow(const Row& row) {
  return row.size() > size_t(kColumnFuturesPercentMark) && IsPercentMark(row, kColumnFuturesPercentMark);
}

// The fixed margin of qty contracts of a row that is no percentage row;
// false for a row too short to hold it.
bool FixedMargin(const Row& row, bool alt, double qty, double& margin) {
  if (row.size() <= size_t(kColumnOtherMargin)) return false;
  margin = Int(row, alt ? kColumnOtherMargin : kColumnFixedMargin) * qty;
  return true;
}

// The margin of qty contracts by the first schedule row of the contract's
// product that gives one: a fixed row its amount, a percentage row its rate
// of multiplier x price() x qty. Without a price (price() <= 0) the
// percentage row that applies values nothing and the search ends there
// with no margin: a 0 would pass for a margin found, and a later row of
// the product would answer for terms that are not the contract's. -1.0
// when no row gives a margin.
template <class PriceOf>
double FirstFuturesMargin(const zustock::detail::FieldKey& contract, bool alt, double qty, PriceOf price) {
  for (const Row& row : ProductRows(contract)) {
    double margin = 0;
    if (!IsFuturesPercentRow(row)) {
      if (FixedMargin(row, alt, qty, margin)) return margin;
      continue;
    }
    if (row.size() <= size_t(kColumnRate)) continue;
    const double p = price();
    if (p <= 0) return -1.0;
    return Int(row, kColumnMultiplier) * p * qty * Dbl(row, kColumnRate) / 100;
  }
  return -1.0;
}

}  // namespace

double zustock::detail::FuturesMargin(const FieldKey* contract, bool alt, double qty) {
  if (!contract) return -1.0;
  try {
    LogCall("CalcGuaranteeMoneyFutures");
    return FirstFuturesMargin(*contract, alt, qty, [&] { return PriceNow(contract, CString(), nullptr); });
  } catch (...) {
    return -1.0;
  }
}

double zustock::detail::FuturesPairMargin(const FieldKey* contract, const CString& firstLeg,
                                          const CString& secondLeg, bool alt, double qty, const LegPrice& legPrice) {
  if (!contract) return -1.0;
  auto higherLeg = [&] {
    double higher = 0;
    for (const CString* id : {&firstLeg, &secondLeg}) {
      double price = 0;
      if (!legPrice(*id, price)) return 0.0;
      higher = std::max(higher, price);
    }
    return higher;
  };
  try {
    LogCall("CalcGuaranteeMoneyFuturesM");
    return FirstFuturesMargin(*contract, alt, qty, higherLeg);
  } catch (...) {
    return -1.0;
  }
}

double zustock::detail::OptionMargin(const FieldKey* option, const FieldKey* underlying, JT_OFFSET offset, JT_BS bs,
                                     JT_PT pt, double qty, double price) {
  if (offset == JT_OFFSET_CLOSE || !option) return 0.0;
  try {
    LogCall("CalcGuaranteeMoneyOption");
    double M = 0, A = 0, B = 0;
    bool percentRow = false;
    for (const Row& row : ProductRows(*option)) {
      if (row.size() <= size_t(kColumnOptionPercentMark)) continue;
      M = Int(row, kColumnMultiplier);
      A = Dbl(row, kColumnRiskMargin);
      B = Dbl(row, kColumnMinimumMargin);
      percentRow = IsPercentMark(row, kColumnOptionPercentMark);
      break;
    }
    if (bs == JT_BS_BUY) return (pt == JT_PT_GIVEN ? price : FitPrice(option, bs)) * qty * M;
    if (bs != JT_BS_SELL) return percentRow ? -1.0 : 0.0;

    using namespace zustock::detail::extattr;
    CString kind, strike;
    if (!option->GetExtAttrField(kOptionGroup, kSide, kind) || kind.IsEmpty() ||
        !option->GetExtAttrField(kOptionGroup, kStrike, strike) || strike.IsEmpty() || !underlying)
      return 0.0;
    const double S = PriceNow(underlying, CString(), nullptr);
    // An underlying without a price would make every seller's margin the
    // premium alone: no margin is given rather than too small a one.
    if (S <= 0) return 0.0;
    const double K = std::atof(strike);
    const bool call = kind.CompareNoCase("C") == 0;
    const double otm = std::max(call ? (K - S) * M : (S - K) * M, 0.0);
    double margin;
    if (percentRow) {
      const double minimum = call ? M * S * B * 0.01 : K * M * B * 0.01;
      margin = M * price + std::max(M * S * A * 0.01 - otm, minimum);
    } else {
      margin = M * price + std::max(A - otm, B);
    }
    return margin * qty;
  } catch (...) {
    return 0.0;
  }
}

double zustock::detail::FitPrice(const FieldKey* key, JT_BS) {
  if (!key) return 0.0;
  try {
    int decimalPoint = 0;
    const long v = FitPriceLong(key, decimalPoint);
    const long base = DecimalBase(key, 0);
    // The test is on the price, not on an integer quotient: a premium
    // below 1 is a price.
    if (base != 0 && double(v) / double(base) != 0) return double(v) / double(base);
    CString id, text;
    key->GetID(id, 0);
    CStaticKey reference;
    if (reference.GetFieldString(id, FIELD_STATIC_REF_PRICE, text, 0) <= 0) text = ZeroText();
    return TextToDouble(text);
  } catch (...) {
    return 0.0;
  }
}

long zustock::detail::FitPriceLong(const FieldKey* key, int& decimalPoint) {
  if (!key) return 0;
  long v = key->GetField(FIELD_LAST_PRICE);
  if (v < 1) v = key->GetField(FIELD_REF_PRICE);
  decimalPoint = key->GetDecimalPt();
  // No reference price either: no price at all, not -21474836.48.
  return v == NO_VALUE ? 0 : v;
}

long zustock::detail::DecimalBase(const FieldKey* key, int decimalPoint) {
  const int digits = key ? key->GetDecimalPt() : decimalPoint;
  long base = 1;
  for (int i = 0; i < digits && i < 18; ++i) base *= 10;
  return base;
}

double zustock::detail::PriceNow(const FieldKey* key, const CString& id, CString* text) {
  CString result = ZeroText();
  double price = 0.0;
  if (key) {
    CString shown;
    long v = key->GetFieldString(FIELD_LAST_PRICE, shown, 0);
    if (v < 1) v = key->GetFieldString(FIELD_REF_PRICE, shown, 0);
    const long base = DecimalBase(key, 0);
    if (v < 1) {
      CString info;
      if (key->GetStockInfoString(FIELD_STATIC_REF_PRICE, info) <= 0) {
        result = ZeroText();
        v = 0;
      } else {
        result = info;
        const double scaled = std::trunc((std::atof(info) + 1.0 / (double(base) * 10)) * double(base));
        v = scaled > -2147483648.0 && scaled < 2147483648.0 ? long(scaled) : 0;
      }
    }
    if (v != 0)
      price = double(v) / double(base);
    else
      result = ZeroText();
  }
  if (!key || price == 0.0) {
    CString symbol = id;
    if (symbol.IsEmpty() && key) key->GetID(symbol, 0);
    if (!symbol.IsEmpty()) {
      CStaticKey reference;
      if (reference.GetFieldString(symbol, FIELD_STATIC_REF_PRICE, result, 0) <= 0) result = ZeroText();
      price = TextToDouble(result);
    }
  }
  if (text) *text = result;
  return price;
}

double zustock::detail::TextToDouble(const CString& text) {
  return text.IsEmpty() ? 0.0 : std::strtod(text, nullptr);
}
