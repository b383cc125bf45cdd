#pragma once
// The N-minute bars of one replayed symbol: the engine's one-minute bars of
// the day, merged on the grid of the key's trading sections, so that the
// bars of every symbol with the same sections start at the same times.
// Shared by zustock bars and zustock chart.
#include <string>
#include <utility>
#include <vector>

#include "zustock/zuStock.h"

namespace zustock::tool {

// Bar lengths in minutes that the key's frequencies name.
bool IsBarLength(long minutes);

// Section ranges of the trading date in seconds of day, in the order the
// day runs them (an end past 86400 lies after midnight): the key's
// scheduled sections, or the ones traded on the date when it has none.
std::vector<std::pair<long, long>> DaySections(const CStockKey& key, long tradingDate);

// The key's `minutes`-minute bars of its trading date, from the engine's
// one-minute bars (1 gives those as they are). A bar groups the minutes of
// [start + k*N, start + (k+1)*N) of its section and carries the time (and
// calendar date) of that grid start, whatever the minute of its first
// trade; no bar comes before a series' first trade. A day with a bar
// outside the scheduled sections groups along its traded sections. False
// with an error when the engine has no bars.
bool BuildDayBars(CStockKey& key, int minutes, std::vector<ZUHistData>& out, std::string& error);

// Seconds of day of a bar on the trading day's clock: the time, moved past
// midnight when it lies in the part of a section after midnight.
long ClockSeconds(const std::vector<std::pair<long, long>>& sections, const ZUHistData& bar);

}  // namespace zustock::tool
