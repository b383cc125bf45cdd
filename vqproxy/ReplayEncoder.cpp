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
  unsigned part;
};

// What a quote header carries of the feed's state, for every layout that
// has the field.
constexpr FieldSource kHeaderFields[] = {
    {FIELD_TRADE_TIME, [](const FeedState& s) { return double(s.quoteTime); }, kPartTime},
    {FIELD_REF_PRICE, [](const FeedState& s) { return double(s.refPrice); }, kPartReference},
    {FIELD_OPEN, [](const FeedState& s) { return double(s.open); }, kPartTrade},
    {FIELD_HIGH, [](const FeedState& s) { return double(s.high); }, kPartTrade},
    {FIELD_LOW, [](const FeedState& s) { return double(s.low); }, kPartTrade},
    {FIELD_BID_PRICE1, [](const FeedState& s) { return double(s.bid[0]); }, kPartBook},
    {FIELD_BID_PRICE2, [](const FeedState& s) { return double(s.bid[1]); }, kPartBook},
    {FIELD_BID_PRICE3, [](const FeedState& s) { return double(s.bid[2]); }, kPartBook},
    {FIELD_BID_PRICE4, [](const FeedState& s) { return double(s.bid[3]); }, kPartBook},
    {FIELD_BID_PRICE5, [](const FeedState& s) { return double(s.bid[4]); }, kPartBook},
    {FIELD_BID_VOLUME1, [](const FeedState& s) { return double(s.bidVolume[0]); }, kPartBook},
    {FIELD_BID_VOLUME2, [](const FeedState& s) { return double(s.bidVolume[1]); }, kPartBook},
    {FIELD_BID_VOLUME3, [](const FeedState& s) { return double(s.bidVolume[2]); }, kPartBook},
    {FIELD_BID_VOLUME4, [](const FeedState& s) { return double(s.bidVolume[3]); }, kPartBook},
    {FIELD_BID_VOLUME5, [](const FeedState& s) { return double(s.bidVolume[4]); }, kPartBook},
    {FIELD_ASK_PRICE1, [](const FeedState& s) { return double(s.ask[0]); }, kPartBook},
    {FIELD_ASK_PRICE2, [](const FeedState& s) { return double(s.ask[1]); }, kPartBook},
    {FIELD_ASK_PRICE3, [](const FeedState& s) { return double(s.ask[2]); }, kPartBook},
    {FIELD_ASK_PRICE4, [](const FeedState& s) { return double(s.ask[3]); }, kPartBook},
    {FIELD_ASK_PRICE5, [](const FeedState& s) { return double(s.ask[4]); }, kPartBook},
    {FIELD_ASK_VOLUME1, [](const FeedState& s) { return double(s.askVolume[0]); }, kPartBook},
    {FIELD_ASK_VOLUME2, [](const FeedState& s) { return double(s.askVolume[1]); }, kPartBook},
    {FIELD_ASK_VOLUME3, [](const FeedState& s) { return double(s.askVolume[2]); }, kPartBook},
    {FIELD_ASK_VOLUME4, [](const FeedState& s) { return double(s.askVolume[3]); }, kPartBook},
    {FIELD_ASK_VOLUME5, [](const FeedState& s) { return double(s.askVolume[4]); }, kPartBook},
    {FIELD_TICK_TIME, [](const FeedState& s) { return double(s.tickTime); }, kPartTrade},
    {FIELD_LAST_PRICE, [](const FeedState& s) { return double(s.last); }, kPartTrade},
    {FIELD_BEST_BID_PRICE, [](const FeedState& s) { return double(s.bid[0]); }, kPartBook},
    {FIELD_BEST_ASK_PRICE, [](const FeedState& s) { return double(s.ask[0]); }, kPartBook},
    {FIELD_TICK_VOLUME, [](const FeedState& s) { return double(s.tickVolume); }, kPartTrade},
    {FIELD_VOLUME, [](const FeedState& s) { return double(s.volume); }, kPartTrade},
    {FIELD_BEST_BID_VOLUME, [](const FeedState& s) { return double(s.bidVolume[0]); }, kPartBook},
    {FIELD_BEST_ASK_VOLUME, [](const FeedState& s) { return double(s.askVolume[0]); }, kPartBook},
};

// What a trade tick record carries: the trade and the book it met.
constexpr FieldSource kTickFields[] = {
    {FIELD_TICK_TIME, [](const FeedState& s) { return double(s.tickTime); }, kPartTrade},
    {FIELD_LAST_PRICE, [](const FeedState& s) { return double(s.last); }, kPartTrade},
    {FIELD_TICK_VOLUME, [](const FeedState& s) { return double(s.tickVolume); }, kPartTrade},
    {FIELD_VOLUME, [](const FeedState& s) { return double(s.volume); }, kPartTrade},
    {FIELD_BEST_BID_PRICE, [](const FeedState& s) { return double(s.bid[0]); }, kPartTrade},
    {FIELD_BEST_ASK_PRICE, [](const FeedState& s) { return double(s.ask[0]); }, kPartTrade},
};

int32_t OrZero(int32_t v) { return v == kReplayNoValue ? 0 : v; }

}  // namespace

unsigned FeedState::Apply(const ReplayEvent& e, int64_t tradingMidnight) {
  unsigned parts = kPartTime;
  quoteTime = tradingMidnight + e.time;
  if (e.book) {
    parts |= kPartBook;
    for (int i = 0; i < 5; ++i) {
      const bool shown = i < e.levels;
      bid[i] = shown ? OrZero(e.bid[i]) : 0;
      bidVolume[i] = shown ? OrZero(e.bidVolume[i]) : 0;
      ask[i] = shown ? OrZero(e.ask[i]) : 0;
      askVolume[i] = shown ? OrZero(e.askVolume[i]) : 0;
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

template <std::size_t N>
bool RecordEncoder::Resolve(std::span<const LayoutRow> layout, int size, const auto (&sources)[N],
                            std::vector<Cell>& out) {
  out.clear();
  for (const FieldSource& source : sources) {
    const LayoutRow* row = zustock::detail::FindLayoutRow(layout, source.field);
    if (!row || row->kind == FieldKind::Text) continue;
    if (row->offset + FieldKindWidth(row->kind) > size) return false;
    out.push_back({row, source.value, source.part});
  }
  return true;
}

bool RecordEncoder::Init(const BaseAttr& attr) {
  headerSize_ = attr.m_nHeaderSize;
  tickSize_ = 0;
  tick_.clear();
  const auto header = zustock::detail::HeaderLayout(attr.m_nHeaderType);
  if (header.empty() || headerSize_ <= 0 || !Resolve(header, headerSize_, kHeaderFields, header_)) return false;
  for (int i = 0; i < attr.m_nTickCount && i < 25; ++i) {
    if (attr.m_anTickID[i] != kReplayTradeTickId) continue;
    const auto layout = zustock::detail::TickLayout(attr.m_anTickType[i]);
    if (layout.empty() || attr.m_anTickSize[i] <= 0) return false;
    tickSize_ = attr.m_anTickSize[i];
    return Resolve(layout, tickSize_, kTickFields, tick_);
  }
  return true;
}

// Each row as its own one-row layout: the library's writer does the store.
void RecordEncoder::Encode(const std::vector<Cell>& cells, const FeedState& state, uint8_t* record, unsigned parts) {
  for (const Cell& c : cells)
    if (c.part & parts) zustock::detail::WriteField(record, std::span(c.row, 1), c.row->field, c.value(state));
}

void RecordEncoder::EncodeHeader(const FeedState& state, uint8_t* header, unsigned parts) const {
  Encode(header_, state, header, parts);
}

void RecordEncoder::EncodeTick(const FeedState& state, uint8_t* record) const { Encode(tick_, state, record, kPartAll); }

}  // namespace vq::detail
