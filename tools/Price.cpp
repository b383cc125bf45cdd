// zustock price: a price stepped along the symbol's tick-size ladder.
#include <cstdint>

#include "CommandTypes.h"
#include "zustock/dataset/Text.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kPriceHelp[] =
    "usage: zustock price [--data DIR] [--date YYYYMMDD] --symbol SYMBOL up|down|snap PRICE [--steps N]\n"
    "Steps PRICE along the symbol's tick-size ladder: up or down N steps (1 by\n"
    "default), printing each price; snap prints the highest price on the ladder\n"
    "not above PRICE and the lowest not below it.\n";

int Price(const Context& ctx, const Args& args) {
  std::string error;
  long steps = 1;
  if (!CountOption(args, "--steps", 1, steps, error)) return ctx.Fail(error);
  if (!args.options.count("--symbol")) return ctx.Fail("price needs --symbol SYMBOL");
  if (args.positional.size() != 2) return ctx.Fail("price needs up, down or snap and a PRICE");
  const std::string& how = args.positional[0];
  if (how != "up" && how != "down" && how != "snap") return ctx.Fail("unknown direction '" + how + "' (up, down or snap)");
  int64_t micros = 0;
  const std::string& text = args.positional[1];
  if (!ParseMicros(text, micros)) return ctx.Fail("bad price '" + text + "'");
  if (steps > 10000) return ctx.Fail("at most 10000 steps");
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, {args.options.at("--symbol")}, symbols, error)) return ctx.Fail(error);
  const SymbolEntry& entry = data.symbols[size_t(symbols[0])];
  int32_t scaled = 0;
  const int decimals = entry.replay.attr.m_nDecimal;
  if (!HasAtMostDecimals(micros, decimals))
    return ctx.Fail("price " + text + " has more decimals than " + entry.Id() + " (" + std::to_string(decimals) + ")");
  if (!MicrosToScaled(micros, decimals, scaled))
    return ctx.Fail("price " + text + " is above the largest price of " + entry.Id() + " (" +
                    LargestScaledText(decimals) + ")");
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  const CStockKey& key = session.Key(0);
  auto show = [&](long p) {
    CString s;
    key.GetPriceString(p, s);
    return std::string(s.GetString());
  };
  // The ladder holds the prices above 0 up to the largest one a price can
  // be given as here; a step beyond either end is not taken.
  auto onLadder = [](long p) { return p > 0 && p <= INT32_MAX; };
  std::string line = entry.Id() + " " + how + " " + show(scaled) + ":";
  if (how == "snap") {
    // The grid holds 0, the ladder does not: the lowest price not below 0 is its first.
    const long lower = scaled > 0 ? key.CheckLowerPrice(scaled) : key.FindUpperPrice(0);
    for (long p : {key.CheckUpperPrice(scaled), lower}) {
      line += ' ';
      line += onLadder(p) ? show(p) : "--";
    }
  } else {
    long p = scaled;
    for (long i = 0; i < steps; ++i) {
      const long next = how == "up" ? key.FindUpperPrice(p) : key.FindLowerPrice(p);
      if (!onLadder(next)) {
        line += " (end of the ladder)";
        break;
      }
      p = next;
      line += ' ';
      line += show(p);
    }
  }
  ctx.output.out(line + "\n");
  return 0;
}


}  // namespace zustock::tool
