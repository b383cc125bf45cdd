// Conversion between the host's and the engine's frequency numbers, and
// the bar length of the minute frequencies.
#include "zustock/StockKey.h"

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

// Minutes per bar of public frequencies 0..24.
constexpr int kMinutes[25] = {0, 0, 1, 5, 10, 15, 30, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              20, 3, 45, 90, 120, 180, 2, 135};

}  // namespace

FreqType CStockKey::beta_From(FrequencyType f) {
  return unsigned(f) <= 32 ? FreqType(kToEngine[f]) : FREQ_NONE;
}

FrequencyType CStockKey::beta_From(FreqType ft) {
  return unsigned(ft) <= 32 ? FrequencyType(kToPublic[ft]) : FREQUENCY_NONE;
}

int CStockKey::TransformToMin(FrequencyType f) { return unsigned(f) <= 24 ? kMinutes[f] : 0; }
