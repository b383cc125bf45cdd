// zustock bars: the N-minute bars the key builds of the replayed day.
#include <cstdio>

#include "CommandTypes.h"
#include "zustock/dataset/Text.h"
#include "DayBars.h"
#include "Format.h"
#include "TickBars.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

// Replays one symbol's whole day and prints its bars, as an aligned table or as csv/json records.
// Bars checks the options first, then OpenDay loads the data, opens a session on the single symbol
// and replays it, and BuildSourceBars fills the bar list from key 0 of that session. The replay
// has to finish before the bars are built, since they come from what the key has gathered by then.
// The helpers return false with an error text, which Bars hands to ctx.Fail.
const char kBarsHelp[] =
    "usage: zustock bars [--data DIR] [--date YYYYMMDD] [--freq N] [--source engine|ticks] [--from TIME] [--to TIME]\n"
    "                   [--format text|csv|json] SYMBOL\n"
    "Replays the day and prints the N-minute bars (1 by default; N one of 1, 2, 3,\n"
    "5, 10, 15, 20, 30, 45, 60, 90, 120, 135, 180) that the symbol's key builds\n"
    "from the engine's one-minute bars, merged on the grid of its trading\n"
    "sections: one line per bar with the trade date, the calendar date, the\n"
    "bar's start, open, high, low, close and volume. A bar groups N minutes\n"
    "counted from its section's start (15:00, 08:45), whatever the series'\n"
    "first trade, so the bars of every symbol of the sections start together;\n"
    "no bar comes before the first trade, and the last of a section may be\n"
    "shorter. A minute without trades after the first one is carried: the last\n"
    "price as open, high, low and close, volume 0.\n"
    "--from and --to keep the bars between them on the trading day's clock,\n"
    "which begins with the night session (15:00 of the previous trading day).\n"
    "--source ticks prints instead the minute series the key builds itself from\n"
    "the symbol's trades (every bar from the first section's start, empty ones\n"
    "repeating the last price with volume 0), to compare the two paths.\n";

// Without --freq the fallback is taken as it is, with no IsBarLength check, so a caller must pass
// a permitted length. On failure minutes keeps its old value.
bool ParseBarLength(const Args& args, long fallback, int& minutes, std::string& error) {
  auto it = args.options.find("--freq");
  if (it == args.options.end()) {
    minutes = int(fallback);
    return true;
  }
  int64_t v = 0;
  // Both tests come before the cast to int below: "x" fails the parse, while 7 parses but is no
  // permitted length.
  if (!ParseUnsigned(it->second, v) || !IsBarLength(long(v))) {
    error = "bad bar length '" + it->second + "' for --freq (1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120, 135 or 180)";
    return false;
  }
  minutes = int(v);
  return true;
}

// The symbol count is checked before any data is loaded, so a wrong call fails at once. On success
// the session holds exactly one key, number 0, already replayed to the end of the day (-1 means no
// time limit).
bool OpenDay(const Context& ctx, const Args& args, DataSet& data, Session& session, std::string& error) {
  if (args.positional.size() != 1) {
    error = "needs exactly one SYMBOL";
    return false;
  }
  if (!LoadData(args, ctx.argv0, data, error)) return false;
  const int index = FindSymbol(data, args.positional[0], error);
  if (index < 0) return false;
  if (!session.Open(data, {index}, error)) return false;
  session.Replay().CatchUp(-1);
  return true;
}

int Bars(const Context& ctx, const Args& args) {
  std::string error;
  int minutes = 1, from = -1, to = -1;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (!ParseBarLength(args, 1, minutes, error) || !TimeOption(args, "--from", -1, from, error) ||
      !TimeOption(args, "--to", -1, to, error))
    return ctx.Fail(error);
  DataSet data;
  Session session;
  if (!OpenDay(ctx, args, data, session, error)) return ctx.Fail("bars " + error);
  vq::Replay& replay = session.Replay();
  // Limits are compared by their position on the trading day, not as plain seconds: --from 15:00
  // --to 05:00 is 54000 to 18000 seconds, yet a valid range across the night session.
  if (from >= 0 && to >= 0 && replay.Position(to) < replay.Position(from))
    return ctx.Fail("--to " + FormatClock(to) + " lies before --from " + FormatClock(from));
  CStockKey& key = session.Key(0);
  std::vector<ZUHistData> bars;
  if (!BuildSourceBars(args, key, minutes, bars, error)) return ctx.Fail(args.positional[0] + ": " + error);
  auto price = [&](long p) {
    CString text;
    key.GetPriceString(p, text);
    return std::string(text.GetString());
  };
  std::string out = "trade date  date      time      open      high       low     close    volume\n";
  Records records;
  records.names = {"trade_date", "date", "time", "open", "high", "low", "close", "volume"};
  for (const ZUHistData& b : bars) {
    // The bar's time is a decimal HHMMSS number: 134500 gives 13 * 3600 + 45 * 60 + 0 = 49500
    // seconds.
    const int t = b.m_nTime / 10000 * 3600 + b.m_nTime / 100 % 100 * 60 + b.m_nTime % 100;
    // Both limits are inclusive and test the bar's start alone, so --to 10:00 keeps the bar that
    // starts at 10:00.
    if (from >= 0 && replay.Position(t) < replay.Position(from)) continue;
    if (to >= 0 && replay.Position(t) > replay.Position(to)) continue;
    // Records reuse the table's price text, so both forms take their decimals from the key.
    if (format != Format::Text) {
      records.rows.push_back({DateValue(b.m_nTradeDate), DateValue(b.m_nDate), TimeValue(t),
                              NumberOfDisplay(price(b.m_nOpen)), NumberOfDisplay(price(b.m_nHigh)),
                              NumberOfDisplay(price(b.m_nLow)), NumberOfDisplay(price(b.m_nClose)),
                              NumberValue(long(b.m_dVolume))});
      continue;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%-10d  %-8d  %s  %8s  %8s  %8s  %8s  %8.0f\n", int(b.m_nTradeDate),
                  int(b.m_nDate), FormatClock(t).c_str(), price(b.m_nOpen).c_str(), price(b.m_nHigh).c_str(),
                  price(b.m_nLow).c_str(), price(b.m_nClose).c_str(), b.m_dVolume);
    out += line;
  }
  ctx.output.out(format == Format::Text ? out : FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
