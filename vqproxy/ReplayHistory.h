#pragma once
// The engine's history of one replayed symbol, built from its trades as a
// feed's bar builder would: one-minute bars (frequency 2) labelled by the
// minute they begin, a minute without trades inside a trading section
// carried from the previous close with volume 0, and one tick record
// (frequency 1) per trade. Prices unscaled.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vqproxy/Replay.h"
#include "zustock/HistData.h"

namespace vq::detail {

inline constexpr int kMinuteBarFreq = 2;

// Stores a record's 32-bit member and the four bytes of padding after it
// as one 64-bit word, so that a served record has no undefined byte (a
// host may compare or hash records as bytes).
inline void StorePadded(void* member, int32_t value) {
  const uint64_t word = uint32_t(value);
  std::memcpy(member, &word, sizeof word);
}
static_assert(offsetof(VQHistTick, m_dVolume) == offsetof(VQHistTick, m_nTime) + 8 &&
              offsetof(VQHistTick, m_dPrice) == offsetof(VQHistTick, m_nIndex) + 8);
static_assert(offsetof(VQHistBar, m_dVolume) == offsetof(VQHistBar, m_nTime) + 8 &&
              offsetof(VQHistBar, m_dClose) == offsetof(VQHistBar, m_nIndex) + 8);

class HistoryBuilder {
 public:
  // withTicks false builds the bars alone.
  void Init(const BaseAttr& attr, int32_t tradingDate, bool withTicks = true);
  // Folds one event in; events that are no trade are ignored. Its tick
  // record goes to the end of `ticks` when given, else to Ticks().
  void Add(const ReplayEvent& e, std::vector<VQHistTick>* ticks = nullptr);

  const std::vector<VQHistBar>& Bars() const { return bars_; }
  // Tick records made since the last MarkPublished.
  const std::vector<VQHistTick>& Ticks() const { return ticks_; }
  // Bars from this index on changed since the last MarkPublished.
  size_t FirstChangedBar() const { return changedBar_; }
  void MarkPublished() {
    changedBar_ = bars_.size();
    ticks_.clear();
  }

 private:
  void SetDate(int32_t date);
  // A trade's minute after another's: the bar it opens, and those carried
  // over the minutes between.
  void NewMinute(int32_t date, int minute, long absolute, double price, double volume);
  void NewSecond(int32_t time);
  // Section number of a minute of the day (0..1439), or -1.
  int SectionOf(int minuteOfDay) const;
  void AppendBar(int32_t date, int minuteOfDay, double price, double volume);

  int32_t tradingDate_ = 0;
  bool withTicks_ = true;
  int32_t lastDate_ = 0;  // the date whose day number is lastDays_
  long lastDays_ = 0;
  double scale_ = 1;
  bool unscaled_ = true;  // scale_ is 1
  int sectionStart_[4] = {}, sectionEnd_[4] = {};  // minutes; an end past 1440 crosses midnight
  int sections_ = 0;
  std::vector<VQHistBar> bars_;
  std::vector<VQHistTick> ticks_;
  long lastMinute_ = -1;  // absolute minute of the newest bar
  int32_t lastTickTime_ = -1;
  // The second of the day (e.time) whose HHMMSS lastTickTime_ holds: the
  // trades of one second take it without working it out again.
  int64_t lastTickSecond_ = INT64_MIN;
  int32_t sameTimeIndex_ = 0;
  size_t changedBar_ = 0;
};

// Inline: a trade in the minute and the second of the one before (most
// trades) only updates the newest bar and writes its tick.
inline void HistoryBuilder::Add(const ReplayEvent& e, std::vector<VQHistTick>* ticks) {
  if (!e.trade || e.price == kReplayNoValue) return;
  const int32_t date = e.date > 0 ? e.date : tradingDate_;
  // A division costs more than the rest of the call; by 1 it is exact.
  const double price = unscaled_ ? double(e.price) : e.price / scale_;
  const double volume = e.volume > 0 ? e.volume : 0;
  const int minute = e.time / 60;
  if (date != lastDate_) [[unlikely]]
    SetDate(date);
  const long absolute = lastDays_ * 1440 + minute;
  if (absolute != lastMinute_) {
    NewMinute(date, minute, absolute, price, volume);
  } else {
    VQHistBar& b = bars_.back();
    b.m_dHigh = std::max(b.m_dHigh, price);
    b.m_dLow = std::min(b.m_dLow, price);
    b.m_dClose = price;
    b.m_dVolume += volume;
    changedBar_ = std::min(changedBar_, bars_.size() - 1);
  }
  if (!withTicks_) return;
  if (e.time == lastTickSecond_)
    ++sameTimeIndex_;
  else
    NewSecond(e.time);
  VQHistTick& t = (ticks ? *ticks : ticks_).emplace_back();  // in place, as the bar
  t.m_nTradeDate = tradingDate_;
  t.m_nDate = date;
  StorePadded(&t.m_nTime, lastTickTime_);
  t.m_dVolume = volume;
  StorePadded(&t.m_nIndex, sameTimeIndex_);
  t.m_dPrice = price;
}

// The day blob of a whole day of one-minute bars (layout 1, dated records).
std::vector<uint8_t> DayBlobOf(const std::vector<VQHistBar>& bars, double refPrice);

}  // namespace vq::detail
