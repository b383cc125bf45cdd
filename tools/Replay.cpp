// zustock replay: every update of the named symbols as it happens.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Cells.h"
#include "CommandTypes.h"
#include "Format.h"
#include "zustock/dataset/Text.h"
#include "zustock/dataset/Session.h"
#include "zustock/TradeSection.h"

namespace zustock::tool {

const char kReplayHelp[] =
    "usage: zustock replay [--data DIR] [--date YYYYMMDD] [--speed X] [--from TIME] [--to TIME] [--format text|csv|json] SYMBOL...\n"
    "Plays the day of the named symbols through the engine's notifications and\n"
    "prints each update as it happens: the time, the trade or book display, and\n"
    "the board cells that changed. Updates before --from are applied silently.\n"
    "  --speed X  the recorded pace times X (2 = twice as fast), from 0.01 to\n"
    "             1000000; 0, the default, as fast as possible. The hours when\n"
    "             none of the symbols trades (05:00 to 08:45) are not waited for.\n"
    "--format csv gives one line per update, json one object per line: the\n"
    "update (trade or book) and the symbol's quote after it.\n";

namespace {

constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 1e6;

// The trading sections of the keys as ranges on the replay's clock, sorted.
std::vector<std::pair<int, int>> OpenRanges(Session& session, const vq::Replay& replay) {
  std::vector<std::pair<int, int>> ranges;
  for (int k = 0; k < session.KeyCount(); ++k)
    for (int i = 0; i < 4; ++i) {
      const long v = session.Key(k).GetDefaultTradeTime(i);
      if (v <= 0) continue;
      const SectionSeconds s = DecodeSection(v);
      const int at = replay.Position(int(s.start));
      ranges.emplace_back(at, at + int(s.end - s.start));
    }
  std::sort(ranges.begin(), ranges.end());
  return ranges;
}

// Seconds of (from, to] on the replay's clock that lie in a trading section;
// the whole gap when no section is known.
int OpenSeconds(const std::vector<std::pair<int, int>>& ranges, int from, int to) {
  if (ranges.empty()) return to - from;
  int open = 0, covered = from;
  for (const auto& [start, end] : ranges) {
    const int lo = std::max(start, covered), hi = std::min(end, to);
    if (hi > lo) {
      open += hi - lo;
      covered = hi;
    }
  }
  return open;
}

}  // namespace

int Replay(const Context& ctx, const Args& args) {
  std::string error;
  int from = -1, to = -1;
  double speed = 0;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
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
  const std::vector<std::string> names = {"trade_date", "date", "time", "symbol", "event", "trade_price",
                                         "trade_volume", "bid", "bid_volume", "ask", "ask_volume", "last", "change",
                                         "change_pct", "day_volume", "open", "high", "low"};
  // Indexes of those quote cells among the board's columns.
  const size_t quoteCells[] = {2, 3, 4, 5, 8, 9, 10};
  ctx.output.out(StreamHeader(format, names));
  auto machine = [&](int i, const vq::ReplayEvent& e) {
    const SymbolEntry& entry = data.symbols[size_t(symbols[size_t(i)])];
    auto price = [&](int32_t p) {
      if (p == vq::kReplayNoValue || p <= 0) return NullValue();
      CString text;
      session.Key(i).GetPriceString(p, text);
      return NumberOfDisplay(text.str());
    };
    auto lots = [](int32_t v) { return v == vq::kReplayNoValue ? NullValue() : NumberValue(v); };
    std::vector<Value> row = {DateValue(entry.replay.tradingDate), DateValue(e.date), TimeValue(e.time),
                              TextValue(entry.Id()), TextValue(e.trade ? "trade" : "book"),
                              e.trade ? price(e.price) : NullValue(), e.trade ? NumberValue(e.volume) : NullValue(),
                              e.book ? price(e.bid[0]) : NullValue(), e.book ? lots(e.bidVolume[0]) : NullValue(),
                              e.book ? price(e.ask[0]) : NullValue(), e.book ? lots(e.askVolume[0]) : NullValue()};
    const std::vector<std::string> now = RowCells(session.Key(i), columns);
    for (size_t c : quoteCells) row.push_back(CellValue(columns[c].kind, now[c]));
    ctx.output.out(StreamRow(format, names, row));
  };
  auto printed = [&](int i, const vq::ReplayEvent& e) {
    // The underlyings that the named derivatives follow play after the
    // named symbols; their own updates are not shown.
    if (i >= session.KeyCount()) return;
    if (format != Format::Text) return machine(i, e);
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
  // Paced: one second of the recording at a time, slept in between, the
  // closed hours left out.
  const std::vector<std::pair<int, int>> open = OpenRanges(session, replay);
  int previous = -1;
  for (int next = replay.NextTime(); next >= 0; next = replay.NextTime()) {
    if (limit >= 0 && replay.Position(next) > replay.Position(limit)) break;
    if (previous >= 0) {
      const double wait = OpenSeconds(open, replay.Position(previous), replay.Position(next)) / speed;
      if (ctx.output.sleep)
        ctx.output.sleep(wait);
      else
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    replay.Play(next, printed);
    previous = next;
  }
  return 0;
}

}  // namespace zustock::tool
