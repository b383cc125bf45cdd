// Minute bars built by the library from a trade series: one trading
// section at a time, and the day's bars kept in the key's bar cache.
#include <algorithm>
#include <cstring>
#include <new>

#include "TAInternal.h"
#include "engine/DataCheck.h"
#include "zustock/Codes.h"

namespace zustock::detail {
namespace {

// Bars a section can hold at most.
int SectionBars(long start, long end, long barSec) {
  const long span = end - start;
  return span > 0 && barSec > 0 ? int((span + barSec - 1) / barSec) : 0;
}

long ReadLotSize(TAView& v) {
  CString text;
  return v.host.GetFieldString(FIELD_LOT_SIZE, text, 0);
}

// Only records of type 10 count board lots.
inline long LotSizeOf(TAView& v, int recordType) { return recordType != 10 ? 0 : ReadLotSize(v); }

bool OpenTickRuleOf(const TAView& v, const TickSeries& ticks) {
  // The id is "TWSE.FS" exactly: its first 8 bytes, the end included.
  static_assert(sizeof v.attr.m_baseAttr.m_szID >= 8);
  if (std::memcmp(v.attr.m_baseAttr.m_szID, "TWSE.FS", 8) == 0) return true;
  return ticks.openRule != 0;
}

// The bar builder of one section, on a state between ticks: the one an
// incremental pass saved is gone on from in place.
struct SectionBuilder {
  SectionState& state;
  bool quoteChecked = false;  // the key's quote memo was brought up to date in this call
  bool openRule = false;      // OpenTickRuleOf the series

  // A fresh section: see GetMinTickData_1.
  void Begin(long length, long s, long e, long ns, long ne, int tickPos, long lastPrice, long volumeBase) {
    auto& [barSec, start, end, nextStart, nextEnd, lastBar, bar, open, high, low, last, callerLast, base, vol,
           lastTime, carry, prevTime, seen, bars, count, pos] = state;
    barSec = length, start = s, end = e, nextStart = ns, nextEnd = ne;
    lastBar = SectionWalk::LastBarOf(barSec, start, end);
    bar = start;
    open = high = low = 0;
    last = callerLast = lastPrice;
    base = volumeBase;
    // The running volume goes on from the volume base the previous section
    // left: a section's empty leading bars then carry no volume and its
    // first traded bar only what traded in it, with or without running totals.
    vol = base;
    // A section resumed past midnight holds only after-midnight ticks: their
    // times are corrected from its start on.
    lastTime = start >= kDaySeconds ? start : 0;
    carry = prevTime = seen = 0;
    bars = count = 0;
    pos = std::max(tickPos, 0);
  }

  // GCC 12 with -fsanitize=thread at -O2 reports the copy below, inlined
  // into GetNewMinTickData, as a write of the whole state at offset 16 of
  // a null record: the path it follows is the one where Run was handed no
  // record to save into, and Run calls Save only when it was given one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
  void Save(MinTickResume& r, int section, int outBase) const {
    r.m_bValid = 1;
    r.m_nSection = section;
    r.m_nOutBase = outBase;
    if (&r.m_state != &state) r.m_state = state;
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  // Goes on from the state saved in r, in place.
  static SectionBuilder Resumed(MinTickResume& r, long length) {
    SectionState& s = r.m_state;
    if (s.barSec != length) s.barSec = length, s.lastBar = SectionWalk::LastBarOf(s.barSec, s.start, s.end);
    return SectionBuilder{s};
  }

  // Builds into out[0..room-1] from pos; saves the state at the newest
  // trade into *resume when given (the open bar written then leaves the
  // state as saved). Bars written in all. In the caller's body: the call's
  // own set-up cost as much as the one trade it mostly reads.
  [[gnu::always_inline]] int Run(TAView& v, const TickSeries& ticks, ZUMinTick* out, int room,
                                 MinTickResume* resume, int section, int outBase) {
    // References, not a structured binding: the lambdas below capture
    // them, which clang before 16 refuses for a binding.
    int64_t &barSec = state.barSec, &start = state.start, &end = state.end, &nextStart = state.nextStart,
            &nextEnd = state.nextEnd, &lastBar = state.lastBar, &bar = state.bar, &open = state.open,
            &high = state.high, &low = state.low, &last = state.last, &callerLast = state.callerLast,
            &base = state.base, &vol = state.vol, &lastTime = state.lastTime, &carry = state.carry,
            &prevTime = state.prevTime, &seen = state.seen;
    int32_t &bars = state.bars, &count = state.count, &pos = state.pos;
    if (barSec <= 0 || !out) return 0;
    // The bar length is the one the state was saved with (see Resumed).
    const SectionWalk walk(barSec, start, end, nextStart, nextEnd, lastBar);
    const long lot = LotSizeOf(v, ticks.type);
    const int symbolType = v.attr.GetSymbolType(), subType = v.attr.GetSubType();

    auto fill = [&](ZUMinTick& m, long b) {
      m.m_nOpen = int32_t(open ? open : last);
      m.m_nHigh = int32_t(high ? high : last);
      m.m_nLow = int32_t(low ? low : last);
      m.m_nClose = int32_t(last);
      m.m_nVolume = int32_t(vol - base);
      m.m_nDate = int32_t(BarDate(v, b % kDaySeconds, quoteChecked));
      m.m_nTime = int32_t(b % kDaySeconds);
      m.m_nIndex = 0;
    };
    auto write = [&](long b) {
      if (bars >= room) return false;
      fill(out[bars], b);
      base = vol;
      open = high = low = 0;
      ++bars;
      return true;
    };

    bool full = false;  // out of room: stop where we are
    for (; pos < ticks.count; ++pos) {
      const DecodedTick d = DecodeTick(ticks.type, ticks.Record(pos), ticks.size, lot);
      long t = d.t;
      const long p = d.p;
      // A price above 0 is usable for every symbol type.
      if (t < 0 || t >= kDaySeconds || !(p > 0 || TADataUtil::CDataCheckUtil::IsPriceValid(p, symbolType, subType)))
        continue;
      if (walk.OfNextSection(t)) {
        if (openRule && t == nextStart && d.a == 0) continue;
        break;  // the next section's first tick
      }
      if (!walk.Order(t, lastTime)) continue;
      if (!walk.Advance(t, bar, last, write)) {
        full = true;
        break;
      }

      if (openRule) {
        if (t == start && d.a == 0) continue;
        if (open == callerLast) open = 0;
        if (count == 1 && bars == 0) {
          open = p;
          high = low = 0;
          count = 2;
        }
      }

      seen = p;
      if (open == 0) open = p;
      high = high == 0 ? p : std::max(high, p);
      low = low == 0 ? p : std::min(low, p);
      last = p;

      if (ticks.size < 12) continue;
      if (ticks.size < 16 || d.b == 0) {
        vol += d.a;
        continue;
      }
      // Running totals: a drop, and every further change within that
      // second, moves the base, so corrections do not count as traded volume.
      const long e = t == prevTime ? carry : 0;
      prevTime = t;
      if (e == -1) {
        base += d.b - vol;
      } else {
        const long e2 = e + (d.b - vol);
        if (vol > d.b) {
          base += e2;
          carry = -1;
        } else {
          carry = e2;
        }
      }
      ++count;
      vol = d.b;
    }

    const bool exhausted = pos >= ticks.count;
    if (exhausted && !full && resume) {
      Save(*resume, section, outBase);
      // At the live end only the open bar, which the next pass writes again.
      if (seen == 0 || bar > lastBar || last == 0 || bars >= room) return bars;
      fill(out[bars], bar);
      return bars + 1;
    }
    while (!full && bar <= lastBar && last != 0) {
      if (exhausted && seen == 0) break;
      if (!write(bar)) break;
      if (exhausted) break;  // at the live end only the open bar
      bar += barSec;
    }
    return bars;
  }
};

// What the bars of a full build depend on besides the trades.
MinTickInputs InputsOf(TAView& v, const MinTickQuoteMemo& quote, int tickIndex, const TickSeries& ticks,
                       long refPrice, int sections, const long* starts, const long* ends) {
  MinTickInputs in;
  in.m_nSlot = tickIndex;
  in.m_nRevision = v.tickRevision[tickIndex];
  in.m_nTickType = ticks.type;
  in.m_nTickSize = ticks.size;
  in.m_nOpenRule = OpenTickRuleOf(v, ticks) ? 1 : 0;
  in.m_nSymbolType = v.attr.GetSymbolType();
  in.m_nSubType = v.attr.GetSubType();
  in.m_nLot = LotSizeOf(v, ticks.type);
  in.m_nRefPrice = refPrice;
  in.m_nSections = sections;
  for (int s = 0; s < sections; ++s) in.m_anStarts[s] = starts[s], in.m_anEnds[s] = ends[s];
  in.m_nSegCount = quote.m_nSegCount;
  for (int s = 0; s < 2; ++s)
    in.m_anSegStarts[s] = quote.m_anSegStarts[s], in.m_anSegEnds[s] = quote.m_anSegEnds[s],
    in.m_anSegDates[s] = quote.m_anSegDates[s];
  return in;
}

// The inputs of InputsOf that do not come from the quote values.
bool SameKeyInputs(TAView& v, const MinTickInputs& in, int tickIndex, const TickSeries& ticks, bool openRule) {
  return in.m_nSlot == tickIndex && in.m_nRevision == v.tickRevision[tickIndex] && in.m_nTickType == ticks.type &&
         in.m_nTickSize == ticks.size && in.m_nOpenRule == (openRule ? 1 : 0) &&
         in.m_nSymbolType == v.attr.GetSymbolType() && in.m_nSubType == v.attr.GetSubType() &&
         in.m_nLot == LotSizeOf(v, ticks.type);
}

}  // namespace

int GetMinTickData_1(TAView& v, int tickIndex, long barSec, long start, long end, long nextStart, long nextEnd,
                                  ZUMinTick* out, int* tickPos, long* lastPrice, long* volumeBase) {
  if (start == 0 && end == 0) return 0;
  if (!tickPos || !lastPrice || !volumeBase) return 0;
  TickSeries ticks;
  if (!HeldSeries(v, tickIndex, -1, ticks)) return 0;
  SectionState state;
  SectionBuilder b{state, false, OpenTickRuleOf(v, ticks)};
  b.Begin(barSec, start, end, nextStart, nextEnd, *tickPos, *lastPrice, *volumeBase);
  const int bars = b.Run(v, ticks, out, SectionBars(start, end, barSec), nullptr, 0, 0);
  *tickPos = state.pos;
  *lastPrice = state.last;
  *volumeBase = state.base;
  return bars;
}

int GetNewMinTickData(TAView& v, int tickId, FrequencyType f, ZUMinTick*& out, bool full) {
  bool rebuild = full;

  const MinuteFrequency& freq = MinuteFrequencyOf(v.own, f);
  if (!freq.minute) return 0;
  const int tickIndex = RegisteredTickSlot(v, tickId);
  if (tickIndex < 0) return 0;
  TickSeries ticks;
  if (!HeldSeries(v, tickIndex, tickId, ticks)) return 0;
  // Reference price, sections and dates: read again only when their
  // header bytes or the attributes changed.
  const MinTickQuoteMemo& quote = QuoteValues(v);
  if (quote.m_anSections[0] <= 0) return 0;

  const long refPrice = long(quote.m_nRefPrice) == NO_VALUE ? 0 : long(quote.m_nRefPrice);
  long last = refPrice;
  const long barSec = freq.localSec;
  const MinTickQuoteMemo& day = DaySections(v, barSec);
  const int n = day.m_nDayBars, sections = day.m_nMerged;
  if (n <= 0) return 0;
  // Copies: a resumed last bar moves one start.
  long starts[4], ends[4];
  std::memcpy(starts, day.m_anStarts, sizeof starts);
  std::memcpy(ends, day.m_anEnds, sizeof ends);

  MinuteCaches& c = v.minute;
  TACache& own = v.own;
  // A cache without a buffer (a fresh or released key) holds nothing to
  // go on from, whatever the state kept beside it says.
  if (!c.buf) rebuild = true;

  if (c.bufSize < n) {
    ZUMinTick* grown = new (std::nothrow) ZUMinTick[size_t(n)]();
    if (!grown) return 0;
    if (c.buf) std::copy(c.buf, c.buf + std::clamp(c.count, 0, c.bufSize), grown);
    delete[] c.buf;
    c.buf = grown;
    c.bufSize = n;
  }
  // The cache holds one series at one bar length: anything else is rebuilt.
  if (own.tickId != tickId || own.freq != f) rebuild = true;
  const int before = std::clamp(c.count, 0, c.bufSize);

  // The state saved at the newest trade lets the pass go on from there,
  // with the bars a full build gives: only new trades may have come since
  // (no record rewritten or dropped, the same sections, reference price,
  // dates and attributes).
  // The inputs that come from the quote values are the ones last found
  // equal while the values were not read again since: then only the key's
  // own are compared.
  const MinTickResume& resume = own.resume;
  const bool openRule = OpenTickRuleOf(v, ticks);
  bool sameInputs = false;
  if (!rebuild && resume.m_bValid) {
    if (own.inputsFill == quote.m_nFills) {
      sameInputs = SameKeyInputs(v, own.inputs, tickIndex, ticks, openRule);
    } else {
      sameInputs = own.inputs == InputsOf(v, quote, tickIndex, ticks, refPrice, sections, starts, ends);
      if (sameInputs) own.inputsFill = quote.m_nFills;
    }
  }
  const bool resumable = sameInputs && resume.m_nSection < sections &&
                         resume.m_state.pos <= ticks.count && resume.m_nOutBase + resume.m_state.bars <= before &&
                         before <= resume.m_nOutBase + resume.m_state.bars + 1 &&
                         resume.m_state.end == ends[resume.m_nSection] &&
                         resume.m_state.nextStart ==
                             (resume.m_nSection + 1 < sections ? starts[resume.m_nSection + 1] : 0);
  int pos = 0, bar = 0, first = 0;
  long volumeBase = 0;
  if (resumable) {
    // Most calls: the saved section goes on to the newest trade.
    SectionBuilder builder = SectionBuilder::Resumed(own.resume, barSec);
    builder.quoteChecked = true;
    builder.openRule = openRule;
    const int s = resume.m_nSection, outBase = resume.m_nOutBase;
    own.resume.m_bValid = 0;  // saved again at the newest trade
    const int written = builder.Run(v, ticks, c.buf + outBase, n - outBase, &own.resume, s, outBase);
    bar = outBase + written;
    pos = builder.state.pos;
    if (own.resume.m_bValid) {
      c.tickPos = pos;
      c.count = bar;
      if (bar < before) std::fill(c.buf + bar, c.buf + before, ZUMinTick{});
      out = c.buf;
      return bar;
    }
    // The next section's trades (or no room): on from there below.
    first = s + 1;
    last = builder.state.last;
    volumeBase = builder.state.base;
  }
  // These types resume at the last bar (re-reading its trades); every type
  // goes on from the state saved at the newest trade while nothing but new
  // trades came since, which gives the bars a full build gives.
  const int symbolType = v.attr.GetSymbolType();
  const bool resumesAtLastBar = symbolType == SYMBOL_TYPE_EXCHANGE_FUTURES || symbolType == SYMBOL_TYPE_EXCHANGE_OPTION;
  if (!resumable && !resumesAtLastBar) rebuild = true;
  if (rebuild) {
    c.tickPos = 0;
    c.count = 0;
    std::fill(c.buf, c.buf + c.bufSize, ZUMinTick{});
  }

  bool found = false;
  // The state is built in where it is saved: no pass leaves it valid
  // before it reaches the newest trade.
  SectionBuilder builder{own.resume.m_state};
  builder.quoteChecked = true;
  builder.openRule = openRule;
  if (!resumable && c.count > 0) {
    // Resume at the last bar: re-read the ticks from the one before it.
    // Times are compared on the trading day's clock, so that a bar after
    // midnight still lies in its night section.
    const ZUMinTick& lastBar = c.buf[c.count - 1];
    int section = -1;
    long shifted = 0;
    const long at = SectionClock(starts, ends, sections, lastBar.m_nTime, &section, &shifted);
    if (at >= 0) {
      const long lot = LotSizeOf(v, ticks.type);
      for (int i = int(std::min<long>(c.tickPos, ticks.count)) - 1; i >= 0; --i) {
        const long t = DecodeTick(ticks.type, ticks.Record(i), ticks.size, lot).t;
        if (t <= 0) continue;
        const long clock = SectionClock(starts, ends, sections, t);
        if (clock < 0 || clock >= at) continue;
        pos = i + 1;
        bar = c.count - 1;
        starts[section] = shifted;
        first = section;
        found = true;
        break;
      }
    }
    if (found) {
      // The rebuilt bar goes on from the bars before it.
      for (int b = 0; b < bar; ++b) volumeBase += c.buf[b].m_nVolume;
      if (bar > 0) last = c.buf[bar - 1].m_nClose;
    }
  }

  own.resume.m_bValid = 0;  // saved again at the newest trade
  bool again = false;
  for (int s = first; s < sections; ++s) {
    // Past the newest trade, with the state saved, a section writes nothing.
    if (own.resume.m_bValid && pos >= ticks.count) break;
    const bool lastSection = s + 1 >= sections;
    builder.Begin(barSec, starts[s], ends[s], lastSection ? 0 : starts[s + 1], lastSection ? 0 : ends[s + 1], pos,
                  last, volumeBase);
    const int outBase = bar;
    const int written = builder.Run(v, ticks, c.buf + outBase, n - outBase,
                                    own.resume.m_bValid ? nullptr : &own.resume, s, outBase);
    bar = outBase + written;
    pos = builder.state.pos;
    last = builder.state.last;
    volumeBase = builder.state.base;
    if (found && written > 1 && !rebuild) again = true;
  }

  if (own.resume.m_bValid && !resumable) {  // when resumed they are the same
    // The day's sections as merged (a resumed last bar moved one start).
    own.inputs = InputsOf(v, quote, tickIndex, ticks, refPrice, sections, day.m_anStarts, day.m_anEnds);
    own.inputsFill = quote.m_nFills;
  }
  c.tickPos = pos;
  c.count = bar;
  own.tickId = tickId;
  own.freq = f;
  // Beyond the bars built the cache stays zero.
  if (bar < before) std::fill(c.buf + bar, c.buf + before, ZUMinTick{});
  out = c.buf;
  if (again) return GetNewMinTickData(v, tickId, f, out, true);
  return bar;
}

}  // namespace zustock::detail
