#pragma once
// The host's frequency numbers (FrequencyType) and the engine's (FreqType).
#include "zustock/Frequency.h"

namespace zustock::detail {

// The engine's frequency of a host frequency and back; FREQ_NONE /
// FREQUENCY_NONE (0) outside 0..32 or without a counterpart.
FreqType EngineFrequency(FrequencyType f);
FrequencyType HostFrequency(FreqType ft);
// Minutes per bar of a minute frequency; 0 for any other.
int MinutesPerBar(FrequencyType f);

}  // namespace zustock::detail
