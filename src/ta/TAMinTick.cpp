// Engine-merged minute bars, the day's bar count over the trading sections
// and buffer growth.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <new>

#include "TAInternal.h"
#include "engine/DataCheck.h"
#include "history/History.h"
#include "wire/TradeSection.h"
#include "zustock/Codes.h"
#include "zustock/platform/Time.h"

using zustock::detail::kDaySeconds;

namespace {

// Beyond this many days of bars a merge buffer stops growing: an engine
// that keeps answering "too small" is failing, not short of room.
constexpr long kMaxMergeDays = 64;

// map[key], found at once when it is the map's first entry (a key merges
// one frequency as a rule).
template <class Map>
typename Map::mapped_type& EntryOf(Map& map, const typename Map::key_type& key) {
  if (!map.empty() && map.begin()->first == key) return map.begin()->second;
  return map[key];
}

}  // namespace

int zustock::detail::MergeSections(const long (&values)[4], long barSec, int& sections, long (&starts)[4],
                                   long (&ends)[4]) {
  sections = 0;
  long prevEnd = -1;  // the previous section's end as read, before merging
  for (int i = 0; i < 4; ++i) {
    const long v = values[i];
    if (v < 1) break;
    const auto [start, end] = DecodeSection(v);  // an end past a day crosses midnight
    if (sections > 0 && prevEnd == start) {
      ends[sections - 1] = end;
    } else if (sections > 0 && prevEnd == start + kDaySeconds) {
      ends[sections - 1] = end + kDaySeconds;
    } else {
      starts[sections] = start;
      ends[sections] = end;
      ++sections;
    }
    prevEnd = end;
  }
  if (barSec <= 0) return 0;
  long bars = 0;
  for (int s = 0; s < sections; ++s) {
    const long span = ends[s] - starts[s];
    if (span > 0) bars += (span + barSec - 1) / barSec;
  }
  return int(bars);
}

int zustock::detail::TradeTimeSize(const TAView& v, int& sections, long barSec, long (&starts)[4],
                                   long (&ends)[4]) {
  long values[4] = {};
  for (int i = 0; i < 4; ++i)
    if ((values[i] = TradeTimeOf(v.history, i)) < 1) break;
  return MergeSections(values, barSec, sections, starts, ends);
}

int zustock::detail::GetTradeTimeSize(const TAView& v, int& sections, long barSec, CUIntArray& starts,
                                      CUIntArray& ends) {
  long s[4] = {}, e[4] = {};
  const int bars = TradeTimeSize(v, sections, barSec, s, e);
  starts.RemoveAll();
  ends.RemoveAll();
  for (int i = 0; i < sections; ++i) {
    starts.Add(UINT(s[i]));
    ends.Add(UINT(e[i]));
  }
  return bars;
}

namespace {

// Doubles a buffer of records of `recordSize` bytes, or gives an empty one
// a day's bars; unchanged when neither is possible.
template <class Buffer>
void Grow(Buffer& buffer, long dayBars, int recordSize) {
  try {
    if (buffer.m_nSize > 0) {
      const long size = long(buffer.m_nSize) * 2;
      if (size * recordSize > INT32_MAX) return;
      auto* data = new uint8_t[size_t(size) * size_t(recordSize)];
      const int keep = std::clamp(buffer.m_nCount, 0, buffer.m_nSize);
      if (buffer.m_pData) std::memcpy(data, buffer.m_pData, size_t(keep) * size_t(recordSize));
      delete[] buffer.m_pData;
      buffer.m_pData = data;
      buffer.m_nSize = int(size);
      return;
    }
    if (dayBars <= 0) return;
    delete[] buffer.m_pData;
    buffer.m_pData = new uint8_t[size_t(dayBars) * size_t(recordSize)];
    buffer.m_nSize = int(dayBars);
    buffer.m_nCount = 0;
    buffer.m_nState = 0;
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

namespace zustock::detail {

namespace {

// A day's bars of ft, as GrowthBuf gives an empty buffer.
long DayBarsOf(const TAView& v, FreqType ft) {
  int sections = 0;
  long starts[4], ends[4];
  return TradeTimeSize(v, sections, long(MinutesPerBar(HostFrequency(ft))) * 60, starts, ends);
}

}  // namespace

void GrowthBuf(const TAView& v, ZUMinTickBufK& buffer, FreqType ft) {
  Grow(buffer, DayBarsOf(v, ft), int(sizeof(MinTickRecord_K)));
}

void GrowthBuf(const TAView& v, ZUMinTickBufL2& buffer, FreqType ft) {
  Grow(buffer, DayBarsOf(v, ft), int(sizeof(MinTickRecord_L2)));
}

void UpdateMinTickData(TAView& v, FrequencyType f) {
  const MinuteFrequency& freq = MinuteFrequencyOf(v.own, f);
  if (!freq.minute) return;
  const int tickIndex = RegisteredTickSlot(v, 51);
  if (tickIndex < 0) return;
  const FreqType ft = freq.engine;

  // The sections as TradeTimeSize merges them, read again only when the
  // header bytes or the attributes they come from changed.
  const long barSec = freq.engineSec;
  const MinTickQuoteMemo& quote = QuoteValues(v);
  const MinTickQuoteMemo& day = DaySections(v, barSec);
  const long dayBars = day.m_nDayBars;
  const int sections = day.m_nMerged;

  ZUMinTickBufK* buffer;
  try {
    buffer = &EntryOf(v.minute.merged, ft);
  } catch (const std::bad_alloc&) {
    return;
  }
  // The engine answers 0 while the buffer is too small; it also answers 0
  // when it fails, so growth stops at a bound instead of doubling forever.
  const long limit = std::max<long>(dayBars, 1) * kMaxMergeDays;
  while (!VQMergeMinData(v.symbol, tickIndex, buffer->m_pData, buffer->m_nSize, &buffer->m_nCount,
                         &buffer->m_nState, ft)) {
    const int before = buffer->m_nSize;
    if (before >= limit) return;
    GrowthBuf(v, *buffer, ft);
    if (buffer->m_nSize == before) return;
  }

  const bool lots = v.attr.GetSymbolType() == SYMBOL_TYPE_EMERGING;  // volumes in board lots plus odd-lot shares
  long lot = 0;
  if (lots) {
    CString text;
    lot = v.host.GetFieldString(FIELD_LOT_SIZE, text, 0);
    if (lot == NO_VALUE) return;
  }

  // QuoteValues ran in this call.
  long base = quote.m_bValid && quote.m_bHeld ? long(quote.m_nStartDate) : StartDateOf(v);
  if (base == NO_VALUE) base = long(int32_t(TradingDate(v.history)));
  if (base == NO_VALUE) return;
  if (dayBars == 0 || sections == 0) return;
  const long s0 = long(day.m_anStarts[0]);

  const int count = std::clamp(buffer->m_nCount, 0, buffer->m_nSize);
  constexpr size_t kRecord = sizeof(MinTickRecord_K);
  static_assert(sizeof(MergedBarsMemo::first) == kRecord && sizeof(MergedBarsMemo::settled) == kRecord);
  const uint8_t* records = buffer->m_pData;
  try {
    std::vector<ZUMinTick>& bars = EntryOf(v.minute.bars, ft);
    MergedBarsMemo& memo = EntryOf(v.own.merged, ft);
    // The engine goes on from its newest bar, so the bars before it are
    // final: only that one and the new ones are converted again. All of
    // them are when the conversion's inputs changed or the engine started
    // over (fewer bars than held, or a settled bar's bytes changed).
    size_t from = 0;
    const size_t held = bars.size();
    if (memo.held && memo.lots == lots && memo.lot == lot && memo.base == base && memo.start == s0 && held > 0 &&
        size_t(count) >= held && std::memcmp(records, memo.first, kRecord) == 0 &&
        (held < 2 || std::memcmp(records + (held - 2) * kRecord, memo.settled, kRecord) == 0))
      from = held - 1;
    // Records run in date order: the calendar is asked once per day.
    long lastDays = from > 0 ? memo.days : LONG_MIN, date = memo.date;
    memo.held = false;
    // The only allocation: a failure leaves the bars as they were.
    if (bars.capacity() < size_t(count)) bars.reserve(std::max(size_t(count), bars.capacity() * 2));
    bars.resize(size_t(count));
    ZUMinTick* out = bars.data();
    for (int i = int(from); i < count; ++i) {
      MinTickRecord_K r;
      std::memcpy(&r, records + size_t(i) * kRecord, kRecord);
      const long roll = (long(r.m_nRollHHMM) / 100 * 60 + r.m_nRollHHMM % 100) * 60;
      const long days = long(r.m_nDayOffset) + (roll + s0 >= kDaySeconds ? 1 : 0);
      const long volume = lots ? long(r.m_nVolume) * lot + r.m_nOddLot : long(r.m_nVolume);
      if (days != lastDays) lastDays = days, date = AddDays(base, days);
      long time = long(r.m_nTime);
      if (time < 0 || time >= kDaySeconds) time = (time % kDaySeconds + kDaySeconds) % kDaySeconds;
      out[i] = ZUMinTick{int32_t(date), int32_t(time), r.m_nOpen, r.m_nHigh, r.m_nLow, r.m_nClose,
                         int32_t(volume), int32_t(i)};
    }
    // Going on from the held bars, the first record and (with no new bar)
    // the settled one were just found equal to the kept bytes.
    if (count > 0 && from == 0) std::memcpy(memo.first, records, kRecord);
    if (count > 1 && (from == 0 || size_t(count) != held))
      std::memcpy(memo.settled, records + size_t(count - 2) * kRecord, kRecord);
    memo.held = true;
    memo.lots = lots;
    memo.lot = lot;
    memo.base = base;
    memo.start = s0;
    memo.days = lastDays;
    memo.date = date;
  } catch (const std::bad_alloc&) {
  }
}

std::vector<ZUMinTick> GetMinTickData(const TAView& v, FrequencyType f) {
  try {
    auto it = v.minute.bars.find(EngineFrequency(f));
    return it == v.minute.bars.end() ? std::vector<ZUMinTick>() : it->second;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace zustock::detail
