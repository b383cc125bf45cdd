// zustock info: the attributes and ids of the data set's symbols.
#include <cstdio>

#include "CommandTypes.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kInfoHelp[] =
    "usage: zustock info [--data DIR] [SYMBOL...]\n"
    "Sets a key up for each symbol (all when none is named) and prints its\n"
    "attributes and ids.\n";

namespace {

std::string KeyLine(const CStockKey& key) {
  CString id, shortId, name, currency;
  key.GetID(id, 0);
  key.GetID(shortId, 1);
  key.GetName(name);
  key.GetCurrency(currency);
  char text[256];
  std::snprintf(text, sizeof text, "%-18s %-15s %-20s exch %d  type %d  decimals %d  spread %d  currency %s  sections",
                id.GetString(), shortId.GetString(), name.GetString(), key.GetExchID(), key.GetSymbolType(),
                key.GetDecimalPt(), key.GetSpreadType(), currency.GetString());
  std::string line = text;
  for (int i = 0; i < 4; ++i)
    if (key.GetDefaultTradeTime(i) > 0) {
      line += ' ';
      line += std::to_string(long(key.GetDefaultTradeTime(i)));
    }
  return line + "\n";
}

}  // namespace

int Info(const Context& ctx, const Args& args) {
  std::string error;
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  if (symbols.empty())
    for (size_t i = 0; i < data.symbols.size(); ++i) symbols.push_back(int(i));
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  std::string out;
  for (int i = 0; i < session.KeyCount(); ++i) out += KeyLine(session.Key(i));
  ctx.output.out(out);
  return 0;
}

}  // namespace zustock::tool
