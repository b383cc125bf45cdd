// N-minute bars: the merge along a key's traded sections and the choice of
// the engine frequency they build from.
#include <map>
#include <memory>

#include "history/History.h"
#include "history/HistoryInternal.h"
#include "wire/BarMinutes.h"
#include "zustock/MergeBars.h"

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

namespace zustock::detail {

std::pair<ZUHistData*, int> MergeNMinKData(HistoryView& v, FrequencyType f, const ZUHistData* data, int count, int n,
                                           int maxCount, bool fromEnd) {
  // Each trading date's sections are looked up once, not once per bar.
  std::map<long, SectionRanges> ranges;
  auto rangesOf = [&](long date) -> const SectionRanges& {
    auto it = ranges.find(date);
    if (it == ranges.end()) it = ranges.emplace(date, TradeTimeRange(v, f, date)).first;
    return it->second;
  };
  return MergeBars(data, count, n, maxCount, fromEnd, rangesOf);
}

}  // namespace zustock::detail
