#pragma once
// The records that lParam of a notification points to, one layout table
// per code (the codes are in "zustock/Codes.h"). The key's dispatcher, the
// attribute object's relevance test and the info service read them through
// NotifyView; the reference engine writes them through NotifyWriter, so
// both sides share one table. Reads never leave the record: a text ends at
// its NUL or at its room, whichever comes first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zustock::detail {

// What a member of a notification record holds.
enum class NotifyMember : uint8_t {
  SymbolId,      // the symbol id text of every record but codes 1, 2, 31, 33
  ExchId,        // exchange id
  ListCount,     // number of ids of a symbol list (1..10 when valid)
  ListIds,       // the ids of a symbol list, 19 characters each
  TickIdCount,   // number of tick ids that follow
  TickIds,       // tick ids of the series that changed with the quote
  TickId,        // the one tick series that changed
  TickStart,     // first record of the range to fetch
  TickCount,     // records of the range to fetch
  DBType,        // database block type
  TADataType,    // TA series type
  FreqType,      // the engine's frequency
  TAParam,       // TA parameter text
  Page,          // fixed page number
  PageRows,      // the page's change text ("3;2,10": rows 3 and 4, then row 10)
  NoticeKind,    // 18: the record switches the info service's notices
  NoticeSwitch,  // decimal text: non-zero switches the notices on
};

// How a member is stored. Integers are little-endian. Text is
// NUL-terminated within its room; Chars fills its room and is NUL-padded
// only when shorter.
enum class NotifyKind : uint8_t { I16, I32, Text, Chars };

// One member: offset, kind, member, room (bytes of a text, 0 = to the end
// of the record) and count (repeats of a member, 0 = as many as fit).
struct NotifyRow {
  uint16_t offset = 0;
  NotifyKind kind = NotifyKind::I16;
  NotifyMember member = NotifyMember::SymbolId;
  uint16_t room = 0;
  uint16_t count = 1;
};

// A record that ends in a text or a list running to its end is at most
// this long; the engine writes no longer one and the readers stop there.
inline constexpr int kLongestNotifyRecord = 4096;

// The layout of one or more codes: size is the record's bytes (for a
// record that runs to its end, the longest it may be).
struct NotifyLayout {
  std::span<const unsigned> codes;
  int size = 0;
  std::span<const NotifyRow> rows;
};

// The layout of a code; null for a code whose record the library never reads.
const NotifyLayout* FindNotifyLayout(unsigned code);

// Bytes of one repeat of a member (its room for a text).
constexpr int NotifyRowWidth(const NotifyRow& row, int recordSize) {
  switch (row.kind) {
    case NotifyKind::I16: return 2;
    case NotifyKind::I32: return 4;
    default: return row.room ? row.room : recordSize - row.offset;
  }
}

// Repeats of a member (those that fit before the record's end for count 0).
constexpr int NotifyRowCount(const NotifyRow& row, int recordSize) {
  return row.count ? row.count : (recordSize - row.offset) / NotifyRowWidth(row, recordSize);
}

// A notification record seen through its code's layout.
class NotifyView {
 public:
  // record may be null; a code without a layout reads as empty.
  NotifyView(unsigned code, const void* record);

  // Non-zero record and a layout for the code.
  bool Valid() const { return record_ != nullptr && layout_ != nullptr; }
  // The code's record has that member (whether or not the view is valid).
  bool Has(NotifyMember member) const;
  // Repeats of the member the record has room for; 0 when it lacks it.
  int Count(NotifyMember member) const;
  // The index-th repeat of an integer member; 0 when the layout lacks it,
  // the index is outside its count, or the view is not valid.
  long Int(NotifyMember member, int index = 0) const;
  // The index-th repeat of a text member, without its NUL; empty when
  // absent, as Int.
  std::string_view Text(NotifyMember member, int index = 0) const;

 private:
  const uint8_t* At(NotifyMember member, int index, const NotifyRow** row) const;

  const uint8_t* record_ = nullptr;
  const NotifyLayout* layout_ = nullptr;
};

// The room of the symbol id that opens every record but codes 1, 2, 31, 33.
inline constexpr int kNotifyIdRoom = 20;

// Whether the record of a code names exactly the id text `id` (a text
// that ends at its NUL or at its room, as the record's id does): the same
// bytes up to and with the NUL, or all of the room alike. No comparison
// that ignores case is made: false may still be an id of other case.
// False for a null record or a code whose record has no id.
bool NotifyIdIs(unsigned code, const void* record, const char (&id)[kNotifyIdRoom]);

// The tick ids of a code-5 record (NOTIFY_QUOTE_TICKS) read in one pass:
// as many as the engine's count says, cut to those the longest record
// holds; none for a count below one. The record must outlive the list.
class NotifyTickIds {
 public:
  // record: a non-null code-5 record.
  explicit NotifyTickIds(const void* record);

  int size() const { return count_; }
  // The k-th id, 0 <= k < size().
  int operator[](int k) const {
    int16_t v;
    std::memcpy(&v, ids_ + 2 * std::size_t(k), sizeof v);
    return v;
  }

 private:
  const uint8_t* ids_;
  int count_;
};

// Builds a record of a code as the engine posts it: zero-filled, as long as
// the layout's fixed part (up to a member that runs to the end); a text or
// list running to the end makes the record as long as it needs.
class NotifyWriter {
 public:
  explicit NotifyWriter(unsigned code);

  // Stores value in the kind's width (cut, two's complement). False, and
  // the record unchanged, when the layout lacks the member or the index.
  bool Int(NotifyMember member, long value, int index = 0);
  // Stores text: a Text cut to its room less the NUL, Chars to its room.
  // False when the layout lacks the member or the index, or the text was cut.
  bool Text(NotifyMember member, const char* text, int index = 0);

  const std::vector<uint8_t>& Record() const { return record_; }
  std::vector<uint8_t> Take() { return std::move(record_); }

 private:
  uint8_t* Reserve(const NotifyRow& row, int index, int bytes);

  const NotifyLayout* layout_ = nullptr;
  std::vector<uint8_t> record_;
};

}  // namespace zustock::detail
