// zustock chain: the option chain of one product and month on the
// replayed day, calls on the left, puts on the right.
#include "Chain.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Cells.h"
#include "CommandTypes.h"
#include "Format.h"
#include "zustock/Decimal.h"
#include "zustock/ExtAttrColumns.h"
#include "zustock/dataset/Session.h"
#include "zustock/dataset/Text.h"

namespace zustock::tool {

// Builds the option chain of one product and month and prints it as text, csv or json. OpenChain
// selects the series, opens the session and counts the days to expiry; after the replay,
// ChainClockOf fixes the moment against which ChainCells judges a last trade as stale. ChainCells
// then computes each side's cells, and Chain joins call and put by strike. Key i of the session
// belongs to series[i], with a key for the underlying possibly after them, so the series must keep
// their order once the session is open.
const char kChainHelp[] =
    "usage: zustock chain [--data DIR] [--date YYYYMMDD] [--at TIME] [--strikes A-B] [--stale MIN]\n"
    "                    [--format text|csv|json] PRODUCT MONTH\n"
    "Replays the day up to --at (the end of the day by default) and prints the\n"
    "option chain of PRODUCT MONTH (zustock chain --at 10:00:00 TXO 202108): one\n"
    "row per strike, the calls' cells, the strike, the puts' cells. Each side\n"
    "shows last price, the time of the last trade, change, volume, implied\n"
    "volatility (%), delta, gamma, theta (per day), vega (per volatility point)\n"
    "and theoretical price (at the implied volatility, to one decimal more than\n"
    "the series has). Options on a futures price are priced by Black-76. Where\n"
    "no volatility reprices the last, the iv% cell says why (below: under the\n"
    "option's lower bound, the discounted intrinsic value; above: over its upper\n"
    "bound; nolast: no trade; expired). A last older than --stale minutes (5 by\n"
    "default) is marked * beside its time, and its volatility and greeks are\n"
    "read against the underlying's price at that trade. The header line names\n"
    "the underlying, its last price, the days to expiry and the riskless rate.\n"
    "  --strikes A-B  only strikes from A to B\n"
    "  --stale MIN    minutes after which a last is stale\n";

namespace {

// The record is filled at a volatility the search does not read.
constexpr double kSearchVolatility = 0.5;

// The iv% cell of a series without a volatility.
const char* ReasonCell(IVReason why) {
  switch (why) {
    case IVReason::BelowLowerBound: return "below";
    case IVReason::AboveUpperBound: return "above";
    case IVReason::NoPrice: return "nolast";
    case IVReason::Expired: return "expired";
    default: return "--";
  }
}

// "%.Nf" of v (printf's digits, by to_chars), without a fixed cut.
std::string Fixed(double v, int decimals) {
  // The longest double has 309 digits before the point, so the buffer holds it with a sign, a
  // point and up to 89 decimals. When more are asked for, to_chars reports an error and the text
  // is measured first, then written.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (end.ec == std::errc()) return std::string(buffer, end.ptr);
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, v);
  return s;
}

// The key's price as the option engine reads it: its last, else its
// reference price; NO_VALUE_DOUBLE without either.
double ShownPrice(const CStockKey& key) {
  // The last is tried before the reference price. A field counts as missing when its value is
  // NO_VALUE or its text is "--"; without the second test atof would turn the dashes into a price
  // of 0.
  for (Field f : {FIELD_LAST_PRICE, FIELD_REF_PRICE}) {
    CString text;
    if (key.GetFieldString(f, text, 0) != NO_VALUE && text != "--") return std::atof(text);
  }
  return NO_VALUE_DOUBLE;
}

// Days from one YYYYMMDD to another, both counted; 0 when either is no date.
int DaysCounted(int from, int to) {
  using namespace std::chrono;
  const year_month_day a{year(from / 10000), month(unsigned(from / 100 % 100)), day(unsigned(from % 100))};
  const year_month_day b{year(to / 10000), month(unsigned(to / 100 % 100)), day(unsigned(to % 100))};
  // Dates must be checked before they are subtracted; a missing expiry of 0 has month 0 and ends
  // here.
  if (!a.ok() || !b.ok()) return 0;
  // Both ends count, so 20210816 to 20210818 is 2 + 1 = 3 days and an expiry on the same day is 1.
  // An expiry before the start gives 0 or less, returned as 0.
  const int days = int((sys_days(b) - sys_days(a)).count()) + 1;
  return days > 0 ? days : 0;
}

// Hours are not folded at 24, so 104400 prints as 29:00:00. The seconds must not be negative, as
// each digit is added to '0'.
std::string Clock(long seconds) {
  const long h = seconds / 3600 % 100, m = seconds / 60 % 60, sec = seconds % 60;
  return {char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10), char('0' + m % 10), ':',
          char('0' + sec / 10), char('0' + sec % 10)};
}

// The value of name="..." (or '...') in an attribute text; empty without one.
std::string AttrValue(const std::string& text, const std::string& name) {
  const auto at = text.find(name + "=");
  // The quote and at least the place after it must exist before they are read. For strike="17000"
  // the name has 6 characters, so the quote is at 7, the value starts at 8 and the closing quote
  // is at 13, giving 13 - 0 - 6 - 2 = 5 characters.
  if (at == std::string::npos || at + name.size() + 2 > text.size()) return "";
  const char quote = text[at + name.size() + 1];
  const auto end = text.find(quote, at + name.size() + 2);
  if (end == std::string::npos) return "";
  return text.substr(at + name.size() + 2, end - at - name.size() - 2);
}

std::string Text(const CString& s) { return std::string(s.GetString(), size_t(s.GetLength())); }

bool ParseStrikes(const std::string& text, long& low, long& high) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) return false;
  char* end = nullptr;
  low = std::strtol(text.c_str(), &end, 10);
  // The first number must end exactly at the first dash, so "17000x-17500" fails, and a text that
  // starts with a dash has no lower strike.
  if (end != text.c_str() + dash || dash == 0) return false;
  const std::string rest = text.substr(dash + 1);
  high = std::strtol(rest.c_str(), &end, 10);
  // Equal limits select a single strike. In "100--5" the second number reads as -5 and fails the
  // order test. The outputs may already be changed when this returns false.
  return !rest.empty() && *end == '\0' && low >= 0 && low <= high;
}

}  // namespace

std::vector<ChainSeries> ChainSeriesOf(const DataSet& data, const std::string& product, int month, long low,
                                       long high) {
  std::vector<ChainSeries> out;
  for (size_t i = 0; i < data.symbols.size(); ++i) {
    const SymbolEntry& e = data.symbols[i];
    // The product code may fill its 6 bytes without a NUL, so the length is bounded before the
    // copy.
    const std::string code(e.replay.attr.m_szProductCode, strnlen(e.replay.attr.m_szProductCode, 6));
    if (code != product) continue;
    for (const auto& [group, text] : e.extAttrs) {
      if (group != extattr::kOptionGroup) continue;
      ChainSeries s;
      s.symbol = int(i);
      // A missing attribute reads as an empty text and becomes 0, so a series without a month
      // cannot match a real one, and one without an expiry later gets 0 days.
      s.month = std::atoi(AttrValue(text, extattr::kOptionMonth).c_str());
      s.expiry = std::atoi(AttrValue(text, extattr::kOptionExpiry).c_str());
      s.strike = std::atol(AttrValue(text, extattr::kStrike).c_str());
      const std::string side = AttrValue(text, extattr::kSide);
      s.call = side == "C";
      // The side is compared with both letters because s.call alone would take a series with an
      // unknown side for a put.
      if (s.month != month || (side != "C" && side != "P") || s.strike < low || s.strike > high) continue;
      out.push_back(s);
    }
  }
  // Strikes ascend, and at one strike the call comes before the put, since true is greater than
  // false: 17000 C, 17000 P, 17050 C. This order also becomes the order of the session's keys.
  std::stable_sort(out.begin(), out.end(), [](const ChainSeries& a, const ChainSeries& b) {
    return a.strike != b.strike ? a.strike < b.strike : a.call > b.call;
  });
  return out;
}

// These titles fix the cell order that ChainCells must produce. Chain also relies on two
// positions, 1 for the time and 4 for iv%, so a moved title needs changes in both.
const std::vector<std::string>& ChainCellTitles() {
  static const std::vector<std::string> titles = {"last", "time", "chg", "vol", "iv%", "delta", "gamma", "theta",
                                                  "vega", "theo"};
  return titles;
}

// Call this after the replay and with the same series the session was opened on: without --at, the
// present moment is the underlying's last trade time as the key holds it then.
ChainClock ChainClockOf(const DataSet& data, Session& session, const std::vector<ChainSeries>& series, int at,
                        long staleMinutes) {
  ChainClock clock;
  clock.staleAfter = staleMinutes * 60;
  clock.dayStart = data.dayStart;
  // A key beyond the series' own is the underlying that OpenChain appended. Without one,
  // clock.underlying is not set here, and stale series are priced against the shown price.
  if (session.KeyCount() > int(series.size())) clock.underlying = &session.Key(int(series.size()));
  const CStockKey* quote = series.empty() ? nullptr : session.Key(0).GetRelatedStockKey();
  clock.now = at >= 0 ? at : quote ? quote->GetField(FIELD_TICK_TIME) : NO_VALUE;
  // A negative now means that no time is known, and ChainCells then marks nothing as stale.
  if (clock.now == NO_VALUE) clock.now = -1;
  return clock;
}

// Finds the underlying's price at a moment by binary search, which needs the trades in the order
// of their clock positions. A trade at the very same second counts as already made.
double PriceAt(const CStockKey& key, const ChainClock& clock, long time) {
  constexpr int kTrades = 1;
  const long position = clock.Position(time);
  int lo = 0, hi = key.GetTickCurrentIndex(kTrades);  // the first trade after `time` is in [lo, hi]
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const long t = key.GetTickField(kTrades, mid, FIELD_TICK_TIME);
    if (t != NO_VALUE && clock.Position(t) <= position)
      lo = mid + 1;
    else
      hi = mid;
  }
  // The record just before the found place is the latest candidate; records without a positive
  // price are skipped backwards. Prices are whole numbers scaled by the decimals: 1723450 with 2
  // decimals is 17234.5.
  for (int i = lo - 1; i >= 0; --i) {
    const long p = key.GetTickField(kTrades, i, FIELD_LAST_PRICE);
    if (p != NO_VALUE && p > 0) return double(p) / double(PowerOfTen(key.GetDecimalPt()));
  }
  return NO_VALUE_DOUBLE;
}

// The expiry must already be read, since the dividend is looked up by product, month and expiry.
void ChainDividends(std::vector<ChainSeries>& series, const std::string& product) {
  for (ChainSeries& s : series) s.dividend = COptCalcEngine::GetOptionDPS(product.c_str(), s.month, s.expiry);
}

bool OpenChain(const DataSet& data, const std::string& product, int month, long low, long high, Session& session,
               std::vector<ChainSeries>& series, std::string& error) {
  series = ChainSeriesOf(data, product, month, low, high);
  if (series.empty()) {
    error = "no option series of " + product + " " + std::to_string(month);
    return false;
  }
  std::vector<int> symbols;
  for (const ChainSeries& s : series) symbols.push_back(s.symbol);
  // The underlying's own key holds its trades, for the price at a stale
  // series' last trade.
  const int underlying = data.Find(data.symbols[size_t(series[0].symbol)].relation);
  // The underlying goes last so that the indices of the series stay equal to their key indices,
  // and it is not added when the list already holds it.
  if (underlying >= 0 && std::find(symbols.begin(), symbols.end(), underlying) == symbols.end())
    symbols.push_back(underlying);
  if (!session.Open(data, symbols, error)) return false;
  ChainDividends(series, product);
  // One trading date for the chain: the latest of its series' and its
  // underlying's (a series whose last trade is of the night session before
  // carries that day's date).
  int tradingDate = 0;
  for (const ChainSeries& s : series) tradingDate = std::max(tradingDate, int(data.symbols[size_t(s.symbol)].replay.tradingDate));
  if (const CStockKey* u = session.Key(0).GetRelatedStockKey()) {
    CString id;
    u->GetID(id, 0);
    const int at = data.Find(id.str());
    if (at >= 0) tradingDate = std::max(tradingDate, int(data.symbols[size_t(at)].replay.tradingDate));
  }
  // A series that expired before the trading date gets 0 days, and ChainCells then hands no period
  // of its own to the calculation.
  for (ChainSeries& s : series) s.days = DaysCounted(tradingDate, s.expiry);
  return true;
}

// Returns one cell per entry of ChainCellTitles on both ways out: four quote cells, iv% and five
// more, which are dashes when there is no volatility.
std::vector<std::string> ChainCells(CStockKey& key, const ChainSeries& series, double rate, const ChainClock& clock) {
  const long traded = key.GetField(FIELD_TICK_TIME);
  const bool hasTrade = traded != NO_VALUE && key.GetField(FIELD_LAST_PRICE) != NO_VALUE;
  // The limit itself is still fresh: with 5 minutes, a trade 300 seconds old is unmarked and one
  // 301 seconds old is stale. Positions are subtracted rather than times so that a trade before
  // midnight gets its true age.
  const bool stale =
      hasTrade && clock.now >= 0 && clock.Position(clock.now) - clock.Position(traded) > clock.staleAfter;
  std::vector<std::string> cells = {CellText(key, FIELD_LAST_PRICE),
                                    hasTrade ? Clock(traded) + (stale ? "*" : "") : "--",
                                    CellText(key, FIELD_CHANGE), CellText(key, FIELD_VOLUME)};
  CStockKey* underlying = key.GetRelatedStockKey();
  const int type = series.call ? WARRANT_CALL : WARRANT_PUT;
  const double K = double(series.strike);
  // The record is filled from the keys (a stale last against the
  // underlying's price at that trade); the greeks and the price take the
  // same record at the implied volatility.
  // Every series counts its days from the chain's trading date (a key's
  // own count runs from the date of its last trade, which for a trade of
  // the night session before is another day).
  std::vector<double> params = {kSearchVolatility};
  // The parameters are read by place: volatility, underlying price, period in years. If no earlier
  // trade of the underlying is found, the price place stays open for the step below.
  if (stale && clock.underlying != nullptr) {
    const double then = PriceAt(*clock.underlying, clock, traded);
    if (then != NO_VALUE_DOUBLE) params.push_back(then);
  }
  if (series.days > 0 && underlying != nullptr) {
    // The price place must be filled before the period is added, or the period would stand where
    // the price belongs.
    if (params.size() < 2) params.push_back(ShownPrice(*underlying));
    params.push_back(COptCalcEngine::CalcYearPeriod(series.days));
  }
  WarrantData record;
  COptCalcEngine::CalcOptData(&key, underlying, type, K, series.dividend, rate, params, record);
  IVReason why = IVReason::NoPrice;
  // Without a trade the search is not run and why keeps NoPrice, so the cell reads "nolast".
  const double iv = hasTrade ? CWarrantCalcEngine::CalcImplyVolalitityFieldData(record, why) : NO_VALUE_DOUBLE;
  if (iv == NO_VALUE_DOUBLE) {
    cells.push_back(ReasonCell(why));
    cells.insert(cells.end(), 5, "--");
    return cells;
  }
  cells.push_back(Fixed(iv * 100, 2));
  // The implied volatility replaces the search value before anything derived from it is computed.
  // D1 and D2 depend on it and are redone here, D2 from D1; left alone, they would not match the
  // volatility shown.
  record.m_dVolatility = iv;
  const double sigmaSqrtT = std::sqrt(record.m_dYearPeriod) * record.m_dVolatility;
  record.m_dD1 = COptCalcEngine::GetD1(record.m_dUnderlyingPrice, K, record.m_dDivYield, rate, record.m_dVolatility,
                                       record.m_dYearPeriod, sigmaSqrtT);
  record.m_dD2 = COptCalcEngine::GetD2(record.m_dD1, sigmaSqrtT);
  CString text;
  // The fields follow the order of the titles from delta to vega.
  for (Field f : {FIELD_DELTA, FIELD_GAMMA, FIELD_THETA, FIELD_VEGA}) {
    COptCalcEngine::CalcOptFieldData(f, record, text);
    cells.push_back(Text(text));
  }
  const double theo = COptCalcEngine::CalcOptFieldData(FIELD_THEORY_PRICE, record, text);
  cells.push_back(theo == NO_VALUE_DOUBLE ? "--" : Fixed(theo, key.GetDecimalPt() + 1));
  return cells;
}

int Chain(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error)) return ctx.Fail(error);
  long staleMinutes = 5;
  if (!CountOption(args, "--stale", 5, staleMinutes, error)) return ctx.Fail(error);
  if (staleMinutes > 24 * 60) return ctx.Fail("at most " + std::to_string(24 * 60) + " minutes for --stale");
  // The default upper limit is the largest 32-bit signed number, so it fits a long on every
  // platform.
  long low = 0, high = 2147483647;
  if (args.options.count("--strikes") && !ParseStrikes(args.options.at("--strikes"), low, high))
    return ctx.Fail("bad strike range '" + args.options.at("--strikes") + "' for --strikes (expected A-B, A <= B)");
  if (args.positional.size() != 2) return ctx.Fail("chain needs a PRODUCT and a MONTH (as in: chain TXO 202108)");
  const std::string& product = args.positional[0];
  char* end = nullptr;
  const long month = std::strtol(args.positional[1].c_str(), &end, 10);
  // Six characters and the lower bound together reject a sign or a leading space: "+20210" has the
  // length but reads as 20210. A letter at the end stops strtol early and fails the end test.
  if (args.positional[1].size() != 6 || *end != '\0' || month < 190001)
    return ctx.Fail("bad month '" + args.positional[1] + "' (expected YYYYMM)");
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<ChainSeries> series;
  Session session;
  if (!OpenChain(data, product, int(month), low, high, session, series, error)) return ctx.Fail(error);
  session.Replay().CatchUp(at);

  const double rate = COptCalcEngine::GetRisklessRData();
  CStockKey& first = session.Key(0);
  const CStockKey* underlying = first.GetRelatedStockKey();
  // The header below reads the underlying directly, so the chain stops here without one.
  if (underlying == nullptr) return ctx.Fail(data.symbols[size_t(series[0].symbol)].Id() + " has no underlying");
  CString id;
  underlying->GetID(id, 0);
  const ChainClock clock = ChainClockOf(data, session, series, at, staleMinutes);
  const int expiry = series[0].expiry;
  // Month and day are written digit by digit to keep their leading zeros: 20210818 becomes
  // 2021/08/18.
  const std::string expiryText = expiry > 0 ? std::to_string(expiry / 10000) + "/" + std::to_string(expiry / 100 % 100 / 10) +
                                                  std::to_string(expiry / 100 % 10) + "/" + std::to_string(expiry % 100 / 10) +
                                                  std::to_string(expiry % 10)
                                            : "--";
  const std::string header = product + " " + args.positional[1] + "  underlying " + id.str() + " " +
                             CellText(*underlying, FIELD_LAST_PRICE) + "  remaining days " +
                             (series[0].days > 0 ? std::to_string(series[0].days) : CellText(first, FIELD_REMAIN_DAYS)) +
                             " (to " + expiryText + ", both days counted)  rate " +
                             Fixed(rate * 100, 2) + "%" +
                             (COptCalcEngine::IsFuturesSymbol(underlying->GetSymbolType())
                                  ? "  Black-76 on the futures price"
                                  : "") +
                             "\n";

  // Rows by strike: the call's cells, the strike, the put's cells.
  const std::vector<std::string>& titles = ChainCellTitles();
  // Field(0) is only a filler, because FormatTable uses the titles and the alignment and takes its
  // cells ready made.
  std::vector<Column> columns;
  for (const std::string& t : titles) columns.push_back({t, Field(0), false});
  columns.push_back({"strike", Field(0), false});
  for (const std::string& t : titles) columns.push_back({t, Field(0), false});
  // The map brings both sides of a strike into one row and keeps the strikes ascending.
  std::map<long, std::vector<std::string>> rows;
  const std::vector<std::string> empty(titles.size(), "");
  for (size_t i = 0; i < series.size(); ++i) {
    std::vector<std::string>& row = rows[series[i].strike];
    // The first series of a strike lays out the full row of 10 + 1 + 10 cells, so a side without a
    // series stays blank.
    if (row.empty()) {
      row = empty;
      row.push_back(std::to_string(series[i].strike));
      row.insert(row.end(), empty.begin(), empty.end());
    }
    const std::vector<std::string> cells = ChainCells(session.Key(int(i)), series[i], rate, clock);
    // A put starts after the ten call cells and the strike, at index 11. If two series share
    // strike and side, the later one overwrites the earlier.
    std::copy(cells.begin(), cells.end(), row.begin() + (series[i].call ? 0 : long(titles.size()) + 1));
  }
  std::vector<std::vector<std::string>> table;
  for (auto& [strike, row] : rows) table.push_back(std::move(row));
  if (format == Format::Text) {
    // CALLS over the left side, PUTS from the first column after the strike.
    const std::string body = FormatTable(columns, table);
    const std::string titleLine = body.substr(0, body.find('\n'));
    // The strike column is right-aligned, so its title ends where the column ends, and the puts
    // begin two spaces on. With strikeEnd 60, the 5 letters of CALLS get 62 - 5 = 57 spaces.
    const size_t strikeEnd = titleLine.find("strike") + std::strlen("strike");
    std::string labels = "CALLS";
    labels += std::string(strikeEnd + 2 > labels.size() ? strikeEnd + 2 - labels.size() : 1, ' ') + "PUTS\n";
    const std::string legend = "* last trade more than " + std::to_string(staleMinutes) + " min before " +
                               (clock.now >= 0 ? Clock(clock.now) : std::string("--")) +
                               ": volatility and greeks against the underlying at that trade\n";
    ctx.output.out(header + labels + body + legend);
    return 0;
  }
  // For other programs the header's values lead every row; a side without
  // a series is empty.
  Records records;
  records.names = {"product", "month", "underlying", "underlying_last", "remaining_days", "rate_pct"};
  for (const std::string& t : titles) records.names.push_back("call_" + SnakeName(t));
  records.names.push_back("strike");
  for (const std::string& t : titles) records.names.push_back("put_" + SnakeName(t));
  // The marks of the text form as columns of their own: the time without
  // its "*", the iv without the reason that stands in its cell.
  for (const char* side : {"call_", "put_"})
    for (const char* name : {"stale", "iv_reason"}) records.names.push_back(std::string(side) + name);
  // The length is measured first and the text then written in place; six significant digits keep
  // binary rounding noise out of the rate.
  const int ratePctLength = std::snprintf(nullptr, 0, "%.6g", rate * 100);
  std::string ratePct(size_t(ratePctLength > 0 ? ratePctLength : 0), '\0');
  std::snprintf(ratePct.data(), ratePct.size() + 1, "%.6g", rate * 100);
  const std::string days = series[0].days > 0 ? std::to_string(series[0].days) : CellText(first, FIELD_REMAIN_DAYS);
  const std::vector<Value> lead = {TextValue(product), NumberValue(month), TextValue(id.str()),
                                   NumberOfDisplay(CellText(*underlying, FIELD_LAST_PRICE)), NumberOfDisplay(days),
                                   NumberText(ratePct)};
  const size_t n = titles.size();
  for (const auto& row : table) {
    // Marks are collected apart and appended after the row's cells, since their columns come last.
    // The call's cells are visited first, which gives the stale and reason order of the names
    // above.
    std::vector<Value> values = lead, marks;
    for (size_t c = 0; c < row.size(); ++c) {
      // With ten titles, index 12 is the put's cell 1, its time.
      const size_t cell = c <= n ? c : c - n - 1;  // the put's cells follow the strike
      std::string text = row[c];
      if (c == n) {
        values.push_back(CellValue(CellKind::Number, text));
        continue;
      }
      if (cell == 1) {
        const bool stale = !text.empty() && text.back() == '*';
        if (stale) text.pop_back();
        values.push_back(CellValue(CellKind::Time, text));
        // An empty time means that the side has no series, so its mark is empty too; a series
        // without a trade shows "--" and gets 0.
        marks.push_back(text.empty() ? Value{} : NumberValue(stale ? 1 : 0));
        continue;
      }
      if (cell == 4) {
        const Value iv = CellValue(CellKind::Number, text);
        // A text value here is a reason and not a number, so exactly one of the iv and its reason
        // column takes it.
        values.push_back(iv.kind == Value::Text ? Value{} : iv);
        marks.push_back(iv.kind == Value::Text ? iv : Value{});
        continue;
      }
      values.push_back(CellValue(CellKind::Number, text));
    }
    values.insert(values.end(), marks.begin(), marks.end());
    records.rows.push_back(std::move(values));
  }
  ctx.output.out(FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
