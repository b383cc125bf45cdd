#include "DayBars.h"

#include <chrono>
#include <memory>

#include "zustock/TradeSection.h"

namespace zustock::tool {
namespace {

constexpr FrequencyType kOneMinute = FrequencyType(2);

// Section values (HHMMhhmm) as ranges of seconds of day in the order the
// day runs them, one that ends at 2400 joined with the next from 0000.
std::vector<std::pair<long, long>> RangesOf(const ZUTradeSections& sections) {
  std::vector<std::pair<long, long>> ranges;
  for (long v : sections) {
    if (v < 1) break;
    const auto [start, end] = DecodeSection(v);
    if (!ranges.empty() && ranges.back().second == start + kSecondsOfDay)
      ranges.back().second = end + kSecondsOfDay;
    else
      ranges.emplace_back(start, end);
  }
  return ranges;
}

// The key's scheduled sections (its quote's, else its attributes'), one
// that crosses midnight given as its two parts, as the merge takes them.
ZUTradeSections ScheduledSections(const CStockKey& key) {
  ZUTradeSections out{};
  size_t k = 0;
  for (int i = 0; i < 4 && k < out.size(); ++i) {
    const long v = key.GetTradeTime(i);
    if (v < 1) break;
    const long start = SectionStartSecond(v), end = SectionEndSecond(v);
    if (end >= start) {
      out[k++] = v;
      continue;
    }
    out[k++] = SectionValue(start, kSecondsOfDay);
    if (k < out.size() && end > 0) out[k++] = SectionValue(0, end);
  }
  return out;
}

ZUTradeSections TradedSections(const CStockKey& key, long tradingDate) {
  ZUTradeSections out{};
  for (int i = 0; i < 4; ++i) out[size_t(i)] = key.GetTradeTime(kOneMinute, tradingDate, i);
  return out;
}

// The range holding the bar's minute, or -1.
int SectionOf(const std::vector<std::pair<long, long>>& ranges, const ZUHistData& bar) {
  const long t = ClockSeconds(ranges, bar);
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= t && t <= ranges[i].second) return int(i);
  return -1;
}

int PreviousDay(int yyyymmdd) {
  using namespace std::chrono;
  const year_month_day d{year{yyyymmdd / 10000}, month{unsigned(yyyymmdd / 100 % 100)}, day{unsigned(yyyymmdd % 100)}};
  const year_month_day before{sys_days{d} - days{1}};
  return int(before.year()) * 10000 + int(unsigned(before.month())) * 100 + int(unsigned(before.day()));
}

}  // namespace

bool IsBarLength(long minutes) {
  // Tries frequency codes 1 to 32; the test for positive minutes keeps a zero or negative length
  // from matching.
  for (int f = 1; f <= 32; ++f)
    if (CStockKey::TransformToMin(FrequencyType(f)) == minutes && minutes > 0) return true;
  return false;
}

std::vector<std::pair<long, long>> DaySections(const CStockKey& key, long tradingDate) {
  const std::vector<std::pair<long, long>> scheduled = RangesOf(ScheduledSections(key));
  return scheduled.empty() ? RangesOf(TradedSections(key, tradingDate)) : scheduled;
}

long ClockSeconds(const std::vector<std::pair<long, long>>& sections, const ZUHistData& bar) {
  const long t = (bar.m_nTime / 10000 * 60 + bar.m_nTime / 100 % 100) * 60 + bar.m_nTime % 100;
  // The unshifted time wins, and both section ends count as inside.
  for (const auto& [start, end] : sections)
    if (start <= t && t <= end) return t;
  for (const auto& [start, end] : sections)
    if (start <= t + 86400 && t + 86400 <= end) return t + 86400;
  return t;
}

bool BuildDayBars(CStockKey& key, int minutes, std::vector<ZUHistData>& out, std::string& error) {
  out.clear();
  const long count = key.GetHistDataCount(kOneMinute);
  ZUHistData* bars = nullptr;
  const int n = count > 0 ? key.GetNewHistData(kOneMinute, 0, int(count), &bars) : 0;
  std::unique_ptr<ZUHistData[]> owned(bars);
  if (n <= 0) {
    error = "no one-minute bars for this symbol";
    return false;
  }
  if (minutes == 1) {
    out.assign(bars, bars + n);
    return true;
  }
  // The bars group on the grid of the scheduled sections, so that the bars
  // of every series start together whatever their first trades; a day
  // traded outside them groups along its traded sections instead.
  const ZUTradeSections scheduled = ScheduledSections(key);
  const std::vector<std::pair<long, long>> scheduledRanges = RangesOf(scheduled);
  bool fits = !scheduledRanges.empty();
  for (int i = 0; fits && i < n; ++i) fits = SectionOf(scheduledRanges, bars[i]) >= 0;
  auto sectionsOf = [&](long tradeDate) { return fits ? scheduled : TradedSections(key, tradeDate); };
  if (!zuStockMergeNMinBars(bars, n, minutes, sectionsOf, out)) {
    error = "the bars could not be merged";
    return false;
  }
  // A bar starts at its place on the grid, not at its first traded minute.
  const long length = long(minutes) * 60;
  for (ZUHistData& b : out) {
    const std::vector<std::pair<long, long>> ranges =
        fits ? scheduledRanges : RangesOf(TradedSections(key, b.m_nTradeDate));
    const int s = SectionOf(ranges, b);
    if (s < 0) continue;
    const long t = ClockSeconds(ranges, b), start = ranges[size_t(s)].first;
    const long grid = start + (t - start) / length * length;
    if (grid == t) continue;
    if (t >= 86400 && grid < 86400) b.m_nDate = PreviousDay(b.m_nDate);
    const long at = grid % 86400;
    b.m_nTime = int32_t(at / 3600 * 10000 + at / 60 % 60 * 100 + at % 60);
  }
  return true;
}

}  // namespace zustock::tool
