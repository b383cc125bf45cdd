// Tick decoding, bar lengths and the trading-day clock shared by the
// minute-series builders.
#include <algorithm>
#include <chrono>

#include "TAInternal.h"
#include "engine/DataCheck.h"
#include "refdata/Frequencies.h"

namespace zustock::detail {
namespace {

// Bar length of the local builders by public frequency.
struct BarSeconds {
  int frequency;
  long seconds;
};
constexpr BarSeconds kBarSeconds[] = {
    {2, 60}, {3, 300}, {4, 600}, {5, 900}, {6, 1800}, {7, 3600}, {17, 1200},
    {18, 180}, {19, 2700}, {20, 5400}, {21, 7200}, {22, 10800}, {23, 120},
};

}  // namespace

long LocalBarSeconds(FrequencyType f) {
  for (const BarSeconds& row : kBarSeconds)
    if (row.frequency == f) return row.seconds;
  // 135 minutes (24) and the second 20 minutes (26) are minute frequencies
  // too: their bars are their minutes long, not one second.
  const int minutes = MinutesPerBar(f);
  return minutes > 0 ? long(minutes) * 60 : 1;
}

const MinuteFrequency& FillMinuteFrequency(TACache& own, FrequencyType f) {
  own.frequency = {true, f, CFrequencyUtility::IsMin(f), EngineFrequency(f), long(MinutesPerBar(f)) * 60,
                   LocalBarSeconds(f)};
  return own.frequency;
}

long AddDays(long yyyymmdd, long days) {
  using namespace std::chrono;
  const year_month_day ymd{year(int(yyyymmdd / 10000)), month(unsigned(yyyymmdd / 100 % 100)),
                           day(unsigned(yyyymmdd % 100))};
  if (!ymd.ok()) return 0;
  const year_month_day out{sys_days(ymd) + std::chrono::days(days)};
  return long(int(out.year())) * 10000 + long(unsigned(out.month())) * 100 + long(unsigned(out.day()));
}

long SectionClock(const long* starts, const long* ends, int sections, long t, int* section, long* shifted) {
  for (int pass = 0; pass < 2; ++pass) {
    const long at = t + pass * kDaySeconds;
    for (int s = 0; s < sections; ++s) {
      if (at < starts[s] || at > ends[s]) continue;
      if (section) *section = s;
      if (shifted) *shifted = at;
      return long(s) * 2 * kDaySeconds + at;
    }
  }
  return -1;
}

}  // namespace zustock::detail
