// Minute bars of the reference engine: the trades of a symbol's minute
// series merged into bars of an engine frequency along its trading
// sections, incrementally into the caller's buffer.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "Calls.h"
#include "MarketState.h"
#include "wire/BarMinutes.h"
#include "wire/TradeSection.h"
#include "zustock/VQProxy.h"

using vq::detail::State;

namespace {

constexpr long kDay = 86400;

long DayNumber(long yyyymmdd) {
  using namespace std::chrono;
  const year_month_day ymd{year(int(yyyymmdd / 10000)), month(unsigned(yyyymmdd / 100 % 100)),
                           day(unsigned(yyyymmdd % 100))};
  return ymd.ok() ? long(sys_days(ymd).time_since_epoch().count()) : 0;
}

int32_t Word(const uint8_t* record, size_t offset) {
  int32_t v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

void SetWord(uint8_t* record, size_t offset, int32_t v) { std::memcpy(record + offset, &v, sizeof v); }

struct Section {
  long start, end;  // seconds; an end past 86400 crosses midnight
};

// The sections of one attribute record's four values.
struct Sections {
  int32_t values[4] = {};
  Section at[4] = {};
  int n = -1;  // none decoded yet
  uint64_t fill = 0;  // how often decoded: what was worked out from them holds while this stays
};

// The decoded sections of attr, kept for the values last asked for:
// decoding is most of a merge that adds one trade. The market's mutex,
// held by every merge, guards the kept ones.
const Sections& SectionsOf(const BaseAttr& attr) {
  static Sections kept;
  static_assert(sizeof kept.values == sizeof attr.m_anTradeTime);
  if (kept.n >= 0 && std::memcmp(kept.values, attr.m_anTradeTime, sizeof kept.values) == 0) return kept;
  std::memcpy(kept.values, attr.m_anTradeTime, sizeof kept.values);
  kept.n = 0;
  ++kept.fill;
  for (int i = 0; i < 4; ++i) {
    const long v = attr.m_anTradeTime[i];
    if (v < 1) break;
    const zustock::detail::SectionSeconds s = zustock::detail::DecodeSection(v);
    kept.at[kept.n++] = {s.start, s.end};
  }
  return kept;
}

// The start of the bar a trade at time of day t falls in (seconds, past
// 86400 after midnight): its section's grid, a trade at a section's end in
// the last bar, a trade outside every section in the nearest one. [lo, hi]
// is given the times of day that fall in the same bar the same way (empty
// for a trade outside every section).
long BarOf(const Section* sections, int n, long barSec, long t, long& lo, long& hi) {
  int best = 0;
  long at = t, distance = -1, shiftOf = 0;
  // The first section holding the trade wins: none after it comes nearer.
  for (int s = 0; s < n && distance != 0; ++s) {
    for (long shift = 0; shift <= kDay; shift += kDay) {
      const long x = t + shift;
      const long d = x < sections[s].start ? sections[s].start - x : x > sections[s].end ? x - sections[s].end : 0;
      if (distance < 0 || d < distance) best = s, at = x, distance = d, shiftOf = shift;
      if (d == 0) break;
    }
  }
  const Section& s = sections[best];
  at = std::min(std::max(at, s.start), s.end);
  const long last = s.end > s.start ? (s.end - s.start - 1) / barSec : 0;
  const long k = std::min((at - s.start) / barSec, last);
  const long bar = s.start + k * barSec;
  lo = 1, hi = 0;
  if (distance != 0) return bar;
  // Within the section, the bar's own seconds (the last bar's up to the end).
  lo = bar - shiftOf;
  hi = (k < last ? bar + barSec - 1 : s.end) - shiftOf;
  // Less the times an earlier section holds (it would win). A section
  // spans less than a day: shifted, it holds none of its own times unshifted.
  auto exclude = [&](long from, long to) {
    if (to < lo || from > hi) return;
    if (from > t)
      hi = from - 1;
    else
      lo = to + 1;
  };
  for (int e = 0; e < best; ++e)
    for (long shift = 0; shift <= kDay; shift += kDay) exclude(sections[e].start - shift, sections[e].end - shift);
  return bar;
}

// The bar of the last trade placed, with the times of day that fall in it:
// most trades join the bar of the one before. Guarded by the market's
// mutex, as the kept sections are.
struct PlacedBar {
  uint64_t fill = 0;  // of the kept sections
  long barSec = 0, lo = 1, hi = 0, bar = 0;
};

long PlaceTrade(const Sections& kept, long barSec, long t) {
  static PlacedBar placed;
  if (placed.fill == kept.fill && placed.barSec == barSec && t >= placed.lo && t <= placed.hi) return placed.bar;
  placed.fill = kept.fill;
  placed.barSec = barSec;
  placed.bar = BarOf(kept.at, kept.n, barSec, t, placed.lo, placed.hi);
  return placed.bar;
}

}  // namespace

namespace vq {

void Market::SetMinuteTrades(const char* id, long startDate, const std::vector<MinuteTrade>& trades) {
  std::lock_guard lock(State().mutex);
  detail::SymbolState& s = State().Ensure(id);
  s.minuteStartDate = startDate;
  s.minuteTrades = trades;
}

void Market::AppendMinuteTrades(const char* id, const MinuteTrade* trades, int count) {
  if (!trades || count <= 0) return;
  std::lock_guard lock(State().mutex);
  auto& list = State().Ensure(id).minuteTrades;
  list.insert(list.end(), trades, trades + count);
}

}  // namespace vq

extern "C" {

// State is the number of trades merged; word 4 of a record holds its bar's
// calendar date, so that a trade joins the newest bar only when both its
// date and its bar time match.
int VQMergeMinData(VQHANDLE h, int tickIndex, uint8_t* data, int size, int* count, int* state, FreqType ft) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQMergeMinData");
  static vq::detail::MarketState& market = State();
  std::lock_guard lock(market.mutex);
  // Counted under the market's lock, which every count of this function
  // holds: a plain add instead of a locked one.
  calls.calls.store(calls.calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  if (calls.failing.load(std::memory_order_relaxed) || !count || !state) return 0;
  vq::detail::SymbolState* s = market.FindHandle(h);
  if (!s || tickIndex < 0 || tickIndex >= s->attr.m_nTickCount || tickIndex >= 25) return 0;
  const long barSec = long(zustock::detail::BarMinutesOf(ft)) * 60;
  const Sections& kept = SectionsOf(s->attr);
  if (barSec == 0 || kept.n == 0) return 0;
  const auto& trades = s->minuteTrades;
  if (*state < 0 || size_t(*state) > trades.size() || *count < 0 || (*count > 0 && (!data || *count > size))) {
    *state = 0;
    *count = 0;
  }
  // Worked on in locals (the records are bytes, which the compiler must
  // assume may hold the counters), given back on every way out.
  int merged = *state, bars = *count;
  const long first = kept.at[0].start;
  long startDay = 0;
  bool dayKnown = false;  // worked out at the first new bar: most merges only join the newest one
  constexpr size_t kSize = sizeof(MinTickRecord_K);
  const int all = int(trades.size());
  for (; merged < all; ++merged) {
    const vq::MinuteTrade& t = trades[size_t(merged)];
    const long bar = PlaceTrade(kept, barSec, t.time);
    if (bars > 0) {
      // A trade of the newest bar updates its words in place.
      uint8_t* newest = data + size_t(bars - 1) * kSize;
      if (Word(newest, offsetof(MinTickRecord_K, m_nTime)) == bar &&
          Word(newest, offsetof(MinTickRecord_K, m_nWord4)) == t.date) {
        SetWord(newest, offsetof(MinTickRecord_K, m_nHigh),
                std::max(Word(newest, offsetof(MinTickRecord_K, m_nHigh)), t.price));
        SetWord(newest, offsetof(MinTickRecord_K, m_nLow),
                std::min(Word(newest, offsetof(MinTickRecord_K, m_nLow)), t.price));
        SetWord(newest, offsetof(MinTickRecord_K, m_nClose), t.price);
        SetWord(newest, offsetof(MinTickRecord_K, m_nVolume),
                int32_t(Word(newest, offsetof(MinTickRecord_K, m_nVolume)) + t.volume));
        SetWord(newest, offsetof(MinTickRecord_K, m_nOddLot),
                int32_t(Word(newest, offsetof(MinTickRecord_K, m_nOddLot)) + t.oddLot));
        continue;
      }
    }
    if (!data || bars >= size) {  // room for one more bar first
      *state = merged;
      *count = bars;
      return 0;
    }
    const long elapsed = ((bar % kDay - first) % kDay + kDay) % kDay;
    const long roll = elapsed + first >= kDay ? 1 : 0;
    MinTickRecord_K r{};
    r.m_nTime = int32_t(bar);
    if (!dayKnown) startDay = DayNumber(s->minuteStartDate), dayKnown = true;
    r.m_nDayOffset = int32_t(DayNumber(t.date) - startDay - roll);
    r.m_nRollHHMM = int32_t(elapsed / 3600 * 100 + elapsed / 60 % 60);
    r.m_nWord3 = int32_t(merged);  // first trade of the bar
    r.m_nWord4 = t.date;
    r.m_nOpen = r.m_nHigh = r.m_nLow = r.m_nClose = t.price;
    r.m_nVolume = t.volume;
    r.m_nOddLot = t.oddLot;
    std::memcpy(data + size_t(bars) * kSize, &r, kSize);
    ++bars;
  }
  *state = merged;
  *count = bars;
  return 1;
}

}  // extern "C"
