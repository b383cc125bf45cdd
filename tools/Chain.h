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
};

// The series of product and month, by strike, calls first; strikes outside
// [low, high] are left out.
std::vector<ChainSeries> ChainSeriesOf(const DataSet& data, const std::string& product, int month, long low,
                                       long high);

// Each series' dividend from the info tables (loaded with the session).
void ChainDividends(std::vector<ChainSeries>& series, const std::string& product);

// The chain's keys: the series of product and month within [low, high]
// (ChainSeriesOf), one key each in session (series[i] is session.Key(i)),
// their underlyings playing too, dividends filled. False with a one-line
// error when there is no series or a key cannot be set up.
bool OpenChain(const DataSet& data, const std::string& product, int month, long low, long high, Session& session,
               std::vector<ChainSeries>& series, std::string& error);

// Titles of one side's cells, in order.
const std::vector<std::string>& ChainCellTitles();

// The side's cells of an option key whose companion is its underlying:
// last, change, volume (the key's display texts), then implied volatility,
// delta, gamma, theta, vega and theoretical price from the option engine
// (the greeks and price at the implied volatility). rate comes from the
// info tables, the dividend with the series.
std::vector<std::string> ChainCells(CStockKey& key, const ChainSeries& series, double rate);

}  // namespace zustock::tool
