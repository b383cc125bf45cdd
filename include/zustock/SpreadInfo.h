#pragma once
// Tick-size (spread) table records. The data engine hands over arrays of
// exactly these records: DO NOT reorder or resize.
#include <cstddef>
#include <cstdint>

// The upper bound of an open top band. The engine and the built-in table
// write -1 for it; the loader turns every -1 into this value.
inline constexpr int32_t SPREAD_OPEN_MAX = 0x7FFFFFFF;

// One price band; bounds and step in units of 10^-DP of its entry. A band
// of all zeros contains no price.
struct SpreadRule {
  int32_t Min;   // lowest price of the band, inclusive
  int32_t Max;   // upper bound, exclusive; SPREAD_OPEN_MAX = no upper bound
  int16_t Step;  // tick size inside the band
  int16_t Reserved;
};
static_assert(sizeof(SpreadRule) == 12);
static_assert(offsetof(SpreadRule, Step) == 8);

// One spread type: a fixed step, or (Step 0) a ladder of bands in
// ascending price order.
struct SpreadInfo {
  uint16_t Type;  // compared with the key's spread type
  int16_t DP;     // decimals in which the bounds and steps are written
  int16_t Step;   // fixed tick size; 0 = the bands apply
  uint16_t Base;  // kept, not read
  SpreadRule Rule[16];
};
static_assert(sizeof(SpreadInfo) == 200);
static_assert(offsetof(SpreadInfo, Rule) == 8);
