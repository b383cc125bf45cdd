// N-minute bars: the merge along a key's traded sections and the choice of
// the engine frequency they build from.
#include <map>
#include <memory>

#include "history/HistoryInternal.h"
#include "wire/BarMinutes.h"
#include "zustock/MergeBars.h"
#include "zustock/StockKey.h"

namespace zustock::detail {

namespace {
// The frequencies N-minute bars build from, longest bars first.
constexpr int kBaseFreqs[] = {7, 6, 5, 4, 3, 2};
}  // namespace

int BaseFreqForMinutes(int n) {
  for (int freq : kBaseFreqs)
    if (n % BarMinutesOf(freq) == 0) return freq;
  return 2;
}

int AmplificationForMinutes(int n) {
  for (int freq : kBaseFreqs)
    if (n % BarMinutesOf(freq) == 0) return n / BarMinutesOf(freq);
  return n;
}

}  // namespace zustock::detail

bool zuStockMergeNMinBars(const ZUHistData* bars, int count, int minutes,
                          const std::function<ZUTradeSections(long tradeDate)>& sectionsOf,
                          std::vector<ZUHistData>& out) {
  out.clear();
  if (minutes <= 0) return false;
  if (!bars || count <= 0) return true;
  try {
    std::map<long, zustock::detail::SectionRanges> ranges;
    auto rangesOf = [&](long date) -> const zustock::detail::SectionRanges& {
      auto it = ranges.find(date);
      if (it == ranges.end()) {
        const ZUTradeSections given = sectionsOf ? sectionsOf(date) : ZUTradeSections{};
        const long sections[4] = {given[0], given[1], given[2], given[3]};
        it = ranges.emplace(date, zustock::detail::RangesOfSections(sections)).first;
      }
      return it->second;
    };
    // Every group holds at least one bar, so count records hold them all.
    auto [merged, k] = zustock::detail::MergeBars(bars, count, minutes, count, false, rangesOf);
    std::unique_ptr<ZUHistData[]> owned(merged);
    if (!merged) return false;
    out.assign(merged, merged + k);
    return true;
  } catch (...) {
    out.clear();
    return false;
  }
}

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
