// Notification record layouts, one row per member, offsets in bytes from
// the record's start, in the engine's order.
#include "wire/NotifyRecords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zustock/Codes.h"

namespace zustock::detail {
namespace {

using enum NotifyMember;
constexpr NotifyKind i16 = NotifyKind::I16;
constexpr NotifyKind i32 = NotifyKind::I32;
constexpr NotifyKind text = NotifyKind::Text;
constexpr NotifyKind chars = NotifyKind::Chars;
// The same zero serves two columns of a row: as the room of a text (TAParam, PageRows) and as the
// count of a list (TickIds).
constexpr uint16_t kToTheEnd = 0;
constexpr uint16_t kIdRoom = 20;  // the id opening every record but 1, 2, 31, 33

// Codes 1, 31, 33: the exchange.
constexpr unsigned kExchangeCodes[] = {NOTIFY_EXCHANGE, NOTIFY_TRADE_INFO, NOTIFY_EXTEND_DATA};
constexpr NotifyRow kExchangeRows[] = {{0, i16, ExchId}};
// Code 2: up to ten ids of one exchange.
constexpr unsigned kSymbolListCodes[] = {NOTIFY_SYMBOL_LIST};
constexpr NotifyRow kSymbolListRows[] = {{0, i32, ListCount}, {4, chars, ListIds, 19, 10}, {196, i16, ExchId}};
// The engine's symbol record; the info service reads code 3's notice
// switch in it.
constexpr unsigned kSymbolCodes[] = {NOTIFY_QUOTE, NOTIFY_QUOTE_ONLY, NOTIFY_SYMBOL_21, NOTIFY_SYMBOL_22,
                                     NOTIFY_SYMBOL_42, NOTIFY_SYMBOL_46};
constexpr NotifyRow kSymbolRows[] = {{0, text, SymbolId, kIdRoom}, {72, i32, NoticeKind}, {76, text, NoticeSwitch, 20}};
// Code 5: the quote and the listed tick series.
constexpr unsigned kQuoteTicksCodes[] = {NOTIFY_QUOTE_TICKS};
constexpr NotifyRow kQuoteTicksRows[] = {
    {0, text, SymbolId, kIdRoom}, {20, i32, TickIdCount}, {24, i16, TickIds, 0, kToTheEnd}};
// Code 6: a range of one tick series.
constexpr unsigned kTickCodes[] = {NOTIFY_TICK};
constexpr NotifyRow kTickRows[] = {{0, text, SymbolId, kIdRoom}, {20, i16, TickId}, {24, i32, TickStart}, {28, i32, TickCount}};
// Code 8: a database block.
constexpr unsigned kDBDataCodes[] = {NOTIFY_DB_DATA};
constexpr NotifyRow kDBDataRows[] = {{0, text, SymbolId, kIdRoom}, {20, i16, DBType}};
// Code 9: a TA series.
constexpr unsigned kTADataCodes[] = {NOTIFY_TA_DATA};
constexpr NotifyRow kTADataRows[] = {
    {0, text, SymbolId, kIdRoom}, {20, i16, TADataType}, {22, i16, FreqType}, {32, text, TAParam, kToTheEnd}};
// Code 10: a history frequency.
constexpr unsigned kHistDataCodes[] = {NOTIFY_HIST_DATA};
constexpr NotifyRow kHistDataRows[] = {{0, text, SymbolId, kIdRoom}, {20, i16, FreqType}};
// Codes 13 and 14: every key that is not passive answers; the record names
// a symbol like the others.
constexpr unsigned kEveryKeyCodes[] = {NOTIFY_EVERY_KEY_13, NOTIFY_EVERY_KEY_14};
constexpr NotifyRow kEveryKeyRows[] = {{0, text, SymbolId, kIdRoom}};
// Code 24: rows of a fixed page.
constexpr unsigned kFixPageCodes[] = {NOTIFY_FIX_PAGE};
constexpr NotifyRow kFixPageRows[] = {{0, text, SymbolId, kIdRoom}, {20, i16, Page}, {22, text, PageRows, kToTheEnd}};

constexpr NotifyLayout kLayouts[] = {
    {kExchangeCodes, 2, kExchangeRows},
    {kSymbolListCodes, 198, kSymbolListRows},
    {kSymbolCodes, 96, kSymbolRows},
    {kQuoteTicksCodes, kLongestNotifyRecord, kQuoteTicksRows},
    {kTickCodes, 32, kTickRows},
    {kDBDataCodes, 22, kDBDataRows},
    {kTADataCodes, kLongestNotifyRecord, kTADataRows},
    {kHistDataCodes, 22, kHistDataRows},
    {kFixPageCodes, kLongestNotifyRecord, kFixPageRows},
    {kEveryKeyCodes, 20, kEveryKeyRows},
};

// Constant evaluation stops at a throw: a faulty table does not compile.
constexpr void NotifyCheck(bool ok, const char* what) {
  if (!ok) throw what;
}

constexpr bool IsTextKind(NotifyKind kind) { return kind == NotifyKind::Text || kind == NotifyKind::Chars; }

// A text without a room or a list without a count runs to the record's end.
constexpr bool RunsToTheEnd(const NotifyRow& row) {
  return (IsTextKind(row.kind) && row.room == 0) || row.count == 0;
}

// Proves at compile time what the reader and writer rely on without testing: rows in ascending
// order, no overlap, nothing past the record's size, and one row per member and one layout per
// code.
constexpr bool CheckLayouts() {
  for (const NotifyLayout& layout : kLayouts) {
    NotifyCheck(layout.size > 0 && layout.size <= kLongestNotifyRecord, "record size out of range");
    int end = 0;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
      const NotifyRow& row = layout.rows[i];
      const bool last = i + 1 == layout.rows.size();
      // Gaps between members are allowed, overlaps are not: end is the first byte after the
      // previous row.
      NotifyCheck(row.offset >= end, "members overlap or are out of order");
      NotifyCheck(IsTextKind(row.kind) || row.room == 0, "room given to an integer");
      NotifyCheck(!RunsToTheEnd(row) || last, "a member runs to the end before the last member");
      // The test works both ways. An open-ended last member needs the longest size, because its
      // width or count is worked out from that size; a record of fixed length must therefore be
      // shorter than 4096 bytes.
      NotifyCheck(!last || RunsToTheEnd(row) == (layout.size == kLongestNotifyRecord),
                  "a record is of the longest size exactly when its last member runs to its end");
      end = row.offset + NotifyRowWidth(row, layout.size) * NotifyRowCount(row, layout.size);
      NotifyCheck(end <= layout.size, "member beyond the record");
      // FindRow stops at the first match, so a second row for the same member could never be
      // reached.
      for (const NotifyRow& other : layout.rows)
        NotifyCheck(&other == &row || other.member != row.member, "member twice in one record");
    }
    // IndexCodes keeps one layout per code; with a code in two layouts the later one would
    // silently replace the earlier.
    for (unsigned code : layout.codes)
      for (const NotifyLayout& other : kLayouts)
        for (unsigned c : other.codes) NotifyCheck(&other == &layout || c != code, "code in two layouts");
  }
  return true;
}
static_assert(CheckLayouts());

// Layout index + 1 per code, 0 for a code without a layout.
constexpr unsigned kCodeLimit = 64;
constexpr std::array<uint8_t, kCodeLimit> IndexCodes() {
  std::array<uint8_t, kCodeLimit> index{};
  for (std::size_t i = 0; i < std::size(kLayouts); ++i)
    for (unsigned code : kLayouts[i].codes) {
      NotifyCheck(code < kCodeLimit, "code beyond the index");
      index[code] = uint8_t(i + 1);
    }
  return index;
}
constexpr std::array<uint8_t, kCodeLimit> kLayoutOfCode = IndexCodes();
constexpr std::size_t LayoutIndexOf(unsigned code) { return kLayoutOfCode[code] - 1; }

// Row index + 1 of each member per layout, 0 where a layout lacks it: a
// member's row is one table load.
constexpr std::size_t kMemberLimit = std::size_t(NotifyMember::NoticeSwitch) + 1;
using RowIndex = std::array<std::array<uint8_t, kMemberLimit>, std::size(kLayouts)>;
constexpr RowIndex IndexRows() {
  RowIndex index{};
  for (std::size_t i = 0; i < std::size(kLayouts); ++i)
    for (std::size_t r = 0; r < kLayouts[i].rows.size(); ++r) {
      const std::size_t member = std::size_t(kLayouts[i].rows[r].member);
      NotifyCheck(member < kMemberLimit, "member beyond the index");
      index[i][member] = uint8_t(r + 1);
    }
  return index;
}
constexpr RowIndex kRowOfMember = IndexRows();

const NotifyRow* FindRow(const NotifyLayout* layout, NotifyMember member) {
  if (layout == nullptr) return nullptr;
  const uint8_t r = kRowOfMember[std::size_t(layout - kLayouts)][std::size_t(member)];
  return r ? &layout->rows[r - 1] : nullptr;
}

// A code's row of a member, at compile time.
constexpr NotifyRow RowOf(unsigned code, NotifyMember member) {
  for (const NotifyLayout& layout : kLayouts)
    for (unsigned c : layout.codes)
      if (c == code)
        for (const NotifyRow& row : layout.rows)
          if (row.member == member) return row;
  NotifyCheck(false, "code or member without a row");
  return {};
}

// Every record with an id opens with it, in a room of kNotifyIdRoom.
constexpr bool IdsOpenTheirRecords() {
  for (const NotifyLayout& layout : kLayouts)
    for (const NotifyRow& row : layout.rows)
      if (row.member == SymbolId)
        NotifyCheck(row.offset == 0 && row.kind == text && row.room == kNotifyIdRoom && layout.size >= kNotifyIdRoom,
                    "an id that does not open its record in its room");
  return true;
}
static_assert(IdsOpenTheirRecords());

// Bit c set when code c's record has an id.
constexpr uint64_t CodesWithIds() {
  uint64_t codes = 0;
  for (const NotifyLayout& layout : kLayouts)
    for (const NotifyRow& row : layout.rows)
      if (row.member == SymbolId)
        for (unsigned c : layout.codes) codes |= uint64_t(1) << c;
  return codes;
}
static_assert(kCodeLimit == 64);
constexpr uint64_t kCodesWithIds = CodesWithIds();
static_assert(kIdRoom == kNotifyIdRoom);

constexpr NotifyRow kTickIdCountRow = RowOf(NOTIFY_QUOTE_TICKS, TickIdCount);
constexpr NotifyRow kTickIdsRow = RowOf(NOTIFY_QUOTE_TICKS, TickIds);
static_assert(kTickIdCountRow.kind == i32 && kTickIdsRow.kind == i16);
constexpr int kTickIdsRoom = NotifyRowCount(kTickIdsRow, kLayouts[LayoutIndexOf(NOTIFY_QUOTE_TICKS)].size);

// Bit i set where bytes i of a and b (0 <= i < kNotifyIdRoom) differ, and
// in `nul` where a's byte i is zero.
void IdMasks(const char* a, const char* b, uint32_t& differ, uint32_t& nul) {
#if defined(__SSE2__)
  // Two overlapping loads of 16 cover the 20 bytes.
  const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i zero = _mm_setzero_si128();
  const __m128i a0 = load(a), b0 = load(b), a4 = load(a + 4), b4 = load(b + 4);
  const uint32_t same = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0))) |
                        uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a4, b4))) << 4;
  differ = ~same & ((1u << kNotifyIdRoom) - 1);
  nul = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, zero))) |
        uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a4, zero))) << 4;
#else
  differ = nul = 0;
  for (int i = 0; i < kNotifyIdRoom; ++i) {
    differ |= uint32_t(a[i] != b[i]) << i;
    nul |= uint32_t(a[i] == 0) << i;
  }
#endif
}

bool IsInteger(const NotifyRow& row) { return !IsTextKind(row.kind); }

}  // namespace

// The range test comes first because a code of 64 or more would index past the table. The result
// points into a constant table and stays valid for the whole run.
const NotifyLayout* FindNotifyLayout(unsigned code) {
  const unsigned i = code < kCodeLimit ? kLayoutOfCode[code] : 0;
  return i ? &kLayouts[i - 1] : nullptr;
}

// Keeps only the pointer: the record must outlive the view and every text taken from it.
NotifyView::NotifyView(unsigned code, const void* record)
    : record_(static_cast<const uint8_t*>(record)), layout_(FindNotifyLayout(code)) {}

bool NotifyView::Has(NotifyMember member) const { return FindRow(layout_, member) != nullptr; }

// For a list that runs to the end this is the most that could fit, not the number sent;
// TickIdCount holds how many ids follow.
int NotifyView::Count(NotifyMember member) const {
  const NotifyRow* row = FindRow(layout_, member);
  return row ? NotifyRowCount(*row, layout_->size) : 0;
}

// Int and Text both go through here, so the bounds are checked in one place. *row is set only on
// success, and callers must test the returned pointer before using it. Example: ListIds at index 2
// lies at 4 + 2 * 19 = 42.
const uint8_t* NotifyView::At(NotifyMember member, int index, const NotifyRow** row) const {
  if (!Valid()) return nullptr;
  const NotifyRow* r = FindRow(layout_, member);
  if (r == nullptr || index < 0 || index >= NotifyRowCount(*r, layout_->size)) return nullptr;
  *row = r;
  return record_ + r->offset + std::size_t(index) * std::size_t(NotifyRowWidth(*r, layout_->size));
}

// A stored 0 and an absent member both give 0; Valid and Has tell them apart.
long NotifyView::Int(NotifyMember member, int index) const {
  const NotifyRow* row = nullptr;
  const uint8_t* p = At(member, index, &row);
  if (p == nullptr || !IsInteger(*row)) return 0;
  if (row->kind == NotifyKind::I16) {
    int16_t v;
    // Copied rather than cast, since the record's address need not be aligned for the integer.
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The result points into the record and may have no NUL behind it: an id of 19 characters fills
// its Chars room, and strnlen stops at the room's end.
std::string_view NotifyView::Text(NotifyMember member, int index) const {
  const NotifyRow* row = nullptr;
  const uint8_t* p = At(member, index, &row);
  if (p == nullptr || IsInteger(*row)) return {};
  const auto* chars = reinterpret_cast<const char*>(p);
  return std::string_view(chars, strnlen(chars, std::size_t(NotifyRowWidth(*row, layout_->size))));
}

bool NotifyIdIs(unsigned code, const void* record, const char (&id)[kNotifyIdRoom]) {
  if (record == nullptr || code >= kCodeLimit || (kCodesWithIds >> code & 1) == 0) return false;
  uint32_t differ, nul;
  IdMasks(static_cast<const char*>(record), id, differ, nul);
  // Equal up to the record's NUL (which id then has too), or in the whole room.
  return differ == 0 || (nul != 0 && std::countr_zero(nul) < std::countr_zero(differ));
}

NotifyTickIds::NotifyTickIds(const void* record) : ids_(static_cast<const uint8_t*>(record) + kTickIdsRow.offset) {
  int32_t count;
  std::memcpy(&count, static_cast<const uint8_t*>(record) + kTickIdCountRow.offset, sizeof count);
  count_ = std::clamp<int32_t>(count, 0, kTickIdsRoom);
}

// An unknown code leaves the record empty, and every later store returns false. An open-ended
// record starts with its fixed part only, 32 bytes for a TA series, and grows when its last member
// is stored.
NotifyWriter::NotifyWriter(unsigned code) : layout_(FindNotifyLayout(code)) {
  if (layout_ == nullptr) return;
  const NotifyRow& last = layout_->rows.back();
  record_.assign(std::size_t(RunsToTheEnd(last) ? last.offset : layout_->size), 0);
}

// Growth may move the buffer, so the returned pointer holds only until the next call. Skipped
// repeats read as zero: storing tick id 3 first grows the record to 24 + 3 * 2 + 2 = 32 bytes with
// ids 0 to 2 zero.
uint8_t* NotifyWriter::Reserve(const NotifyRow& row, int index, int bytes) {
  const std::size_t begin = row.offset + std::size_t(index) * std::size_t(NotifyRowWidth(row, layout_->size));
  if (record_.size() < begin + std::size_t(bytes)) record_.resize(begin + std::size_t(bytes), 0);
  return record_.data() + begin;
}

// Every test precedes Reserve, which is what leaves the record unchanged on failure.
bool NotifyWriter::Int(NotifyMember member, long value, int index) {
  const NotifyRow* row = FindRow(layout_, member);
  if (row == nullptr || !IsInteger(*row) || index < 0 || index >= NotifyRowCount(*row, layout_->size)) return false;
  if (row->kind == NotifyKind::I16) {
    // Keeps the low 16 bits: 70000 is stored as 4464, and the result is still true.
    const int16_t v = int16_t(uint16_t(value));
    std::memcpy(Reserve(*row, index, sizeof v), &v, sizeof v);
  } else {
    const int32_t v = int32_t(uint32_t(value));
    std::memcpy(Reserve(*row, index, sizeof v), &v, sizeof v);
  }
  return true;
}

// False has two meanings: nothing was stored, or a shortened text was. A null text is stored as an
// empty one.
bool NotifyWriter::Text(NotifyMember member, const char* text, int index) {
  const NotifyRow* row = FindRow(layout_, member);
  if (row == nullptr || IsInteger(*row) || index < 0 || index >= NotifyRowCount(*row, layout_->size)) return false;
  const std::size_t room = std::size_t(NotifyRowWidth(*row, layout_->size));
  const std::size_t length = text ? std::strlen(text) : 0;
  // A Text of room 20 takes 19 characters and its NUL; a Chars of room 19 takes all 19.
  const std::size_t fits = row->kind == NotifyKind::Chars ? room : room - 1;
  const std::size_t copied = std::min(length, fits);
  // A text that runs to the end takes only its bytes and its NUL.
  const std::size_t bytes = row->room == 0 ? copied + 1 : room;
  uint8_t* p = Reserve(*row, index, int(bytes));
  // Clearing first supplies the NUL and the padding, and wipes the tail of a longer text stored
  // earlier in the same room.
  std::memset(p, 0, bytes);
  // The guard keeps a null text away from memcpy, which must not be given one even for zero bytes.
  if (copied) std::memcpy(p, text, copied);
  return copied == length;
}

}  // namespace zustock::detail
