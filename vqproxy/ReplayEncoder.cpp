#include "ReplayEncoder.h"

#include <algorithm>

namespace vq::detail {
namespace {

using zustock::detail::FieldKind;
using zustock::detail::FieldKindWidth;
using zustock::detail::LayoutRow;

using Source = double (*)(const FeedState&);

struct FieldSource {
  Field field;
  Source value;
};

// What a quote header carries of the feed's state, for every layout that
// has the field.
constexpr FieldSource kHeaderFields[] = {
    {FIELD_TRADE_TIME, [](const FeedState& s) { return double(s.quoteTime); }},
    {FIELD_REF_PRICE, [](const FeedState& s) { return double(s.refPrice); }},
    {FIELD_OPEN, [](const FeedState& s) { return double(s.open); }},
    {FIELD_HIGH, [](const FeedState& s) { return double(s.high); }},
    {FIELD_LOW, [](const FeedState& s) { return double(s.low); }},
    {FIELD_BID_PRICE1, [](const FeedState& s) { return double(s.bid[0]); }},
    {FIELD_BID_PRICE2, [](const FeedState& s) { return double(s.bid[1]); }},
    {FIELD_BID_PRICE3, [](const FeedState& s) { return double(s.bid[2]); }},
    {FIELD_BID_PRICE4, [](const FeedState& s) { return double(s.bid[3]); }},
    {FIELD_BID_PRICE5, [](const FeedState& s) { return double(s.bid[4]); }},
    {FIELD_BID_VOLUME1, [](const FeedState& s) { return double(s.bidVolume[0]); }},
    {FIELD_BID_VOLUME2, [](const FeedState& s) { return double(s.bidVolume[1]); }},
    {FIELD_BID_VOLUME3, [](const FeedState& s) { return double(s.bidVolume[2]); }},
    {FIELD_BID_VOLUME4, [](const FeedState& s) { return double(s.bidVolume[3]); }},
    {FIELD_BID_VOLUME5, [](const FeedState& s) { return double(s.bidVolume[4]); }},
    {FIELD_ASK_PRICE1, [](const FeedState& s) { return double(s.ask[0]); }},
    {FIELD_ASK_PRICE2, [](const FeedState& s) { return double(s.ask[1]); }},
    {FIELD_ASK_PRICE3, [](const FeedState& s) { return double(s.ask[2]); }},
    {FIELD_ASK_PRICE4, [](const FeedState& s) { return double(s.ask[3]); }},
    {FIELD_ASK_PRICE5, [](const FeedState& s) { return double(s.ask[4]); }},
    {FIELD_ASK_VOLUME1, [](const FeedState& s) { return double(s.askVolume[0]); }},
    {FIELD_ASK_VOLUME2, [](const FeedState& s) { return double(s.askVolume[1]); }},
    {FIELD_ASK_VOLUME3, [](const FeedState& s) { return double(s.askVolume[2]); }},
    {FIELD_ASK_VOLUME4, [](const FeedState& s) { return double(s.askVolume[3]); }},
    {FIELD_ASK_VOLUME5, [](const FeedState& s) { return double(s.askVolume[4]); }},
    {FIELD_TICK_TIME, [](const FeedState& s) { return double(s.tickTime); }},
    {FIELD_LAST_PRICE, [](const FeedState& s) { return double(s.last); }},
    {FIELD_BEST_BID_PRICE, [](const FeedState& s) { return double(s.bid[0]); }},
    {FIELD_BEST_ASK_PRICE, [](const FeedState& s) { return double(s.ask[0]); }},
    {FIELD_TICK_VOLUME, [](const FeedState& s) { return double(s.tickVolume); }},
    {FIELD_VOLUME, [](const FeedState& s) { return double(s.volume); }},
    {FIELD_BEST_BID_VOLUME, [](const FeedState& s) { return double(s.bidVolume[0]); }},
    {FIELD_BEST_ASK_VOLUME, [](const FeedState& s) { return double(s.askVolume[0]); }},
};

// What a trade tick record carries: the trade and the book it met.
constexpr FieldSource kTickFields[] = {
    {FIELD_TICK_TIME, [](const FeedState& s) { return double(s.tickTime); }},
    {FIELD_LAST_PRICE, [](const FeedState& s) { return double(s.last); }},
    {FIELD_TICK_VOLUME, [](const FeedState& s) { return double(s.tickVolume); }},
    {FIELD_VOLUME, [](const FeedState& s) { return double(s.volume); }},
    {FIELD_BEST_BID_PRICE, [](const FeedState& s) { return double(s.bid[0]); }},
    {FIELD_BEST_ASK_PRICE, [](const FeedState& s) { return double(s.ask[0]); }},
};

template <std::size_t N>
std::array<Field, N> FieldsOf(const FieldSource (&table)[N]) {
  std::array<Field, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = table[i].field;
  return out;
}

int32_t OrZero(int32_t v) { return v == kReplayNoValue ? 0 : v; }

}  // namespace

void FeedState::Apply(const ReplayEvent& e, int64_t tradingMidnight) {
  quoteTime = tradingMidnight + e.time;
  if (e.book) {
    for (int i = 0; i < 5; ++i) {
      const bool shown = i < e.levels;
      bid[i] = shown ? OrZero(e.bid[i]) : 0;
      bidVolume[i] = shown ? OrZero(e.bidVolume[i]) : 0;
      ask[i] = shown ? OrZero(e.ask[i]) : 0;
      askVolume[i] = shown ? OrZero(e.askVolume[i]) : 0;
    }
  }
  if (e.totalVolume != kReplayNoValue) volume = e.totalVolume;
  if (!e.trade || e.price == kReplayNoValue) return;
  last = e.price;
  if (trades == 0) open = high = low = e.price;
  high = std::max(high, e.price);
  low = std::min(low, e.price);
  tickVolume = e.volume;
  tickTime = e.time;
  if (e.totalVolume == kReplayNoValue) volume += e.volume;
  ++trades;
}

bool RecordEncoder::Resolve(std::span<const LayoutRow> layout, int size, const Field* fields, int count,
                            std::vector<Cell>& out) {
  out.assign(size_t(count), Cell{nullptr});
  for (int i = 0; i < count; ++i) {
    const LayoutRow* row = zustock::detail::FindLayoutRow(layout, fields[i]);
    if (!row || row->kind == FieldKind::Text) continue;
    if (row->offset + FieldKindWidth(row->kind) > size) return false;
    out[size_t(i)].row = row;
  }
  return true;
}

bool RecordEncoder::Init(const BaseAttr& attr) {
  headerSize_ = attr.m_nHeaderSize;
  tickSize_ = 0;
  const auto header = zustock::detail::HeaderLayout(attr.m_nHeaderType);
  if (header.empty() || headerSize_ <= 0) return false;
  static const auto headerFields = FieldsOf(kHeaderFields);
  static const auto tickFields = FieldsOf(kTickFields);
  if (!Resolve(header, headerSize_, headerFields.data(), int(headerFields.size()), header_)) return false;
  tick_.assign(tickFields.size(), Cell{nullptr});
  for (int i = 0; i < attr.m_nTickCount && i < 25; ++i) {
    if (attr.m_anTickID[i] != kReplayTradeTickId) continue;
    const auto layout = zustock::detail::TickLayout(attr.m_anTickType[i]);
    if (layout.empty() || attr.m_anTickSize[i] <= 0) return false;
    tickSize_ = attr.m_anTickSize[i];
    return Resolve(layout, tickSize_, tickFields.data(), int(tickFields.size()), tick_);
  }
  return true;
}

// One row as its own one-row layout: the library's writer does the store.
void RecordEncoder::Put(uint8_t* record, const Cell& cell, double value) {
  if (cell.row) zustock::detail::WriteField(record, std::span(cell.row, 1), cell.row->field, value);
}

void RecordEncoder::EncodeHeader(const FeedState& state, uint8_t* header) const {
  for (std::size_t i = 0; i < header_.size(); ++i) Put(header, header_[i], kHeaderFields[i].value(state));
}

void RecordEncoder::EncodeTick(const FeedState& state, uint8_t* record) const {
  for (std::size_t i = 0; i < tick_.size(); ++i) Put(record, tick_[i], kTickFields[i].value(state));
}

}  // namespace vq::detail
