#pragma once
// Helpers shared by the minute-series sources of CTAStockKey.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "stockkey/KeyCore.h"
#include "ta/TAView.h"
#include "zustock/Frequency.h"
#include "zustock/TAData.h"
#include "zustock/Types.h"

namespace zustock::detail {

inline constexpr long kDaySeconds = 86400;

// Bytes of one TA record of kind 1-4 (TAData_1..TAData_4); 0 for others.
constexpr int TARecordSize(int kind) {
  switch (kind) {
    case 1: return int(sizeof(TAData_1));
    case 2: return int(sizeof(TAData_2));
    case 3: return int(sizeof(TAData_3));
    case 4: return int(sizeof(TAData_4));
    default: return 0;
  }
}

// Seconds of one locally built bar of public frequency f.
long LocalBarSeconds(FrequencyType f);

// The facts of frequency f, from the key's kept ones when f was the last asked for.
const MinuteFrequency& FillMinuteFrequency(TACache& own, FrequencyType f);
inline const MinuteFrequency& MinuteFrequencyOf(TACache& own, FrequencyType f) {
  return own.frequency.known && own.frequency.f == f ? own.frequency : FillMinuteFrequency(own, f);
}

// YYYYMMDD plus `days` calendar days; 0 for a date that is no calendar day.
long AddDays(long yyyymmdd, long days);

// The 32-bit word at byte `offset` of a record of `size` bytes; 0 when the
// word does not lie inside the record.
inline int32_t WordAt(const uint8_t* record, int size, int offset) {
  if (offset < 0 || offset + 4 > size) return 0;
  int32_t v;
  std::memcpy(&v, record + offset, 4);
  return v;
}

// The trade fields of one tick record, by record type: t time (seconds of
// day), p price, a the tick's own volume, b the day's running total.
struct DecodedTick {
  long t = 0, p = 0, a = 0, b = 0;
};
inline DecodedTick DecodeTick(int recordType, const uint8_t* r, int size, long lot) {
  DecodedTick d;
  auto word = [&](int k) { return long(WordAt(r, size, 4 * k)); };
  switch (recordType) {
    case 1: case 2: case 7: case 21: case 23: case 24: case 26:
      d = {word(0), word(1), word(2), word(3)};
      break;
    case 11:
      d = {word(0), word(1), word(3), word(4)};
      break;
    case 22:
      d = {word(0), word(1), word(2), 0};
      break;
    case 8:
      d = {word(0), word(1), 0, 0};
      break;
    case 10:
      // Board lots times the lot size plus the odd-lot shares beside them.
      if (lot == NO_VALUE) break;
      d = {word(0), word(1), word(2) * lot + WordAt(r, size, 25), word(3) * lot + WordAt(r, size, 29)};
      break;
    default:
      break;
  }
  return d;
}

// The slot of tickId, registered with the engine as the key's lookup with
// registration leaves it; the key is asked only when that lookup would do
// more than find the slot (the series not registered, no handle, or a
// companion to pass the registration on to).
inline int RegisteredTickSlot(TAView& v, int tickId) {
  const int slot = TickSlotOf(v.attr.m_baseAttr, tickId);
  if (slot >= 0 && v.symbol && v.guide.m_aTick[slot].m_bAdded && !v.companion) return slot;
  return v.host.GetTickIndexInBaseAttr(tickId, 1);
}

// A tick slot the bar builders walk: the held records and their layout.
struct TickSeries {
  const uint8_t* data = nullptr;
  int size = 0;   // bytes of one record
  int type = 0;   // record type
  int count = 0;  // records held
  int openRule = 0;
  const uint8_t* Record(int i) const { return data + size_t(size) * size_t(i); }
};
// The held series of slot `tickIndex` when it has records of at least 8
// bytes and carries tickId (tickId < 0: any); false otherwise.
inline bool HeldSeries(const TAView& v, int tickIndex, int tickId, TickSeries& out) {
  if (unsigned(tickIndex) >= 25) return false;
  const KeyGuideTick& tick = v.guide.m_aTick[tickIndex];
  const KeyGuideTickDesc& desc = v.guide.m_aTickDesc[tickIndex];
  if (!tick.m_pData || desc.m_nTickSize < 8 || desc.m_nCurIndex <= 0) return false;
  if (tickId >= 0 && desc.m_nTickID != tickId) return false;
  // Never read past what the buffer holds (the division only when the
  // count claims more than that).
  long count = desc.m_nCurIndex;
  if (count * desc.m_nTickSize > long(tick.m_nCapacity)) count = long(tick.m_nCapacity) / desc.m_nTickSize;
  out.data = tick.m_pData;
  out.size = desc.m_nTickSize;
  out.type = v.attr.m_baseAttr.m_anTickType[tickIndex];
  out.count = int(count);
  out.openRule = v.attr.m_baseAttr.m_anTickOpenRule[tickIndex];
  return out.count > 0;
}

// Merges up to four sections HHMMhhmm (the first value < 1 ends them) as
// GetTradeTimeSize does; the day's bars of barSec seconds (0 for none).
int MergeSections(const long (&values)[4], long barSec, int& sections, long (&starts)[4], long (&ends)[4]);

// The bytes of the quote's header the memo's rows may lie in.
inline int QuoteHeaderBytes(const TAView& v) {
  return std::min<int>(v.guide.m_quoteAttr.m_nHeaderSize, v.guide.m_nQuoteLen);
}

// Fixed widths compare without a call.
inline bool SameQuoteBytes(const uint8_t* a, const uint8_t* b, int width) {
  switch (width) {
    case 1: return *a == *b;
    case 2: { uint16_t x, y; std::memcpy(&x, a, 2); std::memcpy(&y, b, 2); return x == y; }
    case 4: { uint32_t x, y; std::memcpy(&x, a, 4); std::memcpy(&y, b, 4); return x == y; }
    case 8: { uint64_t x, y; std::memcpy(&x, a, 8); std::memcpy(&y, b, 8); return x == y; }
    default: return std::memcmp(a, b, size_t(width)) == 0;
  }
}

// True while the memo describes the key's quote and attributes.
inline bool QuoteMemoCurrent(const TAView& v, const MinTickQuoteMemo& m) {
  if (!m.m_bValid || !m.m_bHeld) return false;
  const uint8_t* quote = v.guide.m_pQuote;
  if (!quote || m.m_nHeaderType != v.attr.GetHeaderType() || m.m_nBytes != QuoteHeaderBytes(v) ||
      m.m_nSymbolType != v.attr.GetSymbolType() || m.m_nSubType != v.attr.GetSubType() ||
      std::memcmp(m.m_anTradeTime, v.attr.m_baseAttr.m_anTradeTime, sizeof m.m_anTradeTime) != 0)
    return false;
  if (m.m_bWords && m.m_nQuoteLen == v.guide.m_nQuoteLen) {
    // Every row lies 8 bytes or more before the buffer's end: one load each,
    // the bytes beyond the row masked off.
    uint64_t differ = 0;
    for (int i = 0; i < m.m_nRows; ++i) {
      const MinTickQuoteMemo::Row& row = m.m_aRows[i];
      uint64_t word;
      std::memcpy(&word, quote + row.offset, sizeof word);
      differ |= (word ^ row.word) & row.mask;
    }
    return differ == 0;
  }
  for (int i = 0; i < m.m_nRows; ++i) {
    const MinTickQuoteMemo::Row& row = m.m_aRows[i];
    if (!SameQuoteBytes(quote + row.offset, row.bytes, row.width)) return false;
  }
  return true;
}

// Reads the memo's values afresh (see MinTickQuoteMemo).
void RefillQuoteValues(TAView& v, MinTickQuoteMemo& m);
// The key's memo of the quote values the local bars read, brought up to
// date (see MinTickQuoteMemo).
inline const MinTickQuoteMemo& QuoteValues(TAView& v) {
  MinTickQuoteMemo& m = v.own.quote;
  if (!QuoteMemoCurrent(v, m)) RefillQuoteValues(v, m);
  return m;
}
// MergeSections over the memo's sections, kept for the last bar length.
void MergeDaySections(MinTickQuoteMemo& m, long barSec);
// The memo with its sections merged for barSec (m_nMerged, m_anStarts,
// m_anEnds, m_nDayBars), read in place: they hold until the next call
// with another bar length or the next refill.
inline const MinTickQuoteMemo& DaySections(TAView& v, long barSec) {
  MinTickQuoteMemo& m = v.own.quote;
  if (m.m_nBarSec != barSec || !m.m_bValid) MergeDaySections(m, barSec);
  return m;
}
// GetSegDate(b) through the memo: the same bar asked again under unchanged
// values is not worked out again. checked: QuoteValues ran in this call.
long WorkOutBarDate(TAView& v, long b, bool checked);
inline long BarDate(TAView& v, long b, bool checked = false) {
  const MinTickQuoteMemo& m = v.own.quote;
  if (checked && m.m_bValid && m.m_bHeld && m.m_nDateBar == b) return long(m.m_nDate);
  return WorkOutBarDate(v, b, checked);
}

// Where time of day t (or t + 86400 past midnight) lies on the trading
// day: section index * 2 days + the second inside the section; -1 when
// it lies in no section. Orders the ticks of a day the way it runs.
long SectionClock(const long* starts, const long* ends, int sections, long t, int* section = nullptr,
                  long* shifted = nullptr);

// The walk both minute builders make over one section's ticks.
struct SectionWalk {
  long barSec, start, end, nextStart, nextEnd, lastBar;

  SectionWalk(long length, long s, long e, long ns, long ne)
      : SectionWalk(length, s, e, ns, ne, LastBarOf(length, s, e)) {}
  // With the last bar worked out before (LastBarOf).
  SectionWalk(long length, long s, long e, long ns, long ne, long last)
      : barSec(length), start(s), end(e), nextStart(ns), nextEnd(ne), lastBar(last) {}
  // The last bar of a section: ticks after its start, up to the section's
  // end, fall into it.
  static long LastBarOf(long barSec, long start, long end) {
    const long span = end - start;
    const long last = barSec > 0 ? start + (span - span % barSec) : start;
    return last == end ? end - barSec : last;
  }
  bool LastSection() const { return nextStart == 0 && nextEnd == 0; }
  // True when a tick at t outside the section starts the next one.
  bool OfNextSection(long t) const {
    return !LastSection() && (t < start || t > end) && !(t < nextStart || t >= nextEnd);
  }
  // Puts t on the section's clock (a night section's ticks after midnight
  // come on from its evening); false for a tick out of order, which is skipped.
  bool Order(long& t, long& lastTime) const {
    if (t < lastTime) {
      const long raw = t;
      if (end > kDaySeconds && start <= lastTime && lastTime <= kDaySeconds && t <= end - kDaySeconds)
        t += kDaySeconds;
      if (t + kDaySeconds >= lastTime && end > kDaySeconds && t >= 0 && t <= end - kDaySeconds) t += kDaySeconds;
      if (raw > end || t < lastTime) return false;
    }
    lastTime = t;
    return true;
  }
  // Writes the bars that a tick at t closes (none before the first price)
  // and moves bar to the one t falls in; false when write runs out of room.
  template <class Write>
  bool Advance(long t, long& bar, long last, Write write) const {
    if (t < bar + barSec) return true;
    const long target = std::min(start + ((t - start) - (t - start) % barSec), lastBar);
    for (; bar < target && last != 0; bar += barSec)
      if (!write(bar)) return false;
    bar = target;
    return true;
  }
};

}  // namespace zustock::detail
