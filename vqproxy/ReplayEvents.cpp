// A symbol's events stored by their kind, shared between copies.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "vqproxy/Replay.h"

namespace vq {
namespace {

// The book and total of an event that shows neither: every value absent.
bool HasExtra(const ReplayEvent& e) {
  // Goes by the values alone, not by the book flag or levels: one present value is enough to need
  // an Extra.
  if (e.totalVolume != kReplayNoValue) return true;
  for (int i = 0; i < 5; ++i)
    if (e.bid[i] != kReplayNoValue || e.bidVolume[i] != kReplayNoValue || e.ask[i] != kReplayNoValue ||
        e.askVolume[i] != kReplayNoValue)
      return true;
  return false;
}

}  // namespace

ReplayEvents::ReplayEvents(std::initializer_list<ReplayEvent> events) {
  reserve(events.size());
  for (const ReplayEvent& e : events) push_back(e);
}

ReplayEvents::ReplayEvents(const std::vector<ReplayEvent>& events) {
  reserve(events.size());
  for (const ReplayEvent& e : events) push_back(e);
}

ReplayEvents& ReplayEvents::operator=(std::initializer_list<ReplayEvent> events) {
  *this = ReplayEvents(events);
  return *this;
}

// Afterwards this list is the sole owner, first_ is 0 and count_ equals the number of slots, so
// callers may append or reserve directly.
ReplayEvents::Storage& ReplayEvents::Mutable() {
  if (!data_) {
    data_ = std::make_shared<Storage>();
    first_ = count_ = 0;
  } else if (data_.use_count() > 1 || first_ != 0 || count_ != data_->slots.size()) {
    // Shared with another list, or a part of a larger one: this list
    // changes alone, on a storage of its own events.
    auto own = std::make_shared<Storage>();
    own->slots.assign(data_->slots.begin() + std::ptrdiff_t(first_), data_->slots.begin() + std::ptrdiff_t(first_ + count_));
    for (Slot& slot : own->slots)
      if (slot.extra != kNoExtra) {
        // Extras are renumbered as they are copied: slots pointing at 7, none and 9 become 0, none
        // and 1. Those outside this list's range are left behind.
        own->extras.push_back(data_->extras[slot.extra]);
        slot.extra = uint32_t(own->extras.size() - 1);
      }
    data_ = std::move(own);
    first_ = 0;
  }
  return *data_;
}

// Copies no events, but keeps the whole storage alive as long as the part exists. The range is not
// checked, so the caller keeps first + count within size().
ReplayEvents ReplayEvents::Slice(size_t first, size_t count) const {
  ReplayEvents part;
  if (count == 0) return part;
  part.data_ = data_;
  // Offsets add up for a slice of a slice: starting at 5 within a part that starts at 10 gives 15.
  part.first_ = first_ + first;
  part.count_ = count;
  return part;
}

ReplayEvent ReplayEvents::operator[](size_t i) const {
  // A fresh event shows no book: one without its own keeps the defaults.
  ReplayEvent e;
  bool shown = false;
  Read(i, e, shown);
  return e;
}

// Made for reading many events into the same e: shown remembers whether e still holds values from
// an Extra. After a book event, the next plain one resets the 21 values and further plain ones
// skip that work. With shown false on entry, e must hold the default book and total. The index is
// not checked.
void ReplayEvents::Read(size_t i, ReplayEvent& e, bool& shown) const {
  const Slot& s = data_->slots[first_ + i];
  e.date = s.date;
  e.time = s.time;
  e.price = s.price;
  e.volume = s.volume;
  e.trade = s.trade;
  e.book = s.book;
  e.auction = s.auction;
  e.levels = s.levels;
  if (s.extra != kNoExtra) {
    const Extra& x = data_->extras[s.extra];
    e.totalVolume = x.totalVolume;
    std::copy(std::begin(x.bid), std::end(x.bid), e.bid);
    std::copy(std::begin(x.bidVolume), std::end(x.bidVolume), e.bidVolume);
    std::copy(std::begin(x.ask), std::end(x.ask), e.ask);
    std::copy(std::begin(x.askVolume), std::end(x.askVolume), e.askVolume);
    shown = true;
  } else if (shown) {
    const ReplayEvent none;
    e.totalVolume = none.totalVolume;
    std::copy(std::begin(none.bid), std::end(none.bid), e.bid);
    std::copy(std::begin(none.bidVolume), std::end(none.bidVolume), e.bidVolume);
    std::copy(std::begin(none.ask), std::end(none.ask), e.ask);
    std::copy(std::begin(none.askVolume), std::end(none.askVolume), e.askVolume);
    shown = false;
  }
}

// The checked form of operator[], which itself trusts the index.
ReplayEvent ReplayEvents::at(size_t i) const {
  if (i >= size()) throw std::out_of_range("ReplayEvents::at");
  return (*this)[i];
}

void ReplayEvents::push_back(const ReplayEvent& e) {
  // The list's own whole storage (the common case) is changed in place.
  const bool own = data_ && first_ == 0 && count_ == data_->slots.size() && data_.use_count() == 1;
  Storage& s = own ? *data_ : Mutable();
  Slot slot{e.date, e.time, e.price, e.volume, e.trade, e.book, e.auction, e.levels, kNoExtra};
  // An event without book or total costs only its slot, and kNoExtra tells Read to supply the
  // defaults.
  if (HasExtra(e)) {
    // 2^32 displays of the book would take 360 GB: the index cannot wrap.
    slot.extra = uint32_t(s.extras.size());
    Extra& x = s.extras.emplace_back();
    x.totalVolume = e.totalVolume;
    std::copy(std::begin(e.bid), std::end(e.bid), x.bid);
    std::copy(std::begin(e.bidVolume), std::end(e.bidVolume), x.bidVolume);
    std::copy(std::begin(e.ask), std::end(e.ask), x.ask);
    std::copy(std::begin(e.askVolume), std::end(e.askVolume), x.askVolume);
  }
  // The slot and count_ grow together, which keeps the next append on the in-place path.
  s.slots.push_back(slot);
  ++count_;
}

void ReplayEvents::reserve(size_t events) {
  // Asking for no more than the present size does nothing, so a shared list is not copied without
  // need. A larger request detaches a shared list at once, before the first append.
  if (events > size() && (!data_ || data_.use_count() > 1 || first_ != 0 || events > data_->slots.capacity()))
    Mutable().slots.reserve(events);
}

size_t ReplayEvents::StoredBytes() const {
  // Counts capacity, not use. Lists sharing a storage each report all of it, as does a slice, so
  // sums over copies count it repeatedly.
  return data_ ? data_->slots.capacity() * sizeof(Slot) + data_->extras.capacity() * sizeof(Extra) : 0;
}

bool operator==(const ReplayEvents& a, const ReplayEvents& b) {
  if (a.size() != b.size()) return false;
  // Sizes are equal here, so the same storage and start mean the same events, and two empty lists
  // without storage also end here.
  if (a.data_ == b.data_ && a.first_ == b.first_) return true;
  for (size_t i = 0; i < a.size(); ++i) {
    static_assert(sizeof(ReplayEvent) == 104, "no padding between the members compared");
    // Events are rebuilt before comparing because equal events may have different extra indexes in
    // their two storages.
    const ReplayEvent x = a[i], y = b[i];
    if (std::memcmp(&x, &y, sizeof x) != 0) return false;
  }
  return true;
}

}  // namespace vq
