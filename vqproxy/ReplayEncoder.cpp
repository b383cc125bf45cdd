/*
 * Builds copy plans for a symbol's quote header and trade tick records, then fills the records
 * from FeedState. Init must succeed first: Resolve matches the source tables against the layout
 * rows, giving cells in table order, and Split sorts the cells of a parts mask into runs, words
 * and others. The header gets one plan for each mask, so encoding an event is just an indexed
 * lookup and a few copies. Encode writes runs, then words, then others, so Split may group cells
 * only where that order cannot change the bytes.
 */
#include "ReplayEncoder.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace vq::detail {
namespace {

using zustock::detail::FieldKind;
using zustock::detail::FieldKindWidth;
using zustock::detail::LayoutRow;

// Where a field's value lies in FeedState: a member's offset; wide
// members are 64-bit, the others 32-bit.
struct FieldSource {
  Field field;
  uint16_t offset;
  bool wide;
  // The FeedPart bit that selects this field: Split keeps it only in plans whose mask contains the
  // bit.
  unsigned part;
};

// Expands to two initialisers, offset and wide, so both follow the member's declaration. A member
// that changes between 32 and 64 bits needs no edit in the tables below.
#define ZU_STATE(member) uint16_t(offsetof(FeedState, member)), sizeof(FeedState::member) == 8

// What a quote header carries of the feed's state, for every layout that
// has the field.
constexpr FieldSource kHeaderFields[] = {
    {FIELD_TRADE_TIME, ZU_STATE(quoteTime), kPartTime},
    {FIELD_REF_PRICE, ZU_STATE(refPrice), kPartReference},
    {FIELD_FIRST_SEG_TIME, ZU_STATE(firstSegTime), kPartReference},
    {FIELD_LAST_SEG_TIME, ZU_STATE(lastSegTime), kPartReference},
    {FIELD_OPEN, ZU_STATE(open), kPartTrade},
    {FIELD_HIGH, ZU_STATE(high), kPartTrade},
    {FIELD_LOW, ZU_STATE(low), kPartTrade},
    {FIELD_BID_PRICE1, ZU_STATE(bid[0]), kPartBook},
    {FIELD_BID_PRICE2, ZU_STATE(bid[1]), kPartBook},
    {FIELD_BID_PRICE3, ZU_STATE(bid[2]), kPartBook},
    {FIELD_BID_PRICE4, ZU_STATE(bid[3]), kPartBook},
    {FIELD_BID_PRICE5, ZU_STATE(bid[4]), kPartBook},
    {FIELD_BID_VOLUME1, ZU_STATE(bidVolume[0]), kPartBook},
    {FIELD_BID_VOLUME2, ZU_STATE(bidVolume[1]), kPartBook},
    {FIELD_BID_VOLUME3, ZU_STATE(bidVolume[2]), kPartBook},
    {FIELD_BID_VOLUME4, ZU_STATE(bidVolume[3]), kPartBook},
    {FIELD_BID_VOLUME5, ZU_STATE(bidVolume[4]), kPartBook},
    {FIELD_ASK_PRICE1, ZU_STATE(ask[0]), kPartBook},
    {FIELD_ASK_PRICE2, ZU_STATE(ask[1]), kPartBook},
    {FIELD_ASK_PRICE3, ZU_STATE(ask[2]), kPartBook},
    {FIELD_ASK_PRICE4, ZU_STATE(ask[3]), kPartBook},
    {FIELD_ASK_PRICE5, ZU_STATE(ask[4]), kPartBook},
    {FIELD_ASK_VOLUME1, ZU_STATE(askVolume[0]), kPartBook},
    {FIELD_ASK_VOLUME2, ZU_STATE(askVolume[1]), kPartBook},
    {FIELD_ASK_VOLUME3, ZU_STATE(askVolume[2]), kPartBook},
    {FIELD_ASK_VOLUME4, ZU_STATE(askVolume[3]), kPartBook},
    {FIELD_ASK_VOLUME5, ZU_STATE(askVolume[4]), kPartBook},
    {FIELD_TICK_TIME, ZU_STATE(tickTime), kPartTrade},
    {FIELD_LAST_PRICE, ZU_STATE(last), kPartTrade},
    {FIELD_BEST_BID_PRICE, ZU_STATE(bid[0]), kPartBook},
    {FIELD_BEST_ASK_PRICE, ZU_STATE(ask[0]), kPartBook},
    {FIELD_TICK_VOLUME, ZU_STATE(tickVolume), kPartTrade},
    {FIELD_VOLUME, ZU_STATE(volume), kPartTrade},
    {FIELD_BEST_BID_VOLUME, ZU_STATE(bidVolume[0]), kPartBook},
    {FIELD_BEST_ASK_VOLUME, ZU_STATE(askVolume[0]), kPartBook},
};

// What a trade tick record carries: the trade and the book it met.
constexpr FieldSource kTickFields[] = {
    {FIELD_TICK_TIME, ZU_STATE(tickTime), kPartTrade},
    {FIELD_LAST_PRICE, ZU_STATE(last), kPartTrade},
    {FIELD_TICK_VOLUME, ZU_STATE(tickVolume), kPartTrade},
    {FIELD_VOLUME, ZU_STATE(volume), kPartTrade},
    {FIELD_BEST_BID_PRICE, ZU_STATE(bid[0]), kPartTrade},
    {FIELD_BEST_ASK_PRICE, ZU_STATE(ask[0]), kPartTrade},
};

#undef ZU_STATE

}  // namespace

// Table order becomes write order, which decides the result where two fields share bytes. On
// false, out holds only the cells found before the field that did not fit.
template <std::size_t N>
bool RecordEncoder::Resolve(std::span<const LayoutRow> layout, int size, const auto (&sources)[N],
                            std::vector<Cell>& out) {
  out.clear();
  for (const FieldSource& source : sources) {
    const LayoutRow* row = zustock::detail::FindLayoutRow(layout, source.field);
    // A field that is absent or kept as text gets no cell, so encoding leaves its bytes as they
    // were.
    if (!row || row->kind == FieldKind::Text) continue;
    // A field may end exactly at the record's end: with size 64, a four-byte field at 60 passes
    // and one at 62 fails.
    if (row->offset + FieldKindWidth(row->kind) > size) return false;
    out.push_back({row->offset, row->kind, source.wide, source.offset, source.part});
  }
  return true;
}

RecordEncoder::Cells RecordEncoder::Split(const std::vector<Cell>& cells, unsigned parts) {
  auto isWord = [](const Cell& c) { return c.kind == FieldKind::I32 || c.kind == FieldKind::U32; };
  auto overlap = [](const Cell& a, const Cell& b) {
    return a.at < b.at + FieldKindWidth(b.kind) && b.at < a.at + FieldKindWidth(a.kind);
  };
  // Words are written before others, so a word listed after an overlapping wider or narrower cell
  // would lose its place. One such pair among the selected parts sends every cell to others, which
  // keeps table order.
  Cells out;
  bool apart = true;
  for (const Cell& a : cells)
    for (const Cell& b : cells)
      if ((a.part & parts) && (b.part & parts) && isWord(a) && !isWord(b) && overlap(a, b)) apart = false;
  std::vector<Word> words;
  for (const Cell& c : cells) {
    if (!(c.part & parts)) continue;
    if (apart && isWord(c))
      words.push_back({c.at, c.offset});
    else
      out.others.push_back(c);
  }
  bool disjoint = true;
  // Two words overlap when their starts are less than 4 bytes apart: 8 and 10 do, 8 and 12 only
  // touch.
  for (size_t i = 0; i < words.size(); ++i)
    for (size_t j = i + 1; j < words.size(); ++j)
      if (words[i].at < words[j].at + 4 && words[j].at < words[i].at + 4) disjoint = false;
  if (!disjoint) {
    out.words = std::move(words);
    return out;
  }
  // Chains of words next to each other in the record and in FeedState,
  // from a word that follows no other, cut into runs of two to four.
  auto find = [&](int at, int offset) -> const Word* {
    // Both positions must match, since one copy moves record and state bytes by the same distance.
    // The int parameters let a word at 0 search for -4, which matches nothing.
    for (const Word& w : words)
      if (w.at == at && w.offset == offset) return &w;
    return nullptr;
  };
  // Starting only at chain heads puts each word in exactly one chain; disjoint words have distinct
  // record positions, and each step moves 4 bytes on, so the walk ends.
  for (const Word& w : words) {
    if (find(w.at - 4, w.offset - 4)) continue;
    std::vector<Word> chain{w};
    while (const Word* next = find(chain.back().at + 4, chain.back().offset + 4)) chain.push_back(*next);
    // A chain of seven words becomes a run of four with tail 8 and a run of three with tail 4, the
    // latter copying bytes 0-7 and 4-11. A chain of five leaves a single word, because a run's
    // first copy already takes 8 bytes.
    for (size_t from = 0; from < chain.size(); from += 4) {
      const size_t n = std::min<size_t>(4, chain.size() - from);
      if (n == 1)
        out.words.push_back(chain[from]);
      else
        out.runs.push_back({chain[from].at, chain[from].offset, uint8_t(4 * n - 8)});
    }
  }
  return out;
}

// A symbol without a trade slot still succeeds, with TickSize 0. On false the members may be
// partly set, so the encoder must not be used.
bool RecordEncoder::Init(const BaseAttr& attr) {
  headerSize_ = attr.m_nHeaderSize;
  tickSize_ = 0;
  tick_ = {};
  const auto header = zustock::detail::HeaderLayout(attr.m_nHeaderType);
  std::vector<Cell> cells;
  if (header.empty() || headerSize_ <= 0 || !Resolve(header, headerSize_, kHeaderFields, cells)) return false;
  // Mask 0 gives an empty plan, so a header encoded with no changed parts is left untouched.
  for (unsigned parts = 0; parts <= kPartAll; ++parts) header_[parts] = Split(cells, parts);
  for (int i = 0; i < attr.m_nTickCount && i < 25; ++i) {
    if (attr.m_anTickID[i] != kReplayTradeTickId) continue;
    const auto layout = zustock::detail::TickLayout(attr.m_anTickType[i]);
    if (layout.empty() || attr.m_anTickSize[i] <= 0) return false;
    tickSize_ = attr.m_anTickSize[i];
    if (!Resolve(layout, tickSize_, kTickFields, cells)) return false;
    // Tick records are written whole, so every part is selected. The cells vector can be reused
    // because Resolve clears it and the header plans hold their own copies.
    tick_ = Split(cells, kPartAll);
    return true;
  }
  return true;
}

static_assert(std::endian::native == std::endian::little, "a 64-bit member's low bytes come first");

// Stores as the library's WriteLayoutRow does for a value it is given as
// a double: the integer kinds take the low bytes of the integer.
void RecordEncoder::EncodeOthers(const Cells& cells, const FeedState& state, uint8_t* record) {
  const auto* base = reinterpret_cast<const uint8_t*>(&state);
  for (const Cell& c : cells.others) {
    // Words come here only when Split could not separate them from an overlapping cell.
    if (c.kind == FieldKind::I32 || c.kind == FieldKind::U32) {
      // The low four bytes of the member, 32- or 64-bit alike (little-endian).
      std::memcpy(record + c.at, base + c.offset, 4);
      continue;
    }
    int64_t v;
    // Reading eight bytes from a 32-bit member would mix in its neighbour, so narrow members are
    // read as int32_t and sign-extended.
    if (c.wide) {
      std::memcpy(&v, base + c.offset, sizeof v);
    } else {
      int32_t narrow;
      std::memcpy(&narrow, base + c.offset, sizeof narrow);
      v = narrow;
    }
    uint8_t* p = record + c.at;
    switch (c.kind) {
      // Narrow kinds wrap rather than clamp: 300 is stored as 44 in one byte.
      case FieldKind::I8: *p = uint8_t(v); break;
      case FieldKind::I16: {
        const uint16_t w = uint16_t(v);
        std::memcpy(p, &w, sizeof w);
        break;
      }
      case FieldKind::I32:
      case FieldKind::U32: {
        const uint32_t w = uint32_t(v);
        std::memcpy(p, &w, sizeof w);
        break;
      }
      case FieldKind::F64: {
        // Converts the number, not its bits; 32-bit values are exact, 64-bit ones up to 2^53 in
        // magnitude.
        const double d = double(v);
        std::memcpy(p, &d, sizeof d);
        break;
      }
      default: break;
    }
  }
}

}  // namespace vq::detail
