/*
 * Turns one command line into a call of the command it names, and holds the option and symbol
 * readers that the commands share. The first argument picks an entry of a fixed table; that
 * entry's option list configures the parser, and the parsed options and operands go to the entry's
 * function, whose return value becomes the exit status. Options stay text up to that point, so a
 * bad date or count is reported by the command that reads it through the helpers here. Text leaves
 * through two callbacks, one for results and one for errors, which lets the same dispatch run on
 * streams or on another receiver.
 */
#include "Commands.h"

#include <strings.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Cells.h"
#include "CommandTypes.h"
#include "zustock/Version.h"
#include "zustock/dataset/Text.h"
#include "zustock/dataset/DataSet.h"

namespace zustock::tool {

bool LoadData(const Args& args, const char* argv0, DataSet& data, std::string& error) {
  auto it = args.options.find("--data");
  const std::string folder = it != args.options.end() ? it->second : DefaultDataFolder(argv0);
  // Stays 0 without --date, and LoadDataSet then receives 0 as the date.
  int64_t date = 0;
  if (auto d = args.options.find("--date"); d != args.options.end()) {
    const std::string& text = d->second;
    // The length test comes first, so the number has at most eight digits and the cast to int32_t
    // below cannot overflow. The month is cut from the middle: 20211305 / 100 % 100 is 13, which
    // is refused.
    if (text.size() != 8 || !ParseUnsigned(text, date) || date / 100 % 100 < 1 || date / 100 % 100 > 12 ||
        date % 100 < 1 || date % 100 > 31) {
      error = "bad date '" + text + "' for --date (expected YYYYMMDD)";
      return false;
    }
  }
  return LoadDataSet(folder, int32_t(date), data, error);
}

bool TimeOption(const Args& args, const std::string& name, int fallback, int& out, std::string& error) {
  auto it = args.options.find(name);
  if (it == args.options.end()) {
    out = fallback;
    return true;
  }
  const std::string& text = it->second;
  // Five characters are taken as HH:MM and completed, so 09:30 is parsed as 09:30:00. A negative
  // result marks a bad time; out holds it even when false is returned.
  out = ParseClock(text.size() == 5 ? text + ":00" : text);
  if (out < 0) {
    error = "bad time '" + text + "' for " + name + " (expected HH:MM or HH:MM:SS)";
    return false;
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
  // The upper limit also keeps the value within a 32-bit long. On failure out is left as the
  // caller had it.
  if (!ParseUnsigned(it->second, v) || v < 1 || v > 1000000000) {
    error = "bad count '" + it->second + "' for " + name;
    return false;
  }
  out = long(v);
  return true;
}

int FindSymbol(const DataSet& data, const std::string& id, std::string& error) {
  // An exact match wins before suffixes are considered, so a full id is never ambiguous.
  const int exact = data.Find(id);
  if (exact >= 0) return exact;
  // Without its market suffix (".TF", ".TW"), an id names the one symbol
  // that carries it.
  std::vector<int> found;
  // An id that contains a dot is not searched again, since it already names a suffix.
  if (id.find('.') == std::string::npos)
    for (size_t i = 0; i < data.symbols.size(); ++i) {
      const std::string full = data.symbols[i].Id();
      const size_t dot = full.rfind('.');
      // The last dot must stand exactly where the given id ends, so TX202108 (8 characters)
      // matches TX202108.TF but TX2021 does not. A symbol without a dot gives npos and cannot
      // match.
      if (dot == id.size() && strncasecmp(full.c_str(), id.c_str(), dot) == 0) found.push_back(int(i));
    }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    error = "unknown symbol " + id;
  } else {
    error = "ambiguous symbol " + id + " (";
    for (size_t i = 0; i < found.size(); ++i) error += (i ? ", " : "") + data.symbols[size_t(found[i])].Id();
    error += ")";
  }
  return -1;
}

bool Resolve(const DataSet& data, const std::vector<std::string>& ids, std::vector<int>& out, std::string& error) {
  out.clear();
  // Duplicates are found by index rather than by text, so TX202108 and TX202108.TF count as one
  // symbol when both resolve to it.
  std::set<int> named;
  for (const std::string& id : ids) {
    const int i = FindSymbol(data, id, error);
    // out keeps the symbols resolved so far; callers should use it only after true.
    if (i < 0) return false;
    if (named.insert(i).second) out.push_back(i);
  }
  return true;
}

namespace {

const char kUsage[] =
    "usage: zustock <command> [options]   (zustock --version: the version)\n"
    "commands:\n"
    "  board  [--data DIR] [--date YYYYMMDD] [--at TIME] [--fields LIST] [SYMBOL...]   quote board after replaying the day\n"
    "  replay [--data DIR] [--date YYYYMMDD] [--speed X] [--from TIME] [--to TIME] SYMBOL...\n"
    "                                                  every update as it happens\n"
    "  ticks  [--data DIR] [--date YYYYMMDD] [--at TIME] [--last N] SYMBOL      the key's trade series\n"
    "  price  [--data DIR] [--date YYYYMMDD] --symbol SYMBOL up|down|snap PRICE [--steps N]\n"
    "                                                  steps a price along the tick-size ladder\n"
    "  info   [--data DIR] [--date YYYYMMDD] [SYMBOL...]                 attributes and ids of the data set's symbols\n"
    "  chain  [--data DIR] [--date YYYYMMDD] [--at TIME] [--strikes A-B] [--stale MIN] PRODUCT MONTH   option chain with greeks\n"
    "  margin [--data DIR] [--date YYYYMMDD] [--at TIME] ORDER...        margins of futures, spread and option orders\n"
    "  bars   [--data DIR] [--date YYYYMMDD] [--freq N] [--source engine|ticks] [--from TIME] [--to TIME] SYMBOL\n"
    "                                                  the key's N-minute bars\n"
    "  chart  [--data DIR] [--date YYYYMMDD] [--freq N] [--source engine|ticks] [--out FILE.svg] SYMBOL\n"
    "                                                  candlestick chart of those bars (SVG)\n"
    "  serve  [--data DIR] [--date YYYYMMDD] [--speed X] [--from TIME] [--to TIME] [--listen HOST:PORT]\n"
    "                                                  the day live in a browser\n"
    "--format text|csv|json on board, replay, ticks, bars, chain, margin and info\n"
    "prints the table for other programs (see the README).\n"
    "TIME is HH:MM or HH:MM:SS on the trading day's clock. An option's value\n"
    "follows it or '=' (--at=10:00); an option is given at most once; after\n"
    "'--' every argument is a SYMBOL (or the command's other operands). A\n"
    "SYMBOL may leave out its market suffix (TX202108 for TX202108.TF) where\n"
    "only one symbol carries the rest.\n"
    "Without --data the bundled data set is used. --date YYYYMMDD picks one\n"
    "trading day of a folder (default: the whole symbols.ini set, or the newest\n"
    "day of the exchange's daily files in a folder without one).\n"
    "Without --data the bundled data set is used. 'zustock <command> --help' tells more.\n";

using Command = int (*)(const Context&, const Args&);

// One row of the command table. An option missing from the list is rejected by ParseArgs before
// the command runs, so a new option must be added here as well as read by the command.
struct CommandSpec {
  Command run;
  std::vector<std::string> options;  // each takes one value
  std::string (*help)();
};

// Wraps a constant help text in a function, so that it fits the same pointer type as BoardHelp,
// which is a function already.
template <const char* Text>
std::string Fixed() {
  return Text;
}

const std::map<std::string, CommandSpec>& Commands() {
  static const std::map<std::string, CommandSpec> commands = {
      {"board", {&Board, {"--data", "--date", "--at", "--fields", "--format"}, &BoardHelp}},
      {"replay", {&Replay, {"--data", "--date", "--speed", "--from", "--to", "--format"}, &Fixed<kReplayHelp>}},
      {"ticks", {&Ticks, {"--data", "--date", "--at", "--last", "--format"}, &Fixed<kTicksHelp>}},
      {"price", {&Price, {"--data", "--date", "--symbol", "--steps"}, &Fixed<kPriceHelp>}},
      {"info", {&Info, {"--data", "--date", "--format"}, &Fixed<kInfoHelp>}},
      {"chain", {&Chain, {"--data", "--date", "--at", "--strikes", "--stale", "--format"}, &Fixed<kChainHelp>}},
      {"margin", {&Margin, {"--data", "--date", "--at", "--format"}, &Fixed<kMarginHelp>}},
      {"bars", {&Bars, {"--data", "--date", "--freq", "--source", "--from", "--to", "--format"}, &Fixed<kBarsHelp>}},
      {"chart", {&Chart, {"--data", "--date", "--freq", "--source", "--out"}, &Fixed<kChartHelp>}},
      {"serve", {&Serve, {"--data", "--date", "--speed", "--from", "--to", "--listen", "--queue"}, &Fixed<kServeHelp>}},
  };
  return commands;
}

// The command's arguments through the parser: every option takes one value
// (after a space or '='), none may be given twice, and the rest are the
// command's operands.
bool ParseArgs(int argc, const char* const* argv, const CommandSpec& spec, Args& args, std::string& error) {
  CLI::App app;
  // Removes the library's own help flag, which would end parsing with an exception; the plain flag
  // added below is only counted.
  app.set_help_flag();
  // Keeps an argument that begins with a slash an operand.
  app.allow_windows_style_options(false);
  CLI::Option* help = app.add_flag("-h,--help");
  std::map<std::string, std::pair<CLI::Option*, std::vector<std::string>>> values;
  // All entries exist before the options are bound, and map nodes do not move, so the references
  // the parser holds to the vectors stay valid through the parse.
  for (const std::string& name : spec.options) values[name].second = {};
  // TakeAll collects repeated values instead of failing, which leaves the duplicate check below to
  // word the error. Without extra arguments each occurrence takes one value, and the words after
  // it remain operands.
  for (auto& [name, slot] : values)
    slot.first = app.add_option(name, slot.second)
                     ->expected(1)
                     ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                     ->allow_extra_args(false);
  app.add_option("operands", args.positional);
  // The parser takes the arguments last first.
  std::vector<std::string> reversed;
  for (int i = argc - 1; i >= 0; --i) reversed.emplace_back(argv[i]);
  try {
    // ExtrasError derives from ParseError, so its handler has to come first.
    app.parse(reversed);
  } catch (const CLI::ExtrasError&) {
    const std::vector<std::string> rest = app.remaining();
    error = "unknown option " + (rest.empty() ? std::string("?") : rest.front());
    return false;
  } catch (const CLI::ParseError& e) {
    // Relies on the library's message beginning with the option's name and a colon to tell which
    // option lacks its value.
    for (auto& [name, slot] : values)
      if (std::string(e.what()).rfind(name + ":", 0) == 0) {
        error = name + " needs a value";
        return false;
      }
    error = e.what();
    return false;
  }
  // Reached only after a successful parse, so an unknown option beside --help is still reported as
  // an error.
  args.help = help->count() > 0;
  for (auto& [name, slot] : values) {
    if (slot.first->count() > 1) {
      error = name + " given more than once";
      return false;
    }
    // An empty value ("--fields ''") is a value the command judges.
    if (slot.first->count() == 1) args.options[name] = slot.second.empty() ? std::string() : slot.second.front();
  }
  return true;
}

}  // namespace

int RunProgram(int argc, const char* const* argv, const Output& output) {
  // argc may be 0, in which case there is no program name to pass on.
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
  if (command == "--version") {
    output.out(std::string("zustock ") + zuStockVersion() + "\n");
    return 0;
  }
  auto it = Commands().find(command);
  if (it == Commands().end()) return ctx.Fail("unknown command " + command + " (see zustock --help)");
  Args args;
  std::string error;
  // The program and command names are skipped; the parser sees only what follows them.
  if (!ParseArgs(argc - 2, argv + 2, it->second, args, error)) return ctx.Fail(error);
  if (args.help) {
    output.out(it->second.help());
    return 0;
  }
  return it->second.run(ctx, args);
}

int RunOnStreams(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  int writeError = 0;
  // Each text is flushed at once, so a full disk or closed pipe shows at the text that met it. The
  // first error is kept and later output dropped, while the command itself runs on to its end.
  const Output output{[&](const std::string& text) {
                        if (writeError) return;
                        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
                          writeError = errno ? errno : EIO;
                      },
                      [&](const std::string& text) { std::fwrite(text.data(), 1, text.size(), err); }};
  const int status = RunProgram(argc, argv, output);
  if (!writeError && std::fflush(out) != 0) writeError = errno ? errno : EIO;
  // A failed write overrides the command's own status, so a caller does not take cut-off output
  // for success.
  if (!writeError) return status;
  std::fprintf(err, "zustock: cannot write the output: %s\n", std::strerror(writeError));
  return 2;
}

}  // namespace zustock::tool
