// N-minute bars: the merge along a key's traded sections and the choice of
// the engine frequency they build from.
#include <map>

#include "history/HistoryInternal.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

namespace {
// Bar lengths the engine serves, longest first, with their frequencies.
constexpr int kBaseMinutes[][2] = {{60, 7}, {30, 6}, {15, 5}, {10, 4}, {5, 3}, {1, 2}};
}  // namespace

int BaseFreqForMinutes(int n) {
  for (const auto& [minutes, freq] : kBaseMinutes)
    if (n % minutes == 0) return freq;
  return 2;
}

int AmplificationForMinutes(int n) {
  for (const auto& [minutes, freq] : kBaseMinutes)
    if (n % minutes == 0) return n / minutes;
  return n;
}

}  // namespace zustock::detail

std::pair<ZUHistData*, int> CStockKey::MergeNMinKData(FrequencyType f, ZUHistData*& data, int count, int n,
                                                      int maxCount, long, long, long, bool fromEnd, bool) {
  // Each trading date's sections are looked up once, not once per bar.
  std::map<long, zustock::detail::SectionRanges> ranges;
  auto rangesOf = [&](long date) -> const zustock::detail::SectionRanges& {
    auto it = ranges.find(date);
    if (it == ranges.end()) it = ranges.emplace(date, GetTradeTimeRange(f, date)).first;
    return it->second;
  };
  return zustock::detail::MergeBars(data, count, n, maxCount, fromEnd, rangesOf);
}

FreqType CStockKey::GetFreqTypeForBuildNMinKData(int n) { return FreqType(zustock::detail::BaseFreqForMinutes(n)); }

int CStockKey::GetAmplificationForBuildNMinKData(int n) const { return zustock::detail::AmplificationForMinutes(n); }
