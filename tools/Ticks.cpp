// zustock ticks: the key's trade series of the replayed day.
#include "Cells.h"
#include "CommandTypes.h"
#include "Format.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kTicksHelp[] =
    "usage: zustock ticks [--data DIR] [--date YYYYMMDD] [--at HH:MM[:SS]] [--last N] [--format text|csv|json] SYMBOL\n"
    "Replays the day up to --at and prints the symbol's trade series as the key\n"
    "holds it: index, time, price, volume, day volume, bid, ask. A symbol\n"
    "without trades prints the title line only. --format csv and json give each\n"
    "record its trading date and calendar date as well.\n"
    "  --last N  only the last N records\n";

// Every option is checked before LoadData, so a bad command line fails before any data is read.
// The text format returns before the trade dates are collected; csv and json reuse the same cells
// and add the two dates to each row.
int Ticks(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
  long last = 0;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error) || !CountOption(args, "--last", 0, last, error)) return ctx.Fail(error);
  if (args.positional.size() != 1) return ctx.Fail("ticks needs exactly one SYMBOL");
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  session.Replay().CatchUp(at);
  // The "#" column has no field to look up: its Field(0) only fills the place, and the row loop
  // starts at column 1 because the index is written by hand.
  const std::vector<Column> columns = {{"#", Field(0), false},
                                       {"time", FIELD_TICK_TIME, false, CellKind::Time},
                                       {"price", FIELD_LAST_PRICE, false},
                                       {"volume", FIELD_TICK_VOLUME, false},
                                       {"total", FIELD_VOLUME, false},
                                       {"bid", FIELD_BEST_BID_PRICE, false},
                                       {"ask", FIELD_BEST_ASK_PRICE, false}};
  CStockKey& key = session.Key(0);
  const int count = key.GetTickCurrentIndex(vq::kReplayTradeTickId);
  // With 500 records, --last 20 starts at 480; --last 0, or a number not below the count, starts
  // at 0. Testing last < count first also keeps the cast to int in range.
  const int first = last > 0 && last < count ? count - int(last) : 0;
  std::vector<std::vector<std::string>> rows;
  for (int index = first; index < count; ++index) {
    std::vector<std::string> row = {std::to_string(index + 1)};
    for (size_t c = 1; c < columns.size(); ++c)
      row.push_back(TickCellText(key, vq::kReplayTradeTickId, index, columns[c].field));
    rows.push_back(std::move(row));
  }
  if (format == Format::Text) {
    ctx.output.out(FormatTable(columns, rows));
    return 0;
  }
  // The calendar date of a record is its trade's: the n-th trade of the
  // symbol's day is record n.
  const vq::ReplaySymbol& symbol = data.symbols[size_t(symbols[0])].replay;
  std::vector<int32_t> dates;
  for (const vq::ReplayEvent& e : symbol.events)
    if (e.trade) dates.push_back(e.date);
  Records records = RecordsOf(columns, rows);
  // These names go by position: the index, the two dates inserted below, then the six remaining
  // table columns. A change to the columns has to be made here too.
  records.names = {"index", "trade_date", "date", "time", "price", "volume", "day_volume", "bid", "ask"};
  for (size_t r = 0; r < records.rows.size(); ++r) {
    std::vector<Value>& row = records.rows[r];
    // Rows start at record `first`, not 0: with first at 480, row 3 takes the date of trade 483. A
    // record beyond the collected trades gets date 0.
    const size_t index = size_t(first) + r;
    row.insert(row.begin() + 1, {DateValue(symbol.tradingDate), DateValue(index < dates.size() ? dates[index] : 0)});
  }
  ctx.output.out(FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
