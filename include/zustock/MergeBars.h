#pragma once
// The N-minute merge a key runs, for a host that holds the bars and knows
// each trading date's sections.
#include <array>
#include <functional>
#include <vector>

#include "zustock/Export.h"
#include "zustock/HistData.h"

// Up to four trading-time sections of one trading date, HHMMhhmm each
// (08451345 is 08:45 to 13:45; 15000500 crosses midnight); the first value
// below 1 ends them. A section ending at 2400 and the next starting at 0000
// are one.
using ZUTradeSections = std::array<long, 4>;

// bars[0..count-1] (in trading order) merged into `minutes`-minute bars as
// CStockKey merges them: each bar goes to the group of its trading date,
// the section holding its time (HHMMSS, seconds ignored; a time after
// midnight counts after the night section's start) and the number of whole
// `minutes` since that section's start; a bar outside every section is
// dropped. A group opens with its first bar's record (index 0), closes with
// its last, spans their highs and lows and sums their volumes; out holds
// the groups in order of (trading date, section, number). sectionsOf is
// asked once per trading date. True with out filled (possibly empty: no
// bars, or none inside a section); false with out empty for minutes <= 0,
// no memory or a sectionsOf that throws. Never throws.
ZUSTOCK_API bool zuStockMergeNMinBars(const ZUHistData* bars, int count, int minutes,
                                      const std::function<ZUTradeSections(long tradeDate)>& sectionsOf,
                                      std::vector<ZUHistData>& out);
