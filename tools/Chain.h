#pragma once
// The option chain (T-quote) of one product and month: per strike the call
// and the put, each with its quote cells and the option engine's values
// from the key and its underlying's key.
#include <string>
#include <vector>

#include "zustock/dataset/DataSet.h"
#include "zustock/zuStock.h"

#include "CommandTypes.h"

namespace zustock::tool {

// One option series of the chain, as its attributes name it.
struct ChainSeries {
  int symbol = -1;        // index into the data set
  long strike = 0;        // whole price units
  bool call = false;
  int month = 0, expiry = 0;  // attributes V1 and V2 of group 3
  double dividend = 0;    // per share, from info table 15 (ChainDividends)
  int days = 0;           // the trading date to the expiry, both counted; 0 when unknown
};

// The series of product and month, by strike, calls first; strikes outside
// [low, high] are left out.
std::vector<ChainSeries> ChainSeriesOf(const DataSet& data, const std::string& product, int month, long low,
                                       long high);

// Each series' dividend from the info tables (loaded with the session).
void ChainDividends(std::vector<ChainSeries>& series, const std::string& product);

// The chain's keys: the series of product and month within [low, high]
// (ChainSeriesOf), one key each in session (series[i] is session.Key(i)),
// their underlyings playing too (the underlying's own key with its trades
// after the series), dividends and days filled. False with a one-line
// error when there is no series or a key cannot be set up.
bool OpenChain(const DataSet& data, const std::string& product, int month, long low, long high, Session& session,
               std::vector<ChainSeries>& series, std::string& error);

// Titles of one side's cells, in order.
const std::vector<std::string>& ChainCellTitles();

// When the chain is read, and how old a last may be before it is stale.
struct ChainClock {
  long now = -1;          // seconds after midnight; -1: nothing is stale
  long staleAfter = 300;  // seconds
  int dayStart = 0;       // seconds after midnight at which the trading day begins
  // The underlying's own key with its trades (the series' companions hold
  // its quote only); null: a stale last is read against the close.
  const CStockKey* underlying = nullptr;
  // Seconds from the start of the trading day (a night session's trades
  // before midnight come first).
  long Position(long timeOfDay) const { return ((timeOfDay - dayStart) % 86400 + 86400) % 86400; }
};

// The clock of a chain opened by OpenChain: read at `at` (seconds after
// midnight), or at the underlying's last trade when at is -1; a last older
// than staleMinutes is stale.
ChainClock ChainClockOf(const DataSet& data, Session& session, const std::vector<ChainSeries>& series, int at,
                        long staleMinutes);

// The key's last trade price at or before `time` (seconds after midnight)
// of its trade series, in the trading day's order; NO_VALUE_DOUBLE without
// one.
double PriceAt(const CStockKey& key, const ChainClock& clock, long time);

// The side's cells of an option key whose companion is its underlying:
// last, time of the last trade (marked * when stale by clock), change,
// volume (the key's display texts), then implied volatility, delta, gamma,
// theta, vega and theoretical price from the option engine (the greeks and
// price at the implied volatility; a stale series against the
// underlying's price at its last trade; the price to the series' decimals
// plus one). Without a volatility the iv% cell says why and the rest are
// "--". rate comes from the info tables, the dividend with the series.
std::vector<std::string> ChainCells(CStockKey& key, const ChainSeries& series, double rate, const ChainClock& clock);

}  // namespace zustock::tool
