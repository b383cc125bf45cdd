// History, TA series and past days of the reference engine: what the
// market was fed, served while the data is registered.
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "Calls.h"
#include "MarketState.h"
#include "wire/DayBlobs.h"

using vq::detail::Enter;
using vq::detail::State;
using vq::detail::SymbolState;

namespace {

constexpr int kTickFreq = 1;

std::string Num(long v) { return std::to_string(v); }

// Tests only that the key, such as "hist:2", is present. Its number is not looked at, so an entry
// left at zero would still count as registered.
bool HistRegistered(const SymbolState& s, FreqType ft) { return s.registrations.count("hist:" + Num(ft)) != 0; }

// The registered symbol of a history call, or null.
SymbolState* HistSymbol(VQHANDLE h, FreqType ft) {
  // The caller must hold the mutex, here and for as long as it uses the result.
  SymbolState* s = State().FindHandle(h);
  return s && HistRegistered(*s, ft) ? s : nullptr;
}

using Position = std::tuple<long, long, long>;

template <class Record>
Position PositionOf(const Record& r) {
  // The tuple compares date first, then time, then index. A record without a positive date of its
  // own is placed by its trading date.
  return {r.m_nDate > 0 ? r.m_nDate : r.m_nTradeDate, r.m_nTime, r.m_nIndex};
}

// The records of one frequency as bytes: ticks for frequency 1, bars else.
struct Series {
  // Points into the symbol's own vector, so a Series is good only while the mutex is held and the
  // vector is unchanged.
  const uint8_t* data = nullptr;
  int count = 0;
  int size = 0;
  Position At(int i) const {
    // The record size alone tells ticks from bars, so the two structs must never have the same
    // size.
    if (size == int(sizeof(VQHistTick))) {
      VQHistTick t;
      std::memcpy(&t, data + size_t(i) * size_t(size), sizeof t);
      return PositionOf(t);
    }
    VQHistBar b;
    std::memcpy(&b, data + size_t(i) * size_t(size), sizeof b);
    return PositionOf(b);
  }
  int32_t TradeDate(int i) const {
    int32_t d;
    // Reads the first four bytes of the record, so the trading date must stay the first field of
    // both ticks and bars.
    std::memcpy(&d, data + size_t(i) * size_t(size), sizeof d);
    return d;
  }
};

Series SeriesOf(SymbolState& s, FreqType ft) {
  if (ft == kTickFreq)
    return {reinterpret_cast<const uint8_t*>(s.histTicks.data()), int(s.histTicks.size()), int(sizeof(VQHistTick))};
  auto it = s.histBars.find(ft);
  // A frequency that was never fed still gets the bar size, because CopyOut divides by it. Using
  // find also keeps a read from creating an empty series.
  if (it == s.histBars.end()) return {nullptr, 0, int(sizeof(VQHistBar))};
  return {reinterpret_cast<const uint8_t*>(it->second.data()), int(it->second.size()), int(sizeof(VQHistBar))};
}

// Copies records [first, end) that fit the buffer; the number written.
int CopyOut(const Series& series, int first, int end, uint8_t* buffer, int bytes) {
  if (!buffer || bytes <= 0) return 0;
  // Clamped before the buffer limit is applied: a request for the 10 records before record 3
  // arrives as [-7, 3) and yields records 0 to 2.
  first = std::max(first, 0);
  end = std::min(end, series.count);
  // Only whole records are written: 250 bytes hold two records of 100. When the buffer is too
  // small, the end of the range is what gets cut.
  const int fit = bytes / series.size;
  end = std::min(end, first + fit);
  if (end <= first) return 0;
  std::memcpy(buffer, series.data + size_t(first) * size_t(series.size), size_t(end - first) * size_t(series.size));
  return end - first;
}

// First record at or after the position.
int LowerBound(const Series& series, const Position& p) {
  // Needs the series in ascending Position order. Records below lo are before the position, and
  // those from hi on are at or after it; the result is series.count when all come before.
  int lo = 0, hi = series.count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (series.At(mid) < p)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Records of one trading date: trading dates never go back in a series.
std::pair<int, int> DateRange(const Series& series, long date) {
  // Two binary searches give the half-open range. For trading dates 5, 5, 6, 6, 6, 7 and date 6,
  // the first stops at 2 and the second, starting there, at 5. A date without records gives an
  // empty range.
  int lo = 0, hi = series.count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (series.TradeDate(mid) < date) lo = mid + 1; else hi = mid;
  }
  int end = lo;
  hi = series.count;
  while (end < hi) {
    const int mid = (end + hi) / 2;
    if (series.TradeDate(mid) <= date) end = mid + 1; else hi = mid;
  }
  return {lo, end};
}

int Anchored(const char* function, VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, long time,
             int count, long index, int include, bool before) {
  // Enter runs first, so a call turned away for its count or its handle is still counted.
  if (!Enter(function) || count <= 0) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  if (!s) return 0;
  const Series series = SeriesOf(*s, ft);
  const Position anchor{date, time, index};
  const int at = LowerBound(series, anchor);
  // `include` matters only when a record sits exactly at the anchor. If that is record 5 and count
  // is 3, a before call returns 3 to 5 with it and 2 to 4 without; an after call returns 5 to 7 or
  // 6 to 8.
  const bool exact = at < series.count && series.At(at) == anchor;
  if (before) {
    const int end = exact && include ? at + 1 : at;
    return CopyOut(series, end - count, end, buffer, bytes);
  }
  const int first = exact && !include ? at + 1 : at;
  return CopyOut(series, first, first + count, buffer, bytes);
}

// SetTAData and TAFetch both build their key here, so a series is found only under the same param
// text. Null and an empty param are the same key.
std::string TAKey(int taType, FreqType ft, const char* param) {
  return Num(taType) + "," + Num(ft) + "," + (param ? param : "");
}

// Unlike Anchored, this goes by date alone and has no include switch: records of `date` itself
// belong to the result in both directions.
int TAFetch(const char* function, VQHANDLE h, int taType, FreqType ft, uint8_t* buffer, int bytes, long date,
            int count, const char* param, bool before) {
  if (!Enter(function) || !buffer || bytes <= 0 || count <= 0) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = State().FindHandle(h);
  const std::string key = TAKey(taType, ft, param);
  if (!s || !s->registrations.count("ta:" + key)) return 0;
  auto it = s->taData.find(key);
  // The size check protects the divisions below, as SetTAData stores 0 for a size that is not
  // positive.
  if (it == s->taData.end() || it->second.recordSize <= 0) return 0;
  const auto& ta = it->second;
  const int size = ta.recordSize;
  const int total = int(ta.records.size() / size_t(size));
  auto dateAt = [&](int i) {
    int32_t d;
    // Each TA record must begin with its date as a 32-bit integer.
    std::memcpy(&d, ta.records.data() + size_t(i) * size_t(size), sizeof d);
    return long(d);
  };
  // First record after `date` (Before ends there) or at it (After starts there).
  int split = 0;
  while (split < total && (before ? dateAt(split) <= date : dateAt(split) < date)) ++split;
  int first = before ? split - count : split;
  int end = before ? split : split + count;
  first = std::max(first, 0);
  end = std::min({end, total, first + bytes / size});
  if (end <= first) return 0;
  std::memcpy(buffer, ta.records.data() + size_t(first) * size_t(size), size_t(end - first) * size_t(size));
  return end - first;
}

int DailyFetch(const char* function, const char* what, VQHANDLE h, FreqType ft, long date, uint8_t** blob,
               int* length, bool ta) {
  // The outputs are cleared only once this check passes; a call that is made to fail leaves them
  // untouched.
  if (!Enter(function) || !blob || !length) return 0;
  *blob = nullptr;
  *length = 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = State().FindHandle(h);
  // Each past day has a registration of its own, such as "daily:1,20240102". One for another date
  // or frequency does not serve.
  if (!s || !s->registrations.count(std::string(what) + ":" + Num(ft) + "," + Num(date))) return 0;
  auto& blobs = ta ? s->dailyTABlobs : s->dailyBlobs;
  auto it = blobs.find({int(ft), date});
  if (it == blobs.end()) return 0;
  SymbolState::DayBlob& day = it->second;
  // The maker runs once and its bytes are kept for later calls, even when they are empty. It runs
  // with the mutex held, so it must not call anything that takes that mutex.
  if (day.maker) {
    day.bytes = day.maker();
    day.maker = nullptr;
  }
  // From here the caller gets its own array, made with new[], and has to free it; the stored bytes
  // stay for the next request.
  if (day.bytes.empty()) return 0;
  *blob = new uint8_t[day.bytes.size()];
  std::memcpy(*blob, day.bytes.data(), day.bytes.size());
  *length = int(day.bytes.size());
  return 1;
}

}  // namespace

extern "C" {

// `first` and `end` are record numbers and `end` is not included, so 0 and 10 ask for ten records.
// CopyOut trims both to the series.
int VQGetSymbolHistData(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, int first, int end, const char*) {
  if (!Enter("VQGetSymbolHistData")) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  return s ? CopyOut(SeriesOf(*s, ft), first, end, buffer, bytes) : 0;
}

int VQGetSymbolHistDataBefore2(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, long time, int count,
                               const char*, long index, int include) {
  return Anchored("VQGetSymbolHistDataBefore2", h, ft, buffer, bytes, date, time, count, index, include, true);
}

int VQGetSymbolHistDataAfter2(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, long time, int count,
                              const char*, long index, int include) {
  return Anchored("VQGetSymbolHistDataAfter2", h, ft, buffer, bytes, date, time, count, index, include, false);
}

int VQGetSymbolDesignateDateHistDataSize(VQHANDLE h, FreqType ft, long date, const char*) {
  if (!Enter("VQGetSymbolDesignateDateHistDataSize")) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  if (!s) return 0;
  const auto [first, end] = DateRange(SeriesOf(*s, ft), date);
  // A number of records, not bytes: the caller multiplies by the record size to get its buffer.
  return end - first;
}

int VQGetSymbolDesignateDateHistData(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, const char*) {
  if (!Enter("VQGetSymbolDesignateDateHistData") || !buffer || bytes <= 0) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  if (!s) return 0;
  const Series series = SeriesOf(*s, ft);
  const auto [first, end] = DateRange(series, date);
  // The series may have grown since the caller asked for the size, as the lock is let go between
  // the two calls. CopyOut then stops at what the buffer holds.
  return CopyOut(series, first, end, buffer, bytes);
}

int VQGetDataIndexByDate(VQHANDLE h, FreqType ft, long date, long, long time, long index, const char*) {
  if (!Enter("VQGetDataIndexByDate")) return -1;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  if (!s) return -1;
  const Series series = SeriesOf(*s, ft);
  const Position p{date, time, index};
  const int at = LowerBound(series, p);
  // Only an exact match of date, time and index counts. LowerBound alone would name the next
  // record, and -1 keeps "not found" apart from record 0.
  return at < series.count && series.At(at) == p ? at : -1;
}

long VQGetSymbolHistDataCount(VQHANDLE h, FreqType ft, const char*) {
  if (!Enter("VQGetSymbolHistDataCount")) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  return s ? SeriesOf(*s, ft).count : 0;
}

// The reference engine keeps no position information.
int VQGetSymbolHDBeforeData(VQHANDLE h, FreqType, long, long, int, long, HistInfo*, int) {
  if (!Enter("VQGetSymbolHDBeforeData")) return 0;
  std::lock_guard lock(State().mutex);
  // Needs a known handle but no history registration, and leaves the HistInfo as it was.
  return State().FindHandle(h) ? 1 : 0;
}

int VQGetSymbolHDAfterData(VQHANDLE h, FreqType, long, long, int, long, HistInfo*, int) {
  if (!Enter("VQGetSymbolHDAfterData")) return 0;
  std::lock_guard lock(State().mutex);
  return State().FindHandle(h) ? 1 : 0;
}

long VQGetSymbolHistAckDate(VQHANDLE h, FreqType ft) {
  if (!Enter("VQGetSymbolHistAckDate")) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = HistSymbol(h, ft);
  if (!s) return 0;
  auto it = s->ackDates.find(ft);
  // 0 stands both for no date set and for no registration.
  return it == s->ackDates.end() ? 0 : it->second;
}

int VQGetSymbolTADataBefore(VQHANDLE h, int taType, FreqType ft, uint8_t* buffer, int bytes, long date, int count,
                            const char*, const char* param) {
  return TAFetch("VQGetSymbolTADataBefore", h, taType, ft, buffer, bytes, date, count, param, true);
}

int VQGetSymbolTADataAfter(VQHANDLE h, int taType, FreqType ft, uint8_t* buffer, int bytes, long date, int count,
                           const char*, const char* param) {
  return TAFetch("VQGetSymbolTADataAfter", h, taType, ft, buffer, bytes, date, count, param, false);
}

int VQGetSymbolHistDailyTickData(VQHANDLE h, FreqType ft, long date, uint8_t** blob, int* length) {
  return DailyFetch("VQGetSymbolHistDailyTickData", "daily", h, ft, date, blob, length, false);
}

int VQGetSymbolHistDailyTickTAData(VQHANDLE h, FreqType ft, long date, uint8_t** blob, int* length) {
  return DailyFetch("VQGetSymbolHistDailyTickTAData", "dailyta", h, ft, date, blob, length, true);
}

}  // extern "C"

namespace vq {

// Replaces the whole series. Feeding needs no registration and creates the symbol if it is new;
// registration is checked when the data is read.
void Market::SetHistBars(const char* id, int freqType, const std::vector<VQHistBar>& bars) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).histBars[freqType] = bars;
}

void Market::UpdateHistBar(const char* id, int freqType, const VQHistBar& bar) {
  std::lock_guard lock(State().mutex);
  detail::ReplaceOrAppend(State().Ensure(id).histBars[freqType], bar);
}

void Market::UpdateHistory(const char* id, int freqType, const VQHistBar* bars, int barCount, const VQHistTick* ticks,
                           int tickCount) {
  std::lock_guard lock(State().mutex);
  // The work is in PublishHistory so that code already holding the mutex can call it directly; the
  // mutex cannot be taken twice by one thread.
  detail::PublishHistory(State().Ensure(id), freqType, bars, barCount, ticks, tickCount);
}

void detail::PublishHistory(SymbolState& s, int freqType, const VQHistBar* bars, int barCount, const VQHistTick* ticks,
                            int tickCount) {
  // Checked before histBars is indexed, so a call with ticks only does not leave an empty bar
  // series behind.
  if (bars && barCount > 0) {
    auto& series = s.histBars[freqType];
    // Bars go in one by one, so successive updates of the same minute within one call end up as a
    // single bar, the last one.
    for (int i = 0; i < barCount; ++i) ReplaceOrAppend(series, bars[i]);
  }
  if (!ticks || tickCount <= 0) return;
  // A replay hands one trade's tick at a time: a push without the range
  // insert's general path.
  if (tickCount == 1)
    s.histTicks.push_back(*ticks);
  else
    s.histTicks.insert(s.histTicks.end(), ticks, ticks + tickCount);
}

void Market::SetHistTicks(const char* id, const std::vector<VQHistTick>& ticks) {
  std::lock_guard lock(State().mutex);
  // Replaces all ticks, where AppendHistTicks adds to the end. Neither sorts, so the caller must
  // feed ticks in Position order for the searches to work.
  State().Ensure(id).histTicks = ticks;
}

void Market::AppendHistTicks(const char* id, const VQHistTick* ticks, int count) {
  if (!ticks || count <= 0) return;
  std::lock_guard lock(State().mutex);
  auto& series = State().Ensure(id).histTicks;
  series.insert(series.end(), ticks, ticks + count);
}

void Market::SetHistAckDate(const char* id, int freqType, long date) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).ackDates[freqType] = date;
}

void Market::SetTAData(const char* id, int taType, int freqType, const char* param, const void* records,
                       int recordSize, int count) {
  std::lock_guard lock(State().mutex);
  auto& series = State().Ensure(id).taData[TAKey(taType, FreqType(freqType), param)];
  series.recordSize = recordSize > 0 ? recordSize : 0;
  // Old records go first, so null records or a zero count leave an empty series under this key.
  series.records.clear();
  if (records && recordSize > 0 && count > 0) {
    const auto* bytes = static_cast<const uint8_t*>(records);
    series.records.assign(bytes, bytes + size_t(recordSize) * size_t(count));
  }
}

void Market::SetHistDailyBlob(const char* id, int freqType, long date, std::vector<uint8_t> bytes) {
  std::lock_guard lock(State().mutex);
  // The null maker marks the bytes as ready. Assigning the whole entry also drops a maker that had
  // not run yet.
  State().Ensure(id).dailyBlobs[{freqType, date}] = {std::move(bytes), nullptr};
}

void Market::SetHistDailyTABlob(const char* id, int freqType, long date, std::vector<uint8_t> bytes) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).dailyTABlobs[{freqType, date}] = {std::move(bytes), nullptr};
}

namespace blob {

std::vector<uint8_t> Day(double refPrice, double header46, double header54, const std::vector<DayBar>& bars,
                         bool withDates) {
  // The writer is told the number of bars before the first Add, and the loop then adds exactly
  // that many.
  zustock::detail::DayBlobWriter out(refPrice, header46, header54, bars.size(), withDates);
  for (const DayBar& b : bars) out.Add({b.date, b.time, b.open, b.high, b.low, b.close, b.volume});
  return out.Take();
}

std::vector<uint8_t> TA(const std::vector<TAValue>& values, bool withDates) {
  zustock::detail::TABlobWriter out(values.size(), withDates);
  for (const TAValue& v : values) out.Add({v.date, v.time, v.value});
  return out.Take();
}

}  // namespace blob
}  // namespace vq
