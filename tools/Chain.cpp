// zustock chain: the option chain of one product and month on the
// replayed day, calls on the left, puts on the right.
#include "Chain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Cells.h"
#include "CommandTypes.h"
#include "Format.h"
#include "zustock/dataset/Text.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kChainHelp[] =
    "usage: zustock chain [--data DIR] [--date YYYYMMDD] [--at TIME] [--strikes A-B] [--format text|csv|json]\n"
    "                    PRODUCT MONTH\n"
    "Replays the day up to --at (the end of the day by default) and prints the\n"
    "option chain of PRODUCT MONTH (zustock chain --at 10:00:00 TXO 202108): one\n"
    "row per strike, the call's cells, the strike, the put's cells. Each side\n"
    "shows last price, change, volume, implied volatility (%), delta, gamma,\n"
    "theta (per day), vega (per volatility point) and theoretical price (at the\n"
    "implied volatility), each the key's text; the header line names the\n"
    "underlying, its last price, the days to expiry and the riskless rate.\n"
    "  --strikes A-B  only strikes from A to B\n";

namespace {

// The implied-volatility search brackets from 1 % to 100 % a year.
constexpr double kSearchVolatility = 0.5;

// The value of name="..." (or '...') in an attribute text; empty without one.
std::string AttrValue(const std::string& text, const std::string& name) {
  const auto at = text.find(name + "=");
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
  if (end != text.c_str() + dash || dash == 0) return false;
  const std::string rest = text.substr(dash + 1);
  high = std::strtol(rest.c_str(), &end, 10);
  return !rest.empty() && *end == '\0' && low >= 0 && low <= high;
}

}  // namespace

std::vector<ChainSeries> ChainSeriesOf(const DataSet& data, const std::string& product, int month, long low,
                                       long high) {
  std::vector<ChainSeries> out;
  for (size_t i = 0; i < data.symbols.size(); ++i) {
    const SymbolEntry& e = data.symbols[i];
    const std::string code(e.replay.attr.m_szProductCode, strnlen(e.replay.attr.m_szProductCode, 6));
    if (code != product) continue;
    for (const auto& [group, text] : e.extAttrs) {
      if (group != 3) continue;
      ChainSeries s;
      s.symbol = int(i);
      s.month = std::atoi(AttrValue(text, "V1").c_str());
      s.expiry = std::atoi(AttrValue(text, "V2").c_str());
      s.strike = std::atol(AttrValue(text, "V3").c_str());
      const std::string side = AttrValue(text, "V4");
      s.call = side == "C";
      if (s.month != month || (side != "C" && side != "P") || s.strike < low || s.strike > high) continue;
      out.push_back(s);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const ChainSeries& a, const ChainSeries& b) {
    return a.strike != b.strike ? a.strike < b.strike : a.call > b.call;
  });
  return out;
}

const std::vector<std::string>& ChainCellTitles() {
  static const std::vector<std::string> titles = {"last", "chg", "vol", "iv%", "delta", "gamma", "theta", "vega",
                                                  "theo"};
  return titles;
}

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
  if (!session.Open(data, symbols, error)) return false;
  ChainDividends(series, product);
  return true;
}

std::vector<std::string> ChainCells(CStockKey& key, const ChainSeries& series, double rate) {
  std::vector<std::string> cells = {CellText(key, FIELD_LAST_PRICE), CellText(key, FIELD_CHANGE),
                                    CellText(key, FIELD_VOLUME)};
  CStockKey* underlying = key.GetRelatedStockKey();
  const int type = series.call ? WARRANT_CALL : WARRANT_PUT;
  const double K = double(series.strike);
  const double dividend = series.dividend;
  // The record is filled from the keys at the search's starting volatility
  // for the implied one; the greeks and the price take the same record at
  // the implied volatility.
  CString text;
  WarrantData record;
  COptCalcEngine::CalcOptData(&key, underlying, type, K, dividend, rate, {kSearchVolatility}, record);
  const double iv = COptCalcEngine::CalcOptFieldData(FIELD_IMPLIED_VOLATILITY, record, text);
  cells.push_back(Text(text));
  record.m_dVolatility = iv == NO_VALUE_DOUBLE ? NO_VALUE_DOUBLE : iv / 100;
  const double sigmaSqrtT = std::sqrt(record.m_dYearPeriod) * record.m_dVolatility;
  record.m_dD1 = COptCalcEngine::GetD1(record.m_dUnderlyingPrice, K, record.m_dDivYield, rate, record.m_dVolatility,
                                       record.m_dYearPeriod, sigmaSqrtT);
  record.m_dD2 = COptCalcEngine::GetD2(record.m_dD1, sigmaSqrtT);
  for (Field f : {FIELD_DELTA, FIELD_GAMMA, FIELD_THETA, FIELD_VEGA, FIELD_THEORY_PRICE}) {
    COptCalcEngine::CalcOptFieldData(f, record, text);
    cells.push_back(Text(text));
  }
  return cells;
}

int Chain(const Context& ctx, const Args& args) {
  std::string error;
  int at = -1;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  if (!TimeOption(args, "--at", -1, at, error)) return ctx.Fail(error);
  long low = 0, high = 2147483647;
  if (args.options.count("--strikes") && !ParseStrikes(args.options.at("--strikes"), low, high))
    return ctx.Fail("bad strike range '" + args.options.at("--strikes") + "' for --strikes (expected A-B, A <= B)");
  if (args.positional.size() != 2) return ctx.Fail("chain needs a PRODUCT and a MONTH (as in: chain TXO 202108)");
  const std::string& product = args.positional[0];
  char* end = nullptr;
  const long month = std::strtol(args.positional[1].c_str(), &end, 10);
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
  if (underlying == nullptr) return ctx.Fail(data.symbols[size_t(series[0].symbol)].Id() + " has no underlying");
  CString id;
  underlying->GetID(id, 0);
  char header[256];
  std::snprintf(header, sizeof header, "%s %s  underlying %s %s  remaining days %s  rate %.2f%%\n", product.c_str(),
                args.positional[1].c_str(), id.GetString(), CellText(*underlying, FIELD_LAST_PRICE).c_str(),
                CellText(first, FIELD_REMAIN_DAYS).c_str(), rate * 100);

  // Rows by strike: the call's cells, the strike, the put's cells.
  const std::vector<std::string>& titles = ChainCellTitles();
  std::vector<Column> columns;
  for (const std::string& t : titles) columns.push_back({t, Field(0), false});
  columns.push_back({"strike", Field(0), false});
  for (const std::string& t : titles) columns.push_back({t, Field(0), false});
  std::map<long, std::vector<std::string>> rows;
  const std::vector<std::string> empty(titles.size(), "");
  for (size_t i = 0; i < series.size(); ++i) {
    std::vector<std::string>& row = rows[series[i].strike];
    if (row.empty()) {
      row = empty;
      row.push_back(std::to_string(series[i].strike));
      row.insert(row.end(), empty.begin(), empty.end());
    }
    const std::vector<std::string> cells = ChainCells(session.Key(int(i)), series[i], rate);
    std::copy(cells.begin(), cells.end(), row.begin() + (series[i].call ? 0 : long(titles.size()) + 1));
  }
  std::vector<std::vector<std::string>> table;
  for (auto& [strike, row] : rows) table.push_back(std::move(row));
  if (format == Format::Text) {
    ctx.output.out(header + FormatTable(columns, table));
    return 0;
  }
  // For other programs the header's values lead every row; a side without
  // a series is empty.
  Records records;
  records.names = {"product", "month", "underlying", "underlying_last", "remaining_days", "rate_pct"};
  for (const std::string& t : titles) records.names.push_back("call_" + SnakeName(t));
  records.names.push_back("strike");
  for (const std::string& t : titles) records.names.push_back("put_" + SnakeName(t));
  char ratePct[64];
  std::snprintf(ratePct, sizeof ratePct, "%.6g", rate * 100);
  const std::vector<Value> lead = {TextValue(product), NumberValue(month), TextValue(id.str()),
                                   NumberOfDisplay(CellText(*underlying, FIELD_LAST_PRICE)),
                                   NumberOfDisplay(CellText(first, FIELD_REMAIN_DAYS)), NumberText(ratePct)};
  for (const auto& row : table) {
    std::vector<Value> values = lead;
    for (const std::string& cell : row) values.push_back(CellValue(CellKind::Number, cell));
    records.rows.push_back(std::move(values));
  }
  ctx.output.out(FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
