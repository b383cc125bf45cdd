#pragma once
// Loaders of the bundled exchange files into replay events, grouped by the
// series each line belongs to:
//   futures   "TX 202108"            (product, month)
//   options   "TXO 202108 C 17200"   (product, month, call/put, strike)
//   snapshots "0050"                 (security code)
// Lines of series that `decimalsOf` answers -1 for are checked for form
// only and skipped. Failures are one line: "<file>:<line>: <problem>".
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vqproxy/Replay.h"

namespace zustock::dataset {

using SeriesEvents = std::map<std::string, vq::ReplayEvents>;
// Price decimals of a series' symbol, or -1 when no symbol wants it.
using DecimalsOf = std::function<int(const std::string& series)>;

// TAIFEX time and sales of futures: volumes count both sides, so a trade
// is half of them. The exchange's own daily files (Official.h) are read
// too; their spread trades are left out and added to `*spreads` (may be
// null).
bool LoadFutures(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf,
                 SeriesEvents& out, std::string& error, long* spreads = nullptr);
// TAIFEX time and sales of options, converted or the exchange's own:
// volumes count one side.
bool LoadOptions(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf,
                 SeriesEvents& out, std::string& error);
// TWSE displays of the 5-level book. Prices carry two implied decimals;
// volumes are the day's accumulation in lots, a match's volume is the rise
// since the previous display. Trial displays (remark T) show the book but
// no trade.
bool LoadSnapshots(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf,
                   SeriesEvents& out, std::string& error);

}  // namespace zustock::dataset
