// zustock board: the quote board after replaying the day.
#include "Cells.h"
#include "CommandTypes.h"
#include "Format.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

// Prints one row of display texts per symbol as the key stands at a chosen time of the replayed
// day. Board checks its options, resolves the symbols, opens a session on them and replays up to
// --at, then RowCells reads each key and FormatCells lays out the result. The cells must be read
// after CatchUp, because they show the key's state at that moment.
std::string BoardHelp() {
  return "usage: zustock board [--data DIR] [--date YYYYMMDD] [--at HH:MM[:SS]] [--fields LIST] [--format text|csv|json] [SYMBOL...]\n"
         "Replays the trading day up to --at (the end of the day by default) and prints\n"
         "one row per symbol (the default board's symbols when none is named), one\n"
         "column per field, each cell the key's display text.\n"
         "  --fields LIST  comma-separated field names or ids; names:\n"
         "                 " + FieldNames() + "\n"
         "Times run on the trading day's clock: a TAIFEX day begins with the night\n"
         "session at 15:00:00 (of the previous calendar day) and 01:00:00 lies in it.\n";
}

int Board(const Context& ctx, const Args& args) {
  std::string error;
  std::vector<Column> columns = DefaultColumns();
  int at = -1;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (args.options.count("--fields") && !ParseColumns(args.options.at("--fields"), columns, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error)) return ctx.Fail(error);
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  // Only when no symbol was named do the entries marked for the board fill the list, in the data
  // set's order.
  if (symbols.empty())
    for (size_t i = 0; i < data.symbols.size(); ++i)
      if (data.symbols[i].board) symbols.push_back(int(i));
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  // Without --at the value is still -1, which replays the whole day.
  session.Replay().CatchUp(at);
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < session.KeyCount(); ++i) rows.push_back(RowCells(session.Key(i), columns));
  ctx.output.out(FormatCells(format, columns, rows));
  return 0;
}

}  // namespace zustock::tool
