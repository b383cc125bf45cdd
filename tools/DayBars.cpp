#include "DayBars.h"

#include <memory>

namespace zustock::tool {
namespace {

constexpr FrequencyType kOneMinute = FrequencyType(2);

long SecondsOfHhmm(long hhmm) { return (hhmm / 100 * 60 + hhmm % 100) * 60; }

}  // namespace

bool IsBarLength(long minutes) {
  for (int f = 1; f <= 32; ++f)
    if (CStockKey::TransformToMin(FrequencyType(f)) == minutes && minutes > 0) return true;
  return false;
}

std::vector<std::pair<long, long>> DaySections(const CStockKey& key, long tradingDate) {
  std::vector<std::pair<long, long>> ranges;
  for (int i = 0; i < 4; ++i) {
    const long v = key.GetTradeTime(kOneMinute, tradingDate, i);
    if (v < 1) break;
    const long start = SecondsOfHhmm(v / 10000);
    long end = SecondsOfHhmm(v % 10000);
    if (end < start) end += 86400;
    if (!ranges.empty() && ranges.back().second == start + 86400)
      ranges.back().second = end + 86400;
    else
      ranges.emplace_back(start, end);
  }
  return ranges;
}

long ClockSeconds(const std::vector<std::pair<long, long>>& sections, const ZUHistData& bar) {
  const long t = (bar.m_nTime / 10000 * 60 + bar.m_nTime / 100 % 100) * 60 + bar.m_nTime % 100;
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
  auto sectionsOf = [&key](long tradeDate) {
    ZUTradeSections sections{};
    for (int i = 0; i < 4; ++i) sections[size_t(i)] = key.GetTradeTime(kOneMinute, tradeDate, i);
    return sections;
  };
  if (!zuStockMergeNMinBars(bars, n, minutes, sectionsOf, out)) {
    error = "the bars could not be merged";
    return false;
  }
  return true;
}

}  // namespace zustock::tool
