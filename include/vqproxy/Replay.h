#pragma once
// The reference engine as a replay engine: it plays a recorded trading day
// into the in-memory market the way an exchange feed would build it. Per
// symbol it keeps open, high, low, last, volumes, the book and the
// reference price, writes them into the symbol's quote header and tick
// records by the same layout tables the library reads them with, appends
// the trades to the tick series and posts a notification for each change,
// in recorded order. The same events and times give the same bytes.
#include <cstdint>
#include <functional>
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
  std::vector<ReplayEvent> events;  // in recorded order
};

// Tick id of the time-and-sales series the replay appends trades to.
inline constexpr int kReplayTradeTickId = 1;

class VQPROXY_API Replay {
 public:
  // Called after each posted change with the symbol's index and the event.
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
