#pragma once
// The bars of zustock bars and chart by --source: the history merge of the
// engine's one-minute bars (engine, the default) or the TA key's minute
// series built from the symbol's trade series (ticks), so that the two
// paths can be compared on the same day.
#include <string>
#include <vector>

#include "CommandTypes.h"
#include "zustock/zuStock.h"

namespace zustock::tool {

// The key's `minutes`-minute bars of the replayed day from the source
// --source names. False with a one-line error for an unknown source or
// when the source has no bars.
bool BuildSourceBars(const Args& args, CStockKey& key, int minutes, std::vector<ZUHistData>& out, std::string& error);

}  // namespace zustock::tool
