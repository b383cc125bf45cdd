// Conversion between the host's and the engine's frequency numbers, and
// the bar length of the minute frequencies.
#include "refdata/Frequencies.h"
#include "wire/BarMinutes.h"

namespace {

// Public FrequencyType 0..32 -> engine FreqType (0 = no counterpart).
constexpr int kToEngine[33] = {
    0,                                                    // 0
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // 1-16 same value
    23, 24, 25, 26, 27, 28, 29, 30,                       // 17-24: 20, 3, 45, 90, 120, 180, 2, 135 minutes
    0,                                                    // 25
    23,                                                   // 26 converts like 17
    17, 18, 19, 20, 21, 22,                               // 27-32
};

// Engine FreqType 0..32 -> public FrequencyType.
constexpr int kToPublic[33] = {
    0,                                                    // 0
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // 1-16 same value
    27, 28, 29, 30, 31, 32,                               // 17-22
    17, 18, 19, 20, 21, 22, 23, 24,                       // 23-30
    0,                                                    // 31
    26,                                                   // 32
};

}  // namespace

namespace zustock::detail {

FreqType EngineFrequency(FrequencyType f) { return unsigned(f) <= 32 ? FreqType(kToEngine[f]) : FREQ_NONE; }

FrequencyType HostFrequency(FreqType ft) { return unsigned(ft) <= 32 ? FrequencyType(kToPublic[ft]) : FREQUENCY_NONE; }

// Public frequencies past 24 have no bar length of their own (26 converts
// like 17, yet its bars are not counted in minutes).
int MinutesPerBar(FrequencyType f) { return unsigned(f) <= 24 ? BarMinutesOf(kToEngine[f]) : 0; }

}  // namespace zustock::detail
