// zustock info: the attributes and ids of the data set's symbols.
#include <cstdio>

#include "CommandTypes.h"
#include "Format.h"
#include "zustock/TradeSection.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kInfoHelp[] =
    "usage: zustock info [--data DIR] [--date YYYYMMDD] [--format text|csv|json] [SYMBOL...]\n"
    "Sets a key up for each symbol (all when none is named) and prints its\n"
    "attributes and ids.\n";

namespace {

// Builds the text format's line from the key itself, so it shows what the key reports after setup
// rather than the data set's record.
std::string KeyLine(const CStockKey& key) {
  CString id, shortId, name, currency;
  key.GetID(id, 0);
  key.GetID(shortId, 1);
  key.GetName(name);
  key.GetCurrency(currency);
  char text[256];
  // snprintf cuts the line at 255 characters if the names run long; the sections are appended to a
  // string afterwards and are not cut.
  std::snprintf(text, sizeof text, "%-18s %-15s %-20s exch %d  type %d  decimals %d  spread %d  currency %s  sections",
                id.GetString(), shortId.GetString(), name.GetString(), key.GetExchID(), key.GetSymbolType(),
                key.GetDecimalPt(), key.GetSpreadType(), currency.GetString());
  std::string line = text;
  for (int i = 0; i < 4; ++i)
    if (key.GetDefaultTradeTime(i) > 0) {
      line += ' ';
      // The section is printed as its plain number, so a leading zero is lost: 08:45 to 13:45
      // shows as 8451345.
      line += std::to_string(long(key.GetDefaultTradeTime(i)));
    }
  return line + "\n";
}

// The key's line as values; the sections as "08:45-13:45 15:00-05:00".
std::vector<Value> KeyValues(const CStockKey& key) {
  // The values must stay in the order of the names listed in Info, since cells and names are
  // matched by position only.
  CString id, shortId, name, currency;
  key.GetID(id, 0);
  key.GetID(shortId, 1);
  key.GetName(name);
  key.GetCurrency(currency);
  std::string sections;
  for (int i = 0; i < 4; ++i) {
    const long v = key.GetDefaultTradeTime(i);
    // An unset slot is skipped, not taken as the end, so later slots still count.
    if (v <= 0) continue;
    // The end as written: "15:00-05:00", "21:00-24:00".
    const long start = SectionStartSecond(v), end = SectionEndSecond(v);
    char text[16];
    // Hours are taken modulo 100, not 24, so an end of 86400 seconds stays 24:00. Two digits per
    // field make 11 characters, which fit the buffer.
    std::snprintf(text, sizeof text, "%02ld:%02ld-%02ld:%02ld", start / 3600 % 100, start / 60 % 60, end / 3600 % 100,
                  end / 60 % 60);
    if (!sections.empty()) sections += ' ';
    sections += text;
  }
  return {TextValue(id.str()), TextValue(shortId.str()), TextValue(name.str()), NumberValue(key.GetExchID()),
          NumberValue(key.GetSymbolType()), NumberValue(key.GetDecimalPt()), NumberValue(key.GetSpreadType()),
          TextValue(currency.str()), sections.empty() ? NullValue() : TextValue(sections)};
}

}  // namespace

// Options, data and symbol names are checked in turn before the session opens, and each failure
// returns through ctx.Fail.
int Info(const Context& ctx, const Args& args) {
  std::string error;
  Format format = Format::Text;
  if (!ParseFormat(args, format, error)) return ctx.Fail(error);
  DataSet data;
  if (!LoadData(args, ctx.argv0, data, error)) return ctx.Fail(error);
  std::vector<int> symbols;
  if (!Resolve(data, args.positional, symbols, error)) return ctx.Fail(error);
  // No symbol named means all of them, given as indices into data.symbols.
  if (symbols.empty())
    for (size_t i = 0; i < data.symbols.size(); ++i) symbols.push_back(int(i));
  Session session;
  if (!session.Open(data, symbols, error)) return ctx.Fail(error);
  std::string out;
  Records records;
  records.names = {"id", "short_id", "name", "exchange", "symbol_type", "decimals", "spread_type", "currency",
                   "sections"};
  for (int i = 0; i < session.KeyCount(); ++i) {
    if (format == Format::Text)
      out += KeyLine(session.Key(i));
    else
      records.rows.push_back(KeyValues(session.Key(i)));
  }
  // Output is gathered first and written in one call, so no results go out before the last point
  // of failure has passed.
  ctx.output.out(format == Format::Text ? out : FormatRecords(format, records));
  return 0;
}

}  // namespace zustock::tool
