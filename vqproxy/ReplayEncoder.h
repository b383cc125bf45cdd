#pragma once
// The state an exchange feed keeps per symbol, and its encoding into the
// symbol's quote header and trade tick records. The byte positions come
// from the library's own record layout tables (compiled into this engine
// from src/fields), so a layout is written down once for reading and
// writing alike.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/RecordReaders.h"
#include "vqproxy/Replay.h"

namespace vq::detail {

// What the feed has built of one symbol's day so far. Prices scaled as the
// symbol's; 0 where the day has no value yet, as a fresh record holds.
struct FeedState {
  // In the order of a trade record's and a header's fields, so that
  // neighbouring fields are copied two at a time.
  int32_t refPrice = 0;
  int32_t open = 0, high = 0, low = 0;
  int32_t tickTime = 0;     // seconds after midnight of the last trade
  int32_t last = 0;
  int32_t tickVolume = 0;   // of the last trade
  int32_t volume = 0;       // the day's total
  int64_t quoteTime = 0;    // seconds since 1970 of the last change
  // Seconds since 1970 whose local dates are those of the trading day's
  // first and last segment (the night's first calendar day, the day's).
  int64_t firstSegTime = 0, lastSegTime = 0;
  int32_t bid[5] = {}, bidVolume[5] = {}, ask[5] = {}, askVolume[5] = {};
  long trades = 0;

  // Folds one recorded event in. quoteTime is the trading date's local
  // midnight plus the event's time of day: its local date stays the
  // trading date, also for the night session.
  // Returns the FeedParts it changed.
  unsigned Apply(const ReplayEvent& event, int64_t tradingMidnight);
};

// Which part of the state an event changed; a header keeps the rest.
enum FeedPart : unsigned { kPartTime = 1, kPartReference = 2, kPartTrade = 4, kPartBook = 8, kPartAll = 15 };

// Inline: the replay folds every event in.
inline unsigned FeedState::Apply(const ReplayEvent& e, int64_t tradingMidnight) {
  auto orZero = [](int32_t v) { return v == kReplayNoValue ? 0 : v; };
  unsigned parts = kPartTime;
  quoteTime = tradingMidnight + e.time;
  if (e.book) {
    parts |= kPartBook;
    for (int i = 0; i < 5; ++i) {
      const bool shown = i < e.levels;
      bid[i] = shown ? orZero(e.bid[i]) : 0;
      bidVolume[i] = shown ? orZero(e.bidVolume[i]) : 0;
      ask[i] = shown ? orZero(e.ask[i]) : 0;
      askVolume[i] = shown ? orZero(e.askVolume[i]) : 0;
    }
  }
  if (e.totalVolume != kReplayNoValue && e.totalVolume != volume) volume = e.totalVolume, parts |= kPartTrade;
  if (!e.trade || e.price == kReplayNoValue) return parts;
  last = e.price;
  if (trades == 0) open = high = low = e.price;
  high = std::max(high, e.price);
  low = std::min(low, e.price);
  tickVolume = e.volume;
  tickTime = e.time;
  if (e.totalVolume == kReplayNoValue) volume += e.volume;
  ++trades;
  return parts | kPartTrade;
}

// Writes FeedState into the records of one symbol's layouts. Rows are
// looked up once; a field the layout lacks is not written.
class RecordEncoder {
 public:
  // False when the header type has no layout, a written field lies beyond
  // the header size, or the trade slot's records are smaller than its type.
  bool Init(const BaseAttr& attr);

  int HeaderSize() const { return headerSize_; }
  int TickSize() const { return tickSize_; }      // 0: the symbol has no trade series
  // Writes the fields of the given FeedParts.
  void EncodeHeader(const FeedState& state, uint8_t* header, unsigned parts = kPartAll) const {
    Encode(header_[parts & kPartAll], state, header);
  }
  void EncodeTick(const FeedState& state, uint8_t* record) const { Encode(tick_, state, record); }

 private:
  // A field the layout has: where it lies in the record, its kind, and
  // where its value lies in FeedState.
  struct Cell {
    uint16_t at;
    zustock::detail::FieldKind kind;
    bool wide;
    uint16_t offset;
    unsigned part;
  };
  // A 32-bit field: the low four bytes of its member (little-endian), the
  // most fields of a record, written by one copy each.
  struct Word {
    uint16_t at, offset;
  };
  // A record's cells: the 32-bit ones apart from the rest, each in their
  // order. When a 32-bit one overlaps one of the rest, all stay in
  // `others`, so that the later of the two still wins. Two to four 32-bit
  // ones next to each other in the record and in FeedState are one `Run`,
  // unless 32-bit ones overlap each other (then their order decides, and
  // all stay in `words`).
  // Bytes [at, at + 8 + tail) from offset, by two 8-byte copies that
  // overlap when the run is shorter than 16 bytes.
  struct Run {
    uint16_t at, offset;
    uint8_t tail;  // 0, 4 or 8
  };
  struct Cells {
    std::vector<Run> runs;
    std::vector<Word> words;
    std::vector<Cell> others;
  };
  template <std::size_t N>
  static bool Resolve(std::span<const zustock::detail::LayoutRow> layout, int size, const auto (&sources)[N],
                      std::vector<Cell>& out);
  static Cells Split(const std::vector<Cell>& cells, unsigned parts);
  // Inline: an event writes a trade record and its header's changes.
  static void Encode(const Cells& cells, const FeedState& state, uint8_t* record) {
    const auto* base = reinterpret_cast<const uint8_t*>(&state);
    for (const Run& r : cells.runs) {
      std::memcpy(record + r.at, base + r.offset, 8);
      std::memcpy(record + r.at + r.tail, base + r.offset + r.tail, 8);
    }
    for (const Word& w : cells.words) std::memcpy(record + w.at, base + w.offset, 4);
    if (!cells.others.empty()) EncodeOthers(cells, state, record);
  }
  static void EncodeOthers(const Cells& cells, const FeedState& state, uint8_t* record);

  int headerSize_ = 0;
  int tickSize_ = 0;
  // The header's cells of each combination of FeedParts: an event writes
  // only the fields of the parts it changed.
  Cells header_[kPartAll + 1];
  Cells tick_;
};

}  // namespace vq::detail
