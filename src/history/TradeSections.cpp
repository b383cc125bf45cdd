// Trading-time sections of a key: the defaults, the sections traded on a
// date (derived from that day's bars and cached per key), their second
// ranges and the lookup of bar times in them.
#include <algorithm>
#include <array>
#include <memory>

#include "history/History.h"
#include "history/HistoryInternal.h"
#include "wire/RecordReaders.h"
#include "wire/TradeSection.h"

namespace zustock::detail {

int FindSection(const SectionRanges& ranges, long hhmmss) {
  const long t = MinuteSecondsOf(hhmmss);
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= t && t <= ranges[i].second) return int(i);
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= t + 86400 && t + 86400 <= ranges[i].second) return int(i);
  return int(NO_VALUE);
}

bool LocateBar(const SectionRanges& ranges, long hhmmss, int& section, long& second) {
  const long t = MinuteSecondsOf(hhmmss);
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= t && t <= ranges[i].second) {
      section = int(i);
      second = t;
      return true;
    }
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first <= t + 86400 && t + 86400 <= ranges[i].second) {
      section = int(i);
      second = t + 86400;
      return true;
    }
  return false;
}

long CrossDateSecond(const SectionRanges& ranges, long hhmmss) {
  const long t = MinuteSecondsOf(hhmmss);
  for (const auto& [start, end] : ranges)
    if (start <= t && t <= end) return t;
  for (const auto& [start, end] : ranges)
    if (start <= t + 86400 && t + 86400 <= end) return t + 86400;
  return t;
}

SectionRanges RangesOfSections(const long (&sections)[4]) {
  SectionRanges ranges;
  for (int i = 0; i < 4; ++i) {
    const long v = sections[i];
    if (v < 1) break;
    // A section given as crossing midnight (15000500) ends on the next
    // calendar day; left as it is, no time of day would fall inside it.
    const auto [start, end] = DecodeSection(v);
    if (i > 0 && ranges.back().second == start + 86400)
      ranges.back().second = end + 86400;
    else
      ranges.emplace_back(start, end);
  }
  return ranges;
}

int DeriveSections(const ZUHistData* bars, int count, int barMinutes, long (&out)[4]) {
  for (long& v : out) v = NO_VALUE;
  if (!bars || count <= 0) return 0;
  // Seconds since 1970 (as civil time) of a bar's calendar date, hour and
  // minute; a bar without a calendar date counts on its trading date.
  auto secondsOf = [](const ZUHistData& b) {
    const long date = b.m_nDate > 0 ? b.m_nDate : b.m_nTradeDate;
    return DaysOfDate(date) * 86400 + MinuteSecondsOf(b.m_nTime);
  };
  std::vector<long> marks{bars[0].m_nTime / 100};
  for (int i = 1; i < count; ++i) {
    if (secondsOf(bars[i]) - secondsOf(bars[i - 1]) != long(barMinutes) * 60) {
      marks.push_back(bars[i - 1].m_nTime / 100);
      marks.push_back(bars[i].m_nTime / 100);
    }
    if (i == count - 1) marks.push_back(bars[i].m_nTime / 100);
  }
  std::vector<std::pair<long, long>> pairs;
  for (size_t i = 0; i + 1 < marks.size(); i += 2) {
    const long a = marks[i], b = marks[i + 1];
    if (b >= a) {
      pairs.emplace_back(a, b);
    } else {
      pairs.emplace_back(a, 2400);
      pairs.emplace_back(0, b);
    }
  }
  if (pairs.empty() || pairs.size() > 4) return 0;
  for (size_t k = 0; k < pairs.size(); ++k) out[k] = pairs[k].first * 10000 + pairs[k].second;
  return int(pairs.size());
}

long TradeTimeOf(const HistoryView& v, int index) {
  if (unsigned(index) > 3) return 0;
  const int type = v.attr.m_baseAttr.m_nHeaderType;
  if (v.guide.m_pQuote) {
    // The section lies where the header type puts it, if the header holds it.
    const int bytes = std::min<int>(v.guide.m_quoteAttr.m_nHeaderSize, v.guide.m_nQuoteLen);
    const double value = ReadHeaderRecord(type, v.guide.m_pQuote, bytes, Field(FIELD_TRADE_TIME_SECTION1 + index));
    if (value != NO_VALUE_DOUBLE && value > 0 && value < 2147483648.0 && long(value) > 0) return long(value);
  }
  return v.attr.GetDefaultTradeTime(index);
}

long TradeTimeOn(HistoryView& v, FrequencyType f, long date, int index) {
  // A negative index has no slot.
  if (index < 0) return 0;
  const auto key = std::make_pair(f, date);
  auto it = v.tradeTime.find(key);
  if (it != v.tradeTime.end()) {
    // A day still trading gains bars: sections derived earlier in the day
    // (08:45-08:59 at 09:00) must not stand for the rest of it.
    const int bars = DesignateDateHistKDataSize(v, EngineFrequency(f), date);
    auto counted = v.cache.tradeTimeBars.find(key);
    if (counted != v.cache.tradeTimeBars.end() && counted->second == bars) {
      if (unsigned(index) < it->second.size()) return it->second[size_t(index)];
    } else {
      v.tradeTime.erase(it);
      v.cache.tradeTimeBars.erase(key);
    }
  }
  int count = 0;
  // The fetch registers the frequency: a side effect of a const query, as
  // the lazy symbol binding is.
  std::unique_ptr<ZUHistData[]> bars(DesignateDateHistKData(v, EngineFrequency(f), date, count));
  if (!bars || count <= 0) return TradeTimeOf(v, index);
  long sections[4];
  const int n = DeriveSections(bars.get(), count, MinutesPerBar(HostFrequency(EngineFrequency(f))), sections);
  if (n == 0) return TradeTimeOf(v, index);
  if (index >= n) return NO_VALUE;
  v.tradeTime[key] = std::vector<long>(sections, sections + 4);
  v.cache.tradeTimeBars[key] = count;
  return sections[index];
}

SectionRanges TradeTimeRange(HistoryView& v, FrequencyType f, long date) {
  long sections[4];
  for (int i = 0; i < 4; ++i) sections[i] = TradeTimeOn(v, f, date, i);
  return RangesOfSections(sections);
}

int FindTradeTimeIndex(HistoryView& v, FrequencyType f, long date, long time) {
  return FindSection(TradeTimeRange(v, f, date), time);
}

long FindTradeTimeBegin(HistoryView& v, FrequencyType f, long date, long time) {
  const SectionRanges ranges = TradeTimeRange(v, f, date);
  if (ranges.empty()) return NO_VALUE;
  const int s = FindSection(ranges, time);
  return s == int(NO_VALUE) ? NO_VALUE : ranges[size_t(s)].first;
}

long TransferCrossDateSec(HistoryView& v, FrequencyType f, long date, long time) {
  return CrossDateSecond(TradeTimeRange(v, f, date), time);
}

}  // namespace zustock::detail
