// zustock margin: the margins of futures orders, calendar spreads and
// option orders at the replayed prices, computed by the margin engine over
// the data set's margin schedule (info table 12), with the inputs it used.
#include <strings.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandTypes.h"
#include "Format.h"
#include "zustock/Codes.h"
#include "zustock/Decimal.h"
#include "zustock/ExtAttrColumns.h"
#include "zustock/GuaranteeCalcEngine.h"
#include "zustock/StockKey.h"
#include "zustock/dataset/Session.h"
#include "zustock/dataset/Text.h"

namespace zustock::tool {

// ParseOrder takes this grammar apart, and Margin enforces what depends on a symbol's type, such
// as buy: or sell: on an option.
const char kMarginHelp[] =
    "usage: zustock margin [--data DIR] [--date YYYYMMDD] [--at TIME] [--format text|csv|json] ORDER...\n"
    "Replays the trading day up to --at (the end of the day by default) and prints\n"
    "the margin of each order with the schedule row and the prices it used.\n"
    "  ORDER  [buy:|sell:]SYMBOL[/SYMBOL][:QTY][@PRICE]\n"
    "         a futures SYMBOL: the initial margin of QTY contracts (1 by default);\n"
    "         FIRST/SECOND: the margin of QTY calendar spreads of two months\n"
    "         of one futures product;\n"
    "         buy:/sell: and an option SYMBOL: the option order's margin, at the\n"
    "         premium PRICE when given (a price on the series' tick ladder, as\n"
    "         the price command reads it), else at the option's replayed price;\n"
    "         a seller's margin is valued against the option's underlying.\n"
    "The schedule is the data set's info document of type 12 (info/12-*.xml).\n";

namespace {

// ParseOrder tells only spreads apart, by their slash. Any other order starts as Futures and
// becomes Option in Margin, once the symbol's type is known.
enum class Kind { Futures, Spread, Option };

struct Order {
  std::string text;
  Kind kind = Kind::Futures;
  int side = 0;  // 'B', 'S' or 0
  std::string first, second;
  long qty = 1;
  bool hasPrice = false;
  // Kept exact until the option's decimals are known; Margin then checks it against the ladder and
  // derives price from it. Without hasPrice both stay 0.
  int64_t micros = 0;  // the premium as given, in millionths
  double price = 0;    // the premium on the option's price ladder
};

bool IsFutures(int type) {
  switch (type) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_FUTURES: case SYMBOL_TYPE_FUTURES_13:
    case SYMBOL_TYPE_FUTURES_18: case SYMBOL_TYPE_FUTURES_23:
      return true;
    default:
      return false;
  }
}
bool IsOption(int type) { return type == SYMBOL_TYPE_EXCHANGE_OPTION || type == SYMBOL_TYPE_OPTION; }

bool ParseOrder(const std::string& text, Order& order, std::string& error) {
  order = Order{};
  order.text = text;
  std::string rest = text;
  // One side at most: "buy:sell:" is no order, not a sell.
  for (const auto& [prefix, side] : {std::pair<const char*, int>{"buy:", 'B'}, {"sell:", 'S'}})
    if (strncasecmp(rest.c_str(), prefix, std::strlen(prefix)) == 0) {
      order.side = side;
      rest = rest.substr(std::strlen(prefix));
      break;
    }
  if (order.side && (strncasecmp(rest.c_str(), "buy:", 4) == 0 || strncasecmp(rest.c_str(), "sell:", 5) == 0)) {
    error = "bad order '" + text + "' (one buy: or sell: at most)";
    return false;
  }
  const size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    int64_t micros = 0;
    if (!ParseMicros(rest.substr(at + 1), micros) || micros <= 0) {
      error = "bad price in order '" + text + "'";
      return false;
    }
    order.hasPrice = true;
    order.micros = micros;
    rest = rest.substr(0, at);
  }
  const size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    int64_t qty = 0;
    if (!ParseUnsigned(rest.substr(colon + 1), qty) || qty < 1 || qty > 100000) {
      error = "bad quantity in order '" + text + "' (1 to 100000)";
      return false;
    }
    order.qty = long(qty);
    rest = rest.substr(0, colon);
  }
  const size_t slash = rest.find('/');
  order.first = rest.substr(0, slash);
  if (slash != std::string::npos) {
    order.second = rest.substr(slash + 1);
    order.kind = Kind::Spread;
  }
  if (order.first.empty() || (slash != std::string::npos && order.second.empty())) {
    error = "bad order '" + text + "' (expected [buy:|sell:]SYMBOL[/SYMBOL][:QTY][@PRICE])";
    return false;
  }
  return true;
}

// The first schedule row of the key's product, as the engine finds it.
const CStringArray* ScheduleRow(const CStockKey& key, size_t columns) {
  CString code;
  key.GetFieldString(FIELD_PRODUCT_CODE, code, 0);
  const CPtrArray* table = CStockKey::GetInfoArray(InfoType(12));
  if (!table) return nullptr;
  for (void* p : *table) {
    const auto* row = static_cast<const CStringArray*>(p);
    // Rows shorter than columns are passed over, so a caller may read any column below the number
    // it asked for. Null means no table or no such row.
    if (row && row->GetSize() >= int(columns) && row->GetAt(0).CompareNoCase(code) == 0) return row;
  }
  return nullptr;
}

// A null row prints as ?, so a line can still be built before the margin itself is judged.
std::string Cell(const CStringArray* row, int column) { return row ? std::string(row->GetAt(column).GetString()) : "?"; }

// Amounts and prices as the exchange writes them: no decimals unless needed.
std::string Trimmed(std::string s) {
  // Whole numbers leave here, or 100 would lose its zeros below. With a point, 12.50 becomes 12.5
  // and 12.00 becomes 12.
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Amount(double v) {
  const int n = std::snprintf(nullptr, 0, "%.2f", v);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.2f", v);
  return Trimmed(s);
}

// The margin of qty orders from the margin of one, to the cent in integers:
// the product taken as a double loses the digits beyond 2^53 (a sell of
// 100,000 contracts would print 5000000004195000320).
std::string Total(double one, long qty) {
  // The negated test also sends NaN and infinities down the plain path. Below the bound, one * 100
  // stays under 9e17, which fits the 64-bit result of llround.
  if (!(std::fabs(one) < 9e15)) return Amount(one * double(qty));
  // For one = 1234.5 and qty = 3: 123450 cents times 3 is 370350, so whole is 3703, rest is 50,
  // and the result reads 3703.5.
  const __int128 cents = __int128(std::llround(one * 100)) * qty;
  const __int128 whole = (cents < 0 ? -cents : cents) / 100;
  const int rest = int((cents < 0 ? -cents : cents) % 100);
  std::string digits;
  // The test for empty digits makes a whole of 0 print one 0, so five cents read 0.05.
  for (__int128 w = whole; digits.empty() || w > 0; w /= 10) digits.insert(digits.begin(), char('0' + int(w % 10)));
  if (cents < 0) digits.insert(digits.begin(), '-');
  return Trimmed(digits + "." + char('0' + rest / 10) + char('0' + rest % 10));
}

// The terms of a futures row as the margin engine applies them: the rate
// of a percentage row, else the fixed amount of `column`.
std::string FuturesTerms(const CStockKey& key, int column, const char* what) {
  // Asking for 8 columns covers the columns 5 and 7 that callers pass. This only words the terms;
  // the amount itself comes from CGuaranteeCalcEngine.
  const CStringArray* row = ScheduleRow(key, 8);
  if (!row) return "no schedule row";
  if (row->GetSize() >= 12 && row->GetAt(10).CompareNoCase("S") == 0)
    return "rate " + Cell(row, 11) + " % of " + Cell(row, 2) + " x price";
  return std::string(what) + " " + Cell(row, column);
}

std::string Price(const CStockKey& key) { return Amount(CGuaranteeCalcEngine::GetFitPrice(&key, JT_BS_BUY)); }

std::string Id(const CStockKey& key) {
  CString id;
  key.GetID(id, 0);
  return id.GetString();
}

}  // namespace

// Works in passes over all orders: parse, resolve the symbols, check the kinds, replay, check the
// premiums, then compute. The first error ends the command through ctx.Fail, and output is
// gathered in out and records until the end, so a bad last order leaves no partial listing.
int Margin(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error)) return ctx.Fail(error);
  if (args.positional.empty()) return ctx.Fail("margin needs at least one ORDER");
  std::vector<Order> orders;
  std::vector<std::string> ids;
  for (const std::string& text : args.positional) {
    Order order;
    if (!ParseOrder(text, order, error)) return ctx.Fail(error);
    ids.push_back(order.first);
    if (order.kind == Kind::Spread) ids.push_back(order.second);
    orders.push_back(order);
  }
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  // Resolve has to refuse unknown names here, since the loops below use the result of FindSymbol
  // as an index without testing it.
  if (!Resolve(data, ids, symbols, error)) return ctx.Fail(error);
  // Kinds follow the symbols' types, checked before anything is replayed.
  for (Order& order : orders) {
    const int type = data.symbols[size_t(FindSymbol(data, order.first, error))].replay.attr.m_nSymbolType;
    const BaseAttr& first = data.symbols[size_t(FindSymbol(data, order.first, error))].replay.attr;
    if (order.kind == Kind::Spread) {
      const BaseAttr& second = data.symbols[size_t(FindSymbol(data, order.second, error))].replay.attr;
      if (!IsFutures(type) || !IsFutures(second.m_nSymbolType))
        return ctx.Fail("a spread '" + order.text + "' takes two futures");
      // A calendar spread: two months of one product.
      if (strncmp(first.m_szProductCode, second.m_szProductCode, sizeof first.m_szProductCode) != 0)
        return ctx.Fail("a spread '" + order.text + "' takes two months of one product");
      if (FindSymbol(data, order.first, error) == FindSymbol(data, order.second, error))
        return ctx.Fail("a spread '" + order.text + "' takes two different months");
      continue;
    }
    if (IsOption(type)) {
      if (!order.side) return ctx.Fail("an option order '" + order.text + "' needs buy: or sell:");
      order.kind = Kind::Option;
      // The premium is read as the price command reads a price of the symbol.
      const int decimals = first.m_nDecimal;
      int32_t scaled = 0;
      // Used only when hasPrice is set; with no @ in the text, rfind gives npos, npos + 1 is 0,
      // and this holds the whole order.
      const std::string given = order.text.substr(order.text.rfind('@') + 1);
      // With two decimals, 1.505 is refused here as it could not be scaled without loss; 1.50
      // passes and scales to 150.
      if (order.hasPrice && !HasAtMostDecimals(order.micros, decimals))
        return ctx.Fail("price " + given + " in order '" + order.text + "' has more decimals than " + order.first +
                        " (" + std::to_string(decimals) + ")");
      if (order.hasPrice && !MicrosToScaled(order.micros, decimals, scaled))
        return ctx.Fail("price " + given + " in order '" + order.text + "' is above the largest price of " +
                        order.first + " (" + LargestScaledText(decimals) + ")");
    } else if (!IsFutures(type)) {
      return ctx.Fail(order.first + " is neither a futures nor an option symbol");
    } else if (order.hasPrice) {
      return ctx.Fail("a futures order '" + order.text + "' takes no price");
    }
  }
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  // Fit prices and premiums below are read from the keys, so the replay has to come first.
  session.Replay().CatchUp(at);
  auto keyOf = [&](const std::string& id) -> CStockKey& {
    // A key's index in the session is its symbol's position in symbols, the list the session was
    // opened with, so symbols must not be reordered after that.
    return session.Key(int(std::find(symbols.begin(), symbols.end(), FindSymbol(data, id, error)) - symbols.begin()));
  };
  // A premium must be a price of the option's tick ladder.
  for (Order& order : orders) {
    if (order.kind != Kind::Option || !order.hasPrice) continue;
    const CStockKey& key = keyOf(order.first);
    int32_t scaled = 0;
    // The result goes untested because the same conversion passed above; this relies on
    // GetDecimalPt agreeing with the m_nDecimal used there.
    MicrosToScaled(order.micros, key.GetDecimalPt(), scaled);
    // A price on the ladder comes back unchanged from both calls. On a step of 5, 152 would give
    // the neighbours 150 and 155, which the message then names in rising order.
    const long a = key.CheckUpperPrice(scaled), b = key.CheckLowerPrice(scaled);
    if (a != scaled || b != scaled) {
      CString below, above;
      key.GetPriceString(std::min(a, b), below);
      key.GetPriceString(std::max(a, b), above);
      return ctx.Fail("price " + order.text.substr(order.text.rfind('@') + 1) + " in order '" + order.text +
                      "' is not on the tick ladder of " + order.first + " (" + below.str() + " or " + above.str() +
                      ")");
    }
    // With two decimals, 150 becomes 1.5. From here on the premium is a plain double, the form
    // handed to the engine.
    order.price = double(scaled) / double(PowerOfTen(key.GetDecimalPt()));
  }

  std::string out;
  // For other programs: the order, its legs and prices, the margin.
  Records records;
  // The values of each record go by position: index 1 is kind, 6 is price and 8 is margin. A name
  // inserted here shifts the indexes set below.
  records.names = {"order", "kind", "side", "symbol", "second_symbol", "quantity", "price", "second_price", "margin"};
  for (const Order& order : orders) {
    CStockKey& key = keyOf(order.first);
    std::string line;
    // Stays -1.0 as the mark of no result, which the test after the branches looks for.
    double margin = -1.0;
    std::vector<Value> values = {TextValue(order.text), NullValue(), NullValue(), TextValue(Id(key)), NullValue(),
                                 NumberValue(order.qty), NullValue(), NullValue(), NullValue()};
    if (order.kind == Kind::Futures) {
      // The engine is asked for one contract, and Total multiplies by the quantity to the cent.
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyFutures(&key, false, 1);
      line = Id(key) + " x" + std::to_string(order.qty) + " futures: margin " + Total(margin, order.qty) + "  (" +
             FuturesTerms(key, 5, "initial margin per contract") + "; price " + Price(key) + ")";
      values[1] = TextValue("futures");
      values[6] = NumberOfDisplay(Price(key));
    } else if (order.kind == Kind::Spread) {
      CStockKey& second = keyOf(order.second);
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyFuturesM(&key, order.first.c_str(), order.second.c_str(), true,
                                                                1);
      line = Id(key) + "/" + Id(second) + " x" + std::to_string(order.qty) + " spread: margin " + Total(margin, order.qty) +
             "  (" + FuturesTerms(key, 7, "margin per spread") + "; legs " + Price(key) + " / " + Price(second) + ")";
      values[1] = TextValue("spread");
      values[4] = TextValue(Id(second));
      values[6] = NumberOfDisplay(Price(key));
      values[7] = NumberOfDisplay(Price(second));
    } else {
      const JT_BS side = order.side == 'B' ? JT_BS_BUY : JT_BS_SELL;
      // Without a price the option's replayed one for the order's side is used, and the price type
      // passed below tells the engine which case it is.
      const double premium = order.hasPrice ? order.price : CGuaranteeCalcEngine::GetFitPrice(&key, side);
      const CStockKey* underlying = key.GetRelatedStockKey();
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyOption(
          &key, underlying, JT_OFFSET_OPEN, side, order.hasPrice ? JT_PT_GIVEN : JT_PT_MARKET, 1, premium);
      const CStringArray* row = ScheduleRow(key, 10);
      CString kind, strike;
      key.GetExtAttrField(extattr::kOptionGroup, extattr::kSide, kind);
      key.GetExtAttrField(extattr::kOptionGroup, extattr::kStrike, strike);
      line = std::string(side == JT_BS_BUY ? "buy " : "sell ") + Id(key) + " x" + std::to_string(order.qty) + " @ " +
             Amount(premium) + (order.hasPrice ? "" : " (replayed)") + ": margin " + Total(margin, order.qty) +
             "  (multiplier " + Cell(row, 2);
      if (side == JT_BS_SELL)
        line += ", A " + Cell(row, 5) + ", B " + Cell(row, 6) + "; strike " + strike.str() +
                (kind.CompareNoCase("C") == 0 ? " call" : " put") + "; underlying " +
                (underlying ? Id(*underlying) + " " + Price(*underlying) : std::string("none"));
      line += ")";
      values[1] = TextValue("option");
      values[2] = TextValue(side == JT_BS_BUY ? "buy" : "sell");
      values[6] = NumberOfDisplay(Amount(premium));
    }
    // Compares with the exact -1.0 that marks a missing schedule row for futures and spreads. It
    // comes before out is extended, so the line already built for the order is not printed.
    if (order.kind != Kind::Option && margin == -1.0) {
      CString code;
      key.GetFieldString(FIELD_PRODUCT_CODE, code, 0);
      return ctx.Fail("no margin schedule row for " + Id(key) + " (product " + code.str() + ")");
    }
    out += line + "\n";
    values[8] = NumberOfDisplay(Total(margin, order.qty));
    records.rows.push_back(std::move(values));
  }
  ctx.output.out(format == Format::Text ? out : FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
