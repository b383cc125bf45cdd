#pragma once
// The engine's history of one replayed symbol, built from its trades as a
// feed's bar builder would: one-minute bars (frequency 2) labelled by the
// minute they begin, a minute without trades inside a trading section
// carried from the previous close with volume 0, and one tick record
// (frequency 1) per trade. Prices unscaled.
#include <cstdint>
#include <vector>

#include "vqproxy/Replay.h"
#include "zustock/HistData.h"

namespace vq::detail {

inline constexpr int kMinuteBarFreq = 2;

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

// The day blob of a whole day of one-minute bars (layout 1, dated records).
std::vector<uint8_t> DayBlobOf(const std::vector<VQHistBar>& bars, double refPrice);

}  // namespace vq::detail
