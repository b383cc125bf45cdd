#pragma once
// A trading section as the engine keeps it (BaseAttr::m_anTradeTime,
// m_anOddTradeTime): HHMMhhmm, the start's hour and minute, then the end's.
// A value below 1 stands for no section. The library, the reference
// engine and the program read and write sections through these.

namespace zustock {

inline constexpr long kSecondsOfDay = 86400;

// The start, in seconds of the day.
constexpr long SectionStartSecond(long v) { return (v / 1000000 * 60 + v / 10000 % 100) * 60; }
// The end as written, in seconds of the day: before the start when the
// section crosses midnight.
constexpr long SectionEndSecond(long v) { return (v / 100 % 100 * 60 + v % 100) * 60; }

struct SectionSeconds {
  long start = 0;
  long end = 0;  // past kSecondsOfDay when the section crosses midnight
};

// Start and end in seconds of the day; an end written before the start
// falls on the next day (15000500: 54000 to 90000).
constexpr SectionSeconds DecodeSection(long v) {
  SectionSeconds s{SectionStartSecond(v), SectionEndSecond(v)};
  if (s.end < s.start) s.end += kSecondsOfDay;
  return s;
}

// The value of a section from its start and end in seconds of the day, the
// seconds within a minute dropped: an end of kSecondsOfDay is written 2400,
// one past it (a section crossing midnight) as its time on the next day.
// DecodeSection(SectionValue(s.start, s.end)) gives s back.
constexpr long SectionValue(long startSecond, long endSecond) {
  const long end = endSecond > kSecondsOfDay ? endSecond - kSecondsOfDay : endSecond;
  return (startSecond / 3600 * 100 + startSecond / 60 % 60) * 10000 + end / 3600 * 100 + end / 60 % 60;
}

}  // namespace zustock
