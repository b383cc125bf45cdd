#pragma once
// Minutes per bar of the engine's minute frequencies (FreqType numbers):
// the one table both the library and the reference engine read.
#include <array>
#include <cstddef>

namespace zustock::detail {

struct BarMinutesRow {
  int freqType;
  int minutes;
};
inline constexpr BarMinutesRow kBarMinutes[] = {
    {2, 1},
    {3, 5},
    {4, 10},
    {5, 15},
    {6, 30},
    {7, 60},
    {23, 20},
    {24, 3},
    {25, 45},
    {26, 90},
    {27, 120},
    {28, 180},
    {29, 2},
    {30, 135},
};

// Engine frequencies are 0..32.
inline constexpr int kFreqTypeLimit = 33;

inline constexpr std::array<int, kFreqTypeLimit> kMinutesOfFreqType = [] {
  std::array<int, kFreqTypeLimit> minutes{};
  for (const BarMinutesRow& row : kBarMinutes) minutes[std::size_t(row.freqType)] = row.minutes;
  return minutes;
}();

// Minutes of a bar of engine frequency ft; 0 for one not of minutes.
constexpr int BarMinutesOf(int ft) { return unsigned(ft) < unsigned(kFreqTypeLimit) ? kMinutesOfFreqType[std::size_t(ft)] : 0; }

}  // namespace zustock::detail
