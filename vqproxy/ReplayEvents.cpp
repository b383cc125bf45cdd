// A symbol's events stored by their kind, shared between copies.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "vqproxy/Replay.h"

namespace vq {
namespace {

// The book and total of an event that shows neither: every value absent.
bool HasExtra(const ReplayEvent& e) {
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

ReplayEvents::Storage& ReplayEvents::Mutable() {
  if (!data_) data_ = std::make_shared<Storage>();
  // Shared with another list: this one changes alone.
  else if (data_.use_count() > 1) data_ = std::make_shared<Storage>(*data_);
  return *data_;
}

ReplayEvent ReplayEvents::operator[](size_t i) const {
  const Slot& s = data_->slots[i];
  ReplayEvent e;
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
  }
  return e;
}

ReplayEvent ReplayEvents::at(size_t i) const {
  if (i >= size()) throw std::out_of_range("ReplayEvents::at");
  return (*this)[i];
}

void ReplayEvents::push_back(const ReplayEvent& e) {
  Storage& s = Mutable();
  Slot slot{e.date, e.time, e.price, e.volume, e.trade, e.book, e.auction, e.levels, kNoExtra};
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
  s.slots.push_back(slot);
}

void ReplayEvents::reserve(size_t events) {
  if (events > size()) Mutable().slots.reserve(events);
}

size_t ReplayEvents::StoredBytes() const {
  return data_ ? data_->slots.capacity() * sizeof(Slot) + data_->extras.capacity() * sizeof(Extra) : 0;
}

bool operator==(const ReplayEvents& a, const ReplayEvents& b) {
  if (a.size() != b.size()) return false;
  if (a.data_ == b.data_) return true;
  for (size_t i = 0; i < a.size(); ++i) {
    static_assert(sizeof(ReplayEvent) == 104, "no padding between the members compared");
    const ReplayEvent x = a[i], y = b[i];
    if (std::memcmp(&x, &y, sizeof x) != 0) return false;
  }
  return true;
}

}  // namespace vq
