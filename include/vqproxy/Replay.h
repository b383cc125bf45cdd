#pragma once
// The reference engine as a replay engine: it plays a recorded trading day
// into the in-memory market the way an exchange feed would build it. Per
// symbol it keeps open, high, low, last, volumes, the book and the
// reference price, writes them into the symbol's quote header and tick
// records by the same layout tables the library reads them with, appends
// the trades to the tick series and posts a notification for each change,
// in recorded order. The same events and times give the same bytes.
#include <cstdint>
#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "zustock/Types.h"
#include "zustock/VQProxy.h"

namespace vq {

// NO_VALUE in the 32-bit members below.
inline constexpr int32_t kReplayNoValue = int32_t(NO_VALUE);

// One recorded event of a symbol: a trade, a display of the book, or both.
// Prices are scaled by 10^m_nDecimal; NO_VALUE where a value is absent.
struct ReplayEvent {
  int32_t date = 0;             // calendar date YYYYMMDD of the record
  int32_t time = 0;             // seconds after midnight
  int32_t price = kReplayNoValue;     // trade price, NO_VALUE when no trade
  int32_t volume = 0;           // volume of this trade
  int32_t totalVolume = kReplayNoValue;  // the exchange's accumulated volume, when it reports one
  uint8_t trade = 0;            // 1: a trade
  uint8_t book = 0;             // 1: the levels below are a new display of the book
  uint8_t auction = 0;          // 1: the opening (or closing) call auction
  uint8_t levels = 0;           // book levels filled below (at most 5)
  int32_t bid[5] = {kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue};
  int32_t bidVolume[5] = {kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue};
  int32_t ask[5] = {kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue};
  int32_t askVolume[5] = {kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue, kReplayNoValue};
};

// The events of a symbol in recorded order, stored by their kind: a trade
// takes one 24-byte record, and only an event that shows the book (or the
// exchange's accumulated volume) adds a record of those values. Copies
// (and slices) share the stored events until one of them is changed (copy
// on write), so that handing a day of events from the data set to the
// replay copies none. Reading an event builds the whole ReplayEvent from its records.
// A list is safe to read from several threads; changing it is not (as for
// a std::vector), and a change never alters the lists it was copied from.
class VQPROXY_API ReplayEvents {
 public:
  class const_iterator;

  ReplayEvents() = default;
  ReplayEvents(std::initializer_list<ReplayEvent> events);
  // From a host's list of events (implicit, so that a vector can be assigned).
  ReplayEvents(const std::vector<ReplayEvent>& events);  // NOLINT(google-explicit-constructor)
  ReplayEvents& operator=(std::initializer_list<ReplayEvent> events);

  size_t size() const { return count_; }
  bool empty() const { return size() == 0; }
  // The i-th event (i < size()), built from its records.
  ReplayEvent operator[](size_t i) const;
  // As operator[], but std::out_of_range past the end.
  ReplayEvent at(size_t i) const;
  // As operator[] into an event kept between reads: `e` holds the event
  // read into it last (or a default one), `shown` whether that one had a
  // book or an accumulated volume, updated for this one. A trade after a
  // trade rewrites only its own members.
  void Read(size_t i, ReplayEvent& e, bool& shown) const;
  // Parts of the i-th event read without building it.
  int32_t Date(size_t i) const { return data_->slots[first_ + i].date; }
  int32_t Time(size_t i) const { return data_->slots[first_ + i].time; }
  bool IsTrade(size_t i) const { return data_->slots[first_ + i].trade != 0; }

  void push_back(const ReplayEvent& event);
  // push_back of a trade that shows no book and no accumulated volume.
  void PushTrade(int32_t date, int32_t time, int32_t price, int32_t volume, bool auction) {
    if (!(data_ && first_ == 0 && count_ == data_->slots.size() && data_.use_count() == 1)) Mutable();
    data_->slots.push_back(Slot{date, time, price, volume, 1, 0, uint8_t(auction ? 1 : 0), 0, kNoExtra});
    ++count_;
  }
  // Room for `events` events without moving the stored ones.
  void reserve(size_t events);
  void clear() { data_.reset(), first_ = count_ = 0; }
  // Events [first, first + count) of this list (first + count <= size())
  // as a list of their own that shares this one's storage: a loader that
  // decodes a whole file into one list hands each series its part of it.
  ReplayEvents Slice(size_t first, size_t count) const;
  // Bytes of storage the events take (shared storage counted once per list).
  size_t StoredBytes() const;

  const_iterator begin() const;
  const_iterator end() const;

  friend VQPROXY_API bool operator==(const ReplayEvents& a, const ReplayEvents& b);

 private:
  // The part every event has.
  struct Slot {
    int32_t date, time, price, volume;
    uint8_t trade, book, auction, levels;
    uint32_t extra;  // index into extras, kNoExtra when the book and total are absent
  };
  static_assert(sizeof(Slot) == 24);
  // The accumulated volume and the book: a display of the book.
  struct Extra {
    int32_t totalVolume;
    int32_t bid[5], bidVolume[5], ask[5], askVolume[5];
  };
  static_assert(sizeof(Extra) == 84);
  static constexpr uint32_t kNoExtra = UINT32_MAX;
  struct Storage {
    std::vector<Slot> slots;
    std::vector<Extra> extras;
  };
  Storage& Mutable();

  std::shared_ptr<Storage> data_;
  size_t first_ = 0, count_ = 0;  // this list's slots in the storage
};

// Walks the events, giving each by value (a ReplayEvent built on the fly).
class VQPROXY_API ReplayEvents::const_iterator {
 public:
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = ReplayEvent;
  using difference_type = std::ptrdiff_t;
  using reference = ReplayEvent;
  using pointer = void;

  const_iterator() = default;
  ReplayEvent operator*() const { return (*list_)[index_]; }
  ReplayEvent operator[](difference_type n) const { return (*list_)[size_t(difference_type(index_) + n)]; }
  const_iterator& operator++() { return ++index_, *this; }
  const_iterator operator++(int) { const_iterator at = *this; ++index_; return at; }
  const_iterator& operator--() { return --index_, *this; }
  const_iterator operator--(int) { const_iterator at = *this; --index_; return at; }
  const_iterator& operator+=(difference_type n) { index_ = size_t(difference_type(index_) + n); return *this; }
  const_iterator& operator-=(difference_type n) { return *this += -n; }
  friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
  friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
  friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
    return difference_type(a.index_) - difference_type(b.index_);
  }
  friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
  friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

 private:
  friend class ReplayEvents;
  const_iterator(const ReplayEvents* list, size_t index) : list_(list), index_(index) {}
  const ReplayEvents* list_ = nullptr;
  size_t index_ = 0;
};

inline ReplayEvents::const_iterator ReplayEvents::begin() const { return {this, 0}; }
inline ReplayEvents::const_iterator ReplayEvents::end() const { return {this, size()}; }

// A symbol to replay: its attributes (header type, tick slots), the
// reference price of the day and the trading date its quote time carries.
// The engine's history of the symbol follows the replay: one-minute bars
// (frequency 2, a minute without trades inside a section carried with
// volume 0) and trade ticks (frequency 1), trading date tradingDate; the
// whole day's one-minute bars are also its day blob (frequency 2, date
// tradingDate).
struct ReplaySymbol {
  BaseAttr attr{};
  int32_t refPrice = kReplayNoValue;
  int32_t tradingDate = 0;      // YYYYMMDD
  // Calendar date of the trading day's first segment (a night session
  // begins days before a Monday); 0: the first event's date.
  int32_t firstSegmentDate = 0;
  ReplayEvents events;  // in recorded order
};

// Tick id of the time-and-sales series the replay appends trades to.
inline constexpr int kReplayTradeTickId = 1;

class VQPROXY_API Replay {
 public:
  // Called after each posted change with the symbol's index and the event.
  // The event is built for the call: copy it to keep it beyond the call.
  using Played = std::function<void(int symbol, const ReplayEvent& event)>;

  // dayStart: seconds after midnight at which the trading day begins (the
  // start of a night session); times are ordered from there around the
  // clock, so a night session crossing midnight plays before the day.
  explicit Replay(int dayStart = 0);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Adds the symbol to the market (Market::AddSymbol) with an empty quote
  // carrying its reference price. Returns its index, or -1 when the
  // attributes name no header layout the engine can write.
  int AddSymbol(ReplaySymbol symbol);
  int SymbolCount() const;
  const ReplaySymbol& Symbol(int index) const;
  int FindSymbol(const std::string& id) const;

  // Position of a time of day on the trading day's clock (0 .. 86399).
  int Position(int timeOfDay) const;

  // Plays the events at or before `until` (a time of day) one at a time,
  // symbols merged in time order (file order within a second): a trade
  // posts code 5 with the trade tick id, a display of the book alone code
  // 3. `played` (may be empty) runs after each post. Returns the count.
  long Play(int until, const Played& played = {});
  // The same events applied at once per symbol: the ticks are appended and
  // announced with one code 6 (first new record, count), then code 3.
  long CatchUp(int until);
  // Time of day of the next event not yet played; -1 when none is left.
  int NextTime() const;
  long PlayedCount() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace vq
