// zustock margin: the margins of futures orders, calendar spreads and
// option orders at the replayed prices, computed by the margin engine over
// the data set's margin schedule (info table 12), with the inputs it used.
#include <strings.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandTypes.h"
#include "zustock/dataset/Text.h"
#include "zustock/dataset/Session.h"
#include "zustock/Codes.h"
#include "zustock/GuaranteeCalcEngine.h"
#include "zustock/StockKey.h"

namespace zustock::tool {

const char kMarginHelp[] =
    "usage: zustock margin [--data DIR] [--at HH:MM:SS] ORDER...\n"
    "Replays the trading day up to --at (the end of the day by default) and prints\n"
    "the margin of each order with the schedule row and the prices it used.\n"
    "  ORDER  [buy:|sell:]SYMBOL[/SYMBOL][:QTY][@PRICE]\n"
    "         a futures SYMBOL: the initial margin of QTY contracts (1 by default);\n"
    "         FIRST/SECOND: the margin of QTY calendar spreads of two futures;\n"
    "         buy:/sell: and an option SYMBOL: the option order's margin, at the\n"
    "         premium PRICE when given, else at the option's replayed price; a\n"
    "         seller's margin is valued against the option's underlying.\n"
    "The schedule is the data set's info document of type 12 (info/12-*.xml).\n";

namespace {

enum class Kind { Futures, Spread, Option };

struct Order {
  std::string text;
  Kind kind = Kind::Futures;
  int side = 0;  // 'B', 'S' or 0
  std::string first, second;
  long qty = 1;
  bool hasPrice = false;
  double price = 0;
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
  for (const auto& [prefix, side] : {std::pair<const char*, int>{"buy:", 'B'}, {"sell:", 'S'}})
    if (strncasecmp(rest.c_str(), prefix, std::strlen(prefix)) == 0) {
      order.side = side;
      rest = rest.substr(std::strlen(prefix));
    }
  const size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    int64_t micros = 0;
    if (!ParseMicros(rest.substr(at + 1), micros) || micros <= 0) {
      error = "bad price in order '" + text + "'";
      return false;
    }
    order.hasPrice = true;
    order.price = double(micros) / 1e6;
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
    if (row && row->GetSize() >= int(columns) && row->GetAt(0).CompareNoCase(code) == 0) return row;
  }
  return nullptr;
}

std::string Cell(const CStringArray* row, int column) { return row ? std::string(row->GetAt(column).GetString()) : "?"; }

// Amounts and prices as the exchange writes them: no decimals unless needed.
std::string Amount(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The terms of a futures row as the margin engine applies them: the rate
// of a percentage row, else the fixed amount of `column`.
std::string FuturesTerms(const CStockKey& key, int column, const char* what) {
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

int Margin(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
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
  if (!Resolve(data, ids, symbols, error)) return ctx.Fail(error);
  // Kinds follow the symbols' types, checked before anything is replayed.
  for (Order& order : orders) {
    const int type = data.symbols[size_t(FindSymbol(data, order.first, error))].replay.attr.m_nSymbolType;
    if (order.kind == Kind::Spread) {
      const int second = data.symbols[size_t(FindSymbol(data, order.second, error))].replay.attr.m_nSymbolType;
      if (!IsFutures(type) || !IsFutures(second)) return ctx.Fail("a spread '" + order.text + "' takes two futures");
      continue;
    }
    if (IsOption(type)) {
      if (!order.side) return ctx.Fail("an option order '" + order.text + "' needs buy: or sell:");
      order.kind = Kind::Option;
    } else if (!IsFutures(type)) {
      return ctx.Fail(order.first + " is neither a futures nor an option symbol");
    } else if (order.hasPrice) {
      return ctx.Fail("a futures order '" + order.text + "' takes no price");
    }
  }
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  session.Replay().CatchUp(at);
  auto keyOf = [&](const std::string& id) -> CStockKey& {
    return session.Key(int(std::find(symbols.begin(), symbols.end(), FindSymbol(data, id, error)) - symbols.begin()));
  };

  std::string out;
  for (const Order& order : orders) {
    CStockKey& key = keyOf(order.first);
    const double qty = double(order.qty);
    std::string line;
    double margin = -1.0;
    if (order.kind == Kind::Futures) {
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyFutures(&key, false, qty);
      line = Id(key) + " x" + std::to_string(order.qty) + " futures: margin " + Amount(margin) + "  (" +
             FuturesTerms(key, 5, "initial margin per contract") + "; price " + Price(key) + ")";
    } else if (order.kind == Kind::Spread) {
      CStockKey& second = keyOf(order.second);
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyFuturesM(&key, order.first.c_str(), order.second.c_str(), true,
                                                                qty);
      line = Id(key) + "/" + Id(second) + " x" + std::to_string(order.qty) + " spread: margin " + Amount(margin) +
             "  (" + FuturesTerms(key, 7, "margin per spread") + "; legs " + Price(key) + " / " + Price(second) + ")";
    } else {
      const JT_BS side = order.side == 'B' ? JT_BS_BUY : JT_BS_SELL;
      const double premium = order.hasPrice ? order.price : CGuaranteeCalcEngine::GetFitPrice(&key, side);
      const CStockKey* underlying = key.GetRelatedStockKey();
      margin = CGuaranteeCalcEngine::CalcGuaranteeMoneyOption(
          &key, underlying, JT_OFFSET_OPEN, side, order.hasPrice ? JT_PT_GIVEN : JT_PT_MARKET, qty, premium);
      const CStringArray* row = ScheduleRow(key, 10);
      CString kind, strike;
      key.GetExtAttrField(3, "V4", kind);
      key.GetExtAttrField(3, "V3", strike);
      line = std::string(side == JT_BS_BUY ? "buy " : "sell ") + Id(key) + " x" + std::to_string(order.qty) + " @ " +
             Amount(premium) + (order.hasPrice ? "" : " (replayed)") + ": margin " + Amount(margin) +
             "  (multiplier " + Cell(row, 2);
      if (side == JT_BS_SELL)
        line += ", A " + Cell(row, 5) + ", B " + Cell(row, 6) + "; strike " + strike.str() +
                (kind.CompareNoCase("C") == 0 ? " call" : " put") + "; underlying " +
                (underlying ? Id(*underlying) + " " + Price(*underlying) : std::string("none"));
      line += ")";
    }
    if (order.kind != Kind::Option && margin == -1.0) {
      CString code;
      key.GetFieldString(FIELD_PRODUCT_CODE, code, 0);
      return ctx.Fail("no margin schedule row for " + Id(key) + " (product " + code.str() + ")");
    }
    out += line + "\n";
  }
  ctx.output.out(out);
  return 0;
}

}  // namespace zustock::tool
