#include "Commands.h"

#include <strings.h>

#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "Cells.h"
#include "CommandTypes.h"
#include "Csv.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

bool LoadData(const Args& args, const char* argv0, DataSet& data, std::string& error) {
  auto it = args.options.find("--data");
  return LoadDataSet(it != args.options.end() ? it->second : DefaultDataFolder(argv0), data, error);
}

// A time option as a time of day; `fallback` when absent.
bool TimeOption(const Args& args, const std::string& name, int fallback, int& out, std::string& error) {
  auto it = args.options.find(name);
  if (it == args.options.end()) {
    out = fallback;
    return true;
  }
  out = ParseClock(it->second);
  if (out < 0) {
    error = "bad time '" + it->second + "' for " + name + " (expected HH:MM:SS)";
    return false;
  }
  return true;
}

// The named symbols as indexes, each once, in the order first named (a
// session holds one key per symbol); false naming the first unknown one.
bool Resolve(const DataSet& data, const std::vector<std::string>& ids, std::vector<int>& out, std::string& error) {
  out.clear();
  std::set<int> named;
  for (const std::string& id : ids) {
    const int i = data.Find(id);
    if (i < 0) {
      error = "unknown symbol " + id;
      return false;
    }
    if (named.insert(i).second) out.push_back(i);
  }
  return true;
}

namespace {

const char kUsage[] =
    "usage: zustock <command> [options]\n"
    "commands:\n"
    "  board  [--data DIR] [--at HH:MM:SS] [--fields LIST] [SYMBOL...]   quote board after replaying the day\n"
    "  replay [--data DIR] [--speed X] [--from HH:MM:SS] [--to HH:MM:SS] SYMBOL...\n"
    "                                                  every update as it happens\n"
    "  ticks  [--data DIR] [--at HH:MM:SS] [--last N] SYMBOL      the key's trade series\n"
    "  price  [--data DIR] --symbol SYMBOL up|down|snap PRICE [--steps N]\n"
    "                                                  steps a price along the tick-size ladder\n"
    "  info   [--data DIR] [SYMBOL...]                 attributes and ids of the data set's symbols\n"
    "  chain  [--data DIR] [--at HH:MM:SS] [--strikes A-B] PRODUCT MONTH   option chain with greeks\n"
    "  margin [--data DIR] [--at HH:MM:SS] ORDER...    margins of futures, spread and option orders\n"
    "  bars   [--data DIR] [--freq N] [--source engine|ticks] [--from HH:MM:SS] [--to HH:MM:SS] SYMBOL\n"
    "                                                  the key's N-minute bars\n"
    "  chart  [--data DIR] [--freq N] [--source engine|ticks] [--out FILE.svg] SYMBOL\n"
    "                                                  candlestick chart of those bars (SVG)\n"
    "Without --data the bundled data set is used. 'zustock <command> --help' tells more.\n";

const std::map<std::string, std::string> kHelp = {
    {"chain", kChainHelp},
    {"margin", kMarginHelp},
    {"bars", kBarsHelp},
    {"chart", kChartHelp},
    {"board",
     "usage: zustock board [--data DIR] [--at HH:MM:SS] [--fields LIST] [SYMBOL...]\n"
     "Replays the trading day up to --at (the end of the day by default) and prints\n"
     "one row per symbol (the default board's symbols when none is named), one\n"
     "column per field, each cell the key's display text.\n"
     "  --fields LIST  comma-separated field names or ids; names:\n"
     "                 " + FieldNames() + "\n"
     "Times run on the trading day's clock: a TAIFEX day begins with the night\n"
     "session at 15:00:00 (of the previous calendar day) and 01:00:00 lies in it.\n"},
    {"replay",
     "usage: zustock replay [--data DIR] [--speed X] [--from HH:MM:SS] [--to HH:MM:SS] SYMBOL...\n"
     "Plays the day of the named symbols through the engine's notifications and\n"
     "prints each update as it happens: the time, the trade or book display, and\n"
     "the board cells that changed. Updates before --from are applied silently.\n"
     "  --speed X  the recorded pace times X (2 = twice as fast), from 0.01 to\n"
     "             1000000; 0, the default, as fast as possible\n"},
    {"ticks",
     "usage: zustock ticks [--data DIR] [--at HH:MM:SS] [--last N] SYMBOL\n"
     "Replays the day up to --at and prints the symbol's trade series as the key\n"
     "holds it: index, time, price, volume, day volume, bid, ask.\n"
     "  --last N  only the last N records\n"},
    {"price",
     "usage: zustock price [--data DIR] --symbol SYMBOL up|down|snap PRICE [--steps N]\n"
     "Steps PRICE along the symbol's tick-size ladder: up or down N steps (1 by\n"
     "default), printing each price; snap prints the highest price on the ladder\n"
     "not above PRICE and the lowest not below it.\n"},
    {"info",
     "usage: zustock info [--data DIR] [SYMBOL...]\n"
     "Sets a key up for each symbol (all when none is named) and prints its\n"
     "attributes and ids.\n"},
};

constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 1e6;


// Options all take a value; anything else starting with "--" is unknown.
bool ParseArgs(int argc, const char* const* argv, const std::set<std::string>& allowed, Args& args,
               std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      args.help = true;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      if (!allowed.count(arg)) {
        error = "unknown option " + arg;
        return false;
      }
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      args.options[arg] = argv[++i];
      continue;
    }
    args.positional.push_back(arg);
  }
  return true;
}



bool CountOption(const Args& args, const std::string& name, long fallback, long& out, std::string& error) {
  auto it = args.options.find(name);
  if (it == args.options.end()) {
    out = fallback;
    return true;
  }
  int64_t v = 0;
  if (!ParseUnsigned(it->second, v) || v < 1 || v > 1000000000) {
    error = "bad count '" + it->second + "' for " + name;
    return false;
  }
  out = long(v);
  return true;
}

int Board(const Context& ctx, const Args& args) {
  std::string error;
  std::vector<Column> columns = DefaultColumns();
  int at = -1;
  if (args.options.count("--fields") && !ParseColumns(args.options.at("--fields"), columns, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error)) return ctx.Fail(error);
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  if (symbols.empty())
    for (size_t i = 0; i < data.symbols.size(); ++i)
      if (data.symbols[i].board) symbols.push_back(int(i));
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  session.Replay().CatchUp(at);
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < session.KeyCount(); ++i) rows.push_back(RowCells(session.Key(i), columns));
  ctx.output.out(FormatTable(columns, rows));
  return 0;
}

int Replay(const Context& ctx, const Args& args) {
  std::string error;
  int from = -1, to = -1;
  double speed = 0;
  if (!TimeOption(args, "--from", -1, from, error) || !TimeOption(args, "--to", -1, to, error)) return ctx.Fail(error);
  if (args.options.count("--speed")) {
    const std::string& text = args.options.at("--speed");
    char* end = nullptr;
    speed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(speed >= 0)) return ctx.Fail("bad speed '" + text + "'");
    // Slower than a hundredth, a day's gap between trades would sleep for
    // months; the bounds also keep every wait a finite, representable time.
    if (speed != 0 && (speed < kMinSpeed || speed > kMaxSpeed))
      return ctx.Fail("speed " + text + " out of range (0, or 0.01 to 1000000)");
  }
  if (args.positional.empty()) return ctx.Fail("replay needs at least one SYMBOL");
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  vq::Replay& replay = session.Replay();
  if (from >= 0 && to >= 0 && replay.Position(to) < replay.Position(from))
    return ctx.Fail("--to " + FormatClock(to) + " lies before --from " + FormatClock(from));
  // Everything before --from, applied at once (one step back from the
  // day's start would be the whole day).
  if (from >= 0 && replay.Position(from) > 0) replay.CatchUp((from + 86399) % 86400);

  const std::vector<Column>& columns = DefaultColumns();
  std::vector<std::vector<std::string>> shown;
  for (int i = 0; i < session.KeyCount(); ++i) shown.push_back(RowCells(session.Key(i), columns));
  auto printed = [&](int i, const vq::ReplayEvent& e) {
    std::string line = FormatClock(e.time) + "  " + data.symbols[size_t(symbols[size_t(i)])].Id();
    auto price = [&](int32_t p) {
      if (p == vq::kReplayNoValue || p <= 0) return std::string("--");
      CString text;
      session.Key(i).GetPriceString(p, text);
      return std::string(text.GetString());
    };
    auto lots = [](int32_t v) { return v == vq::kReplayNoValue ? std::string("--") : std::to_string(v); };
    if (e.trade) line += "  trade " + price(e.price) + " x " + std::to_string(e.volume);
    if (e.book && !e.trade)
      line += "  book " + price(e.bid[0]) + " x " + lots(e.bidVolume[0]) + " / " + price(e.ask[0]) + " x " + lots(e.askVolume[0]);
    std::vector<std::string> now = RowCells(session.Key(i), columns);
    for (size_t c = 2; c < columns.size(); ++c)
      if (now[c] != shown[size_t(i)][c]) line += "  " + columns[c].title + "=" + now[c];
    shown[size_t(i)] = std::move(now);
    ctx.output.out(line + "\n");
  };
  const int limit = to < 0 ? -1 : to;
  if (speed <= 0) {
    replay.Play(limit, printed);
    return 0;
  }
  // Paced: one second of the recording at a time, slept in between.
  int previous = -1;
  for (int next = replay.NextTime(); next >= 0; next = replay.NextTime()) {
    if (limit >= 0 && replay.Position(next) > replay.Position(limit)) break;
    if (previous >= 0) {
      const double wait = (replay.Position(next) - replay.Position(previous)) / speed;
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    replay.Play(next, printed);
    previous = next;
  }
  return 0;
}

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
    for (long p : {key.CheckUpperPrice(scaled), lower}) line += " " + (onLadder(p) ? show(p) : "--");
  } else {
    long p = scaled;
    for (long i = 0; i < steps; ++i) {
      const long next = how == "up" ? key.FindUpperPrice(p) : key.FindLowerPrice(p);
      if (!onLadder(next)) {
        line += " (end of the ladder)";
        break;
      }
      p = next;
      line += " " + show(p);
    }
  }
  ctx.output.out(line + "\n");
  return 0;
}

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

}  // namespace

int RunProgram(int argc, const char* const* argv, const Output& output) {
  const Context ctx{output, argc > 0 ? argv[0] : nullptr};
  if (argc < 2) {
    output.err(kUsage);
    return 2;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    output.out(kUsage);
    return 0;
  }
  static const std::map<std::string, std::pair<int (*)(const Context&, const Args&), std::set<std::string>>> commands = {
      {"board", {&Board, {"--data", "--at", "--fields"}}},
      {"replay", {&Replay, {"--data", "--speed", "--from", "--to"}}},
      {"ticks", {&Ticks, {"--data", "--at", "--last"}}},
      {"price", {&Price, {"--data", "--symbol", "--steps"}}},
      {"info", {&Info, {"--data"}}},
      {"chain", {&Chain, {"--data", "--at", "--strikes"}}},
      {"margin", {&Margin, {"--data", "--at"}}},
      {"bars", {&Bars, {"--data", "--freq", "--source", "--from", "--to"}}},
      {"chart", {&Chart, {"--data", "--freq", "--source", "--out"}}},
  };
  auto it = commands.find(command);
  if (it == commands.end()) return ctx.Fail("unknown command " + command + " (see zustock --help)");
  Args args;
  std::string error;
  if (!ParseArgs(argc - 2, argv + 2, it->second.second, args, error)) return ctx.Fail(error);
  if (args.help) {
    output.out(kHelp.at(command));
    return 0;
  }
  return it->second.first(ctx, args);
}

}  // namespace zustock::tool
