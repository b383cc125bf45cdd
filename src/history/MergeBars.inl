// The n-minute merge, a template over where a trading date's sections come
// from (the key's cache, or a test's table).
#include <algorithm>
#include <new>

namespace zustock::detail {

namespace merge {

struct GroupKey {
  long tradeDate;
  int section;
  long number;
  bool operator<(const GroupKey& o) const {
    return tradeDate != o.tradeDate ? tradeDate < o.tradeDate
           : section != o.section  ? section < o.section
                                   : number < o.number;
  }
  bool operator==(const GroupKey& o) const {
    return tradeDate == o.tradeDate && section == o.section && number == o.number;
  }
};

inline void Fold(ZUHistData& group, const ZUHistData& bar) {
  group.m_nClose = bar.m_nClose;
  if (bar.m_nHigh > group.m_nHigh) group.m_nHigh = bar.m_nHigh;
  if (bar.m_nLow < group.m_nLow) group.m_nLow = bar.m_nLow;
  group.m_dVolume += bar.m_dVolume;
}

inline ZUHistData Start(const ZUHistData& bar) {
  ZUHistData g = bar;
  g.m_nIndex = 0;
  return g;
}

}  // namespace merge

template <class RangesOf>
std::pair<ZUHistData*, int> MergeBars(const ZUHistData* bars, int count, int n, int maxCount, bool fromEnd,
                                      RangesOf&& rangesOf) {
  // n <= 0 would divide by zero; a negative maxCount has no array.
  if (!bars || count <= 0 || n <= 0 || maxCount < 0) return {nullptr, 0};
  const long groupSeconds = long(n) * 60;

  // One pass: bars come in trading order, so each bar either extends the
  // newest group or opens the next one. A key that goes back (input out of
  // order) is put right afterwards by a stable sort of the keyed bars.
  std::vector<merge::GroupKey> keys;
  std::vector<ZUHistData> groups;
  keys.reserve(size_t(count) / size_t(n) + 8);
  groups.reserve(size_t(count) / size_t(n) + 8);
  bool ordered = true;
  long rangesDate = 0;
  const SectionRanges* ranges = nullptr;
  for (int i = 0; i < count; ++i) {
    const ZUHistData& bar = bars[i];
    if (!ranges || bar.m_nTradeDate != rangesDate) {
      ranges = &rangesOf(long(bar.m_nTradeDate));
      rangesDate = bar.m_nTradeDate;
    }
    int section = 0;
    long second = 0;
    if (!LocateBar(*ranges, bar.m_nTime, section, second)) continue;
    const merge::GroupKey key{long(bar.m_nTradeDate), section, (second - (*ranges)[size_t(section)].first) / groupSeconds};
    if (!keys.empty() && keys.back() == key) {
      merge::Fold(groups.back(), bar);
    } else {
      if (!keys.empty() && key < keys.back()) ordered = false;
      keys.push_back(key);
      groups.push_back(merge::Start(bar));
    }
    if (!ordered) break;
  }

  if (!ordered) {
    // Rare: key every placed bar, order them stably, group again.
    struct Keyed {
      merge::GroupKey key;
      int index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(count));
    rangesDate = 0;
    ranges = nullptr;
    for (int i = 0; i < count; ++i) {
      const ZUHistData& bar = bars[i];
      if (!ranges || bar.m_nTradeDate != rangesDate) {
        ranges = &rangesOf(long(bar.m_nTradeDate));
        rangesDate = bar.m_nTradeDate;
      }
      int section = 0;
      long second = 0;
      if (!LocateBar(*ranges, bar.m_nTime, section, second)) continue;
      keyed.push_back({{long(bar.m_nTradeDate), section, (second - (*ranges)[size_t(section)].first) / groupSeconds}, i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    keys.clear();
    groups.clear();
    for (const Keyed& k : keyed) {
      if (!keys.empty() && keys.back() == k.key) {
        merge::Fold(groups.back(), bars[k.index]);
      } else {
        keys.push_back(k.key);
        groups.push_back(merge::Start(bars[k.index]));
      }
    }
  }

  ZUHistData* out = new (std::nothrow) ZUHistData[size_t(maxCount)]();
  if (!out) return {nullptr, 0};
  const int total = int(groups.size());
  const int k = std::min(total, maxCount);
  const int first = fromEnd && total > maxCount ? total - maxCount : 0;
  std::copy(groups.begin() + first, groups.begin() + first + k, out);
  return {out, k};
}

}  // namespace zustock::detail
