#pragma once
// Helpers of the history operations shared by their source files and
// reachable from tests.
#include <cstdint>
#include <utility>
#include <vector>

#include "zustock/HistData.h"
#include "zustock/Types.h"

namespace zustock::detail {

// Section ranges in seconds from midnight; an end beyond 86400 runs past
// midnight into the next calendar day.
using SectionRanges = std::vector<std::pair<long, long>>;

// Seconds of day of an HHMMSS time, the seconds dropped.
constexpr long MinuteSecondsOf(long hhmmss) { return (hhmmss / 10000 * 60 + hhmmss / 100 % 100) * 60; }

// The section holding the bar time: the first range holding t, else the
// first holding t + 86400 (a time after midnight of a night section);
// NO_VALUE when none does.
int FindSection(const SectionRanges& ranges, long hhmmss);
// t, or t + 86400 when only that lies in a range.
long CrossDateSecond(const SectionRanges& ranges, long hhmmss);

// Ranges of up to four section values HHMMhhmm, stopping at the first
// value below 1; a section ending at 2400 and one starting at 0000 join.
SectionRanges RangesOfSections(const long (&sections)[4]);

// Derives the traded sections HHMMhhmm from one day's bars (in trading
// order) of barMinutes-minute bars: a gap between two bars ends one
// section and begins the next, a section over midnight splits at 2400.
// Fills out with NO_VALUE in unused slots; the number of sections, or 0
// when the bars give none or more than four.
int DeriveSections(const ZUHistData* bars, int count, int barMinutes, long (&out)[4]);

// Local calendar date YYYYMMDD of seconds since 1970; NO_VALUE when the
// conversion fails.
long LocalDateOf(int64_t seconds);
// Days since 1970-01-01 of a YYYYMMDD date (proleptic Gregorian).
long DaysOfDate(long yyyymmdd);
// YYYYMMDD of a day number.
long DateOfDays(long days);

}  // namespace zustock::detail

namespace zustock::detail {

// Section number and second of day (moved past midnight when only that
// lies in a section) of a bar time in one pass; false when no section
// holds it.
bool LocateBar(const SectionRanges& ranges, long hhmmss, int& section, long& second);

// Bars merged into n-minute bars along the sections of each bar's trading
// date (rangesOf gives them): groups keyed (trade date, section, (second -
// section start) / (n * 60)) in ascending key order, the bars of a group in
// input order. A new array of maxCount records holds the first (or, with
// fromEnd, the last) min(groups, maxCount) merged bars; (null, 0) for no
// input, n <= 0, maxCount < 0 or an allocation failure.
template <class RangesOf>
std::pair<ZUHistData*, int> MergeBars(const ZUHistData* bars, int count, int n, int maxCount, bool fromEnd,
                                      RangesOf&& rangesOf);

// The engine frequency (2..7 for 1, 5, 10, 15, 30, 60 minutes) that
// n-minute bars build from, and the factor: the largest of those lengths
// that divides n.
int BaseFreqForMinutes(int n);
int AmplificationForMinutes(int n);

}  // namespace zustock::detail

#include "history/MergeBars.inl"
