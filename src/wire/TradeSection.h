#pragma once
// The library's names for the trading-section codec, which hosts read from
// the public header.
#include "zustock/TradeSection.h"

namespace zustock::detail {
using zustock::DecodeSection;
using zustock::kSecondsOfDay;
using zustock::SectionEndSecond;
using zustock::SectionSeconds;
using zustock::SectionStartSecond;
using zustock::SectionValue;
}  // namespace zustock::detail
