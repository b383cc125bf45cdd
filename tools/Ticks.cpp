// zustock ticks: the key's trade series of the replayed day.
#include "Cells.h"
#include "CommandTypes.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kTicksHelp[] =
    "usage: zustock ticks [--data DIR] [--at HH:MM[:SS]] [--last N] SYMBOL\n"
    "Replays the day up to --at and prints the symbol's trade series as the key\n"
    "holds it: index, time, price, volume, day volume, bid, ask. A symbol\n"
    "without trades prints the title line only.\n"
    "  --last N  only the last N records\n";

int Ticks(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
  long last = 0;
  if (!TimeOption(args, "--at", -1, at, error) || !CountOption(args, "--last", 0, last, error)) return ctx.Fail(error);
  if (args.positional.size() != 1) return ctx.Fail("ticks needs exactly one SYMBOL");
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  session.Replay().CatchUp(at);
  const std::vector<Column> columns = {{"#", Field(0), false},
                                       {"time", FIELD_TICK_TIME, false},
                                       {"price", FIELD_LAST_PRICE, false},
                                       {"volume", FIELD_TICK_VOLUME, false},
                                       {"total", FIELD_VOLUME, false},
                                       {"bid", FIELD_BEST_BID_PRICE, false},
                                       {"ask", FIELD_BEST_ASK_PRICE, false}};
  CStockKey& key = session.Key(0);
  const int count = key.GetTickCurrentIndex(vq::kReplayTradeTickId);
  const int first = last > 0 && last < count ? count - int(last) : 0;
  std::vector<std::vector<std::string>> rows;
  for (int index = first; index < count; ++index) {
    std::vector<std::string> row = {std::to_string(index + 1)};
    for (size_t c = 1; c < columns.size(); ++c)
      row.push_back(TickCellText(key, vq::kReplayTradeTickId, index, columns[c].field));
    rows.push_back(std::move(row));
  }
  ctx.output.out(FormatTable(columns, rows));
  return 0;
}

}  // namespace zustock::tool
