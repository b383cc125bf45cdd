// Notification records: the members at the offsets the engine posts them
// at (hand-made bytes over a background, put at literal offsets), texts
// that end at their room, and records written by the same tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"

namespace {

using zustock::detail::kLongestNotifyRecord;
using zustock::detail::kNotifyIdRoom;
using zustock::detail::NotifyIdIs;
using zustock::detail::NotifyMember;
using zustock::detail::NotifyTickIds;
using zustock::detail::NotifyView;
using zustock::detail::NotifyWriter;
using M = NotifyMember;

// Checks the reading and writing of notification records against offsets written out as numbers.
// The reading tests put values into a buffer filled with this byte and read them back through
// NotifyView, NotifyIdIs or NotifyTickIds. The writing tests go the other way: NotifyWriter builds
// a record, whose size is checked or which a view then reads. The fill is not zero, so a text
// without its own NUL runs on to the end of its room, and a misplaced read does not pass as an
// empty member.
constexpr uint8_t kBackground = 0xA5;

// A record of the longest size over a background byte, so that a member
// read at a wrong offset picks up background bytes.
struct Bytes {
  // Parentheses matter here: braces would make a vector of two elements instead of a filled
  // record.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kLongestNotifyRecord, kBackground);
  void I16(int offset, int16_t v) { std::memcpy(bytes.data() + offset, &v, sizeof v); }
  void I32(int offset, int32_t v) { std::memcpy(bytes.data() + offset, &v, sizeof v); }
  // Copies the NUL too; without it the text would run on into the background bytes.
  void Text(int offset, const char* text) { std::memcpy(bytes.data() + offset, text, std::strlen(text) + 1); }
};

TEST(NotifyRecords, IntegersAtTheEnginesOffsets) {
  struct {
    unsigned code;
    int offset;
    int width;
    NotifyMember member;
    // Picks one element of a repeated member: tick id 3 lies at 24 + 3 * 2 = 30.
    int index;
  } cases[] = {
      {NOTIFY_EXCHANGE, 0, 2, M::ExchId, 0},
      {NOTIFY_TRADE_INFO, 0, 2, M::ExchId, 0},
      {NOTIFY_EXTEND_DATA, 0, 2, M::ExchId, 0},
      {NOTIFY_SYMBOL_LIST, 0, 4, M::ListCount, 0},
      {NOTIFY_SYMBOL_LIST, 196, 2, M::ExchId, 0},
      {NOTIFY_QUOTE, 72, 4, M::NoticeKind, 0},
      {NOTIFY_QUOTE_TICKS, 20, 4, M::TickIdCount, 0},
      {NOTIFY_QUOTE_TICKS, 24, 2, M::TickIds, 0},
      {NOTIFY_QUOTE_TICKS, 30, 2, M::TickIds, 3},
      {NOTIFY_TICK, 20, 2, M::TickId, 0},
      {NOTIFY_TICK, 24, 4, M::TickStart, 0},
      {NOTIFY_TICK, 28, 4, M::TickCount, 0},
      {NOTIFY_DB_DATA, 20, 2, M::DBType, 0},
      {NOTIFY_TA_DATA, 20, 2, M::TADataType, 0},
      {NOTIFY_TA_DATA, 22, 2, M::FreqType, 0},
      {NOTIFY_HIST_DATA, 20, 2, M::FreqType, 0},
      {NOTIFY_FIX_PAGE, 20, 2, M::Page, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " offset " << c.offset);
    Bytes r;
    // Negative values show that the sign survives the widening to long. The four-byte value does
    // not fit in 16 bits, so a read of the wrong width gives another number.
    const long want = c.width == 2 ? -1234 : -123456789;
    if (c.width == 2) r.I16(c.offset, int16_t(want));
    else r.I32(c.offset, int32_t(want));
    NotifyView view(c.code, r.bytes.data());
    ASSERT_TRUE(view.Valid());
    EXPECT_EQ(view.Int(c.member, c.index), want);
  }
}

TEST(NotifyRecords, TextsEndAtTheirNulOrTheirRoom) {
  struct {
    unsigned code;
    int offset;
    const char* put;  // null: the room is left full of background bytes
    NotifyMember member;
    int index;
    // For a room left full this is the whole room: 20 bytes for a symbol id, 19 for a list id, and
    // the rest of the longest record for a text that runs to the end.
    size_t want;  // length read
  } cases[] = {
      {NOTIFY_QUOTE, 0, "2330.TW", M::SymbolId, 0, 7},
      {NOTIFY_QUOTE, 0, nullptr, M::SymbolId, 0, 20},
      {NOTIFY_TICK, 0, nullptr, M::SymbolId, 0, 20},
      {NOTIFY_QUOTE, 76, "1", M::NoticeSwitch, 0, 1},
      {NOTIFY_QUOTE, 76, nullptr, M::NoticeSwitch, 0, 20},
      {NOTIFY_SYMBOL_LIST, 4 + 19 * 2, "TXF.TF", M::ListIds, 2, 6},
      {NOTIFY_SYMBOL_LIST, 4 + 19 * 9, nullptr, M::ListIds, 9, 19},
      {NOTIFY_TA_DATA, 32, "12,26,9", M::TAParam, 0, 7},
      {NOTIFY_TA_DATA, 32, nullptr, M::TAParam, 0, size_t(kLongestNotifyRecord - 32)},
      {NOTIFY_FIX_PAGE, 22, "3;2,10", M::PageRows, 0, 6},
      {NOTIFY_FIX_PAGE, 22, nullptr, M::PageRows, 0, size_t(kLongestNotifyRecord - 22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " offset " << c.offset);
    Bytes r;
    if (c.put) r.Text(c.offset, c.put);
    const std::string_view text = NotifyView(c.code, r.bytes.data()).Text(c.member, c.index);
    EXPECT_EQ(text.size(), c.want);
    // The text must point into the record itself, not at a copy, so it is usable only while the
    // record lives. The cast makes the check compare addresses rather than characters.
    EXPECT_EQ(static_cast<const void*>(text.data()), r.bytes.data() + c.offset);
  }
}

TEST(NotifyRecords, MembersACodeLacksReadEmpty) {
  Bytes r;
  // The pointer is good here; the view is invalid because the code has no layout.
  EXPECT_FALSE(NotifyView(NOTIFY_NO_KEY, r.bytes.data()).Valid());
  EXPECT_EQ(NotifyView(NOTIFY_NO_KEY, r.bytes.data()).Int(M::ExchId), 0);
  EXPECT_FALSE(NotifyView(NOTIFY_QUOTE, nullptr).Valid());
  EXPECT_EQ(NotifyView(NOTIFY_QUOTE, nullptr).Text(M::SymbolId), "");
  EXPECT_FALSE(NotifyView(NOTIFY_EXCHANGE, r.bytes.data()).Has(M::SymbolId));
  // The buffer holds no zero byte, so a 0 here comes from the missing member and not from the
  // record.
  EXPECT_EQ(NotifyView(NOTIFY_TICK, r.bytes.data()).Int(M::Page), 0);
  EXPECT_EQ(NotifyView(NOTIFY_SYMBOL_LIST, r.bytes.data()).Text(M::ListIds, 10), "");  // ten ids at most
  EXPECT_EQ(NotifyView(NOTIFY_SYMBOL_LIST, r.bytes.data()).Text(M::ListIds, -1), "");
  // The tick ids stop at the longest record, whatever the count says.
  EXPECT_EQ(NotifyView(NOTIFY_QUOTE_TICKS, r.bytes.data()).Count(M::TickIds), (kLongestNotifyRecord - 24) / 2);
  // This index is one past the last id that fits, so it must read as 0 without touching bytes
  // beyond the buffer.
  EXPECT_EQ(NotifyView(NOTIFY_QUOTE_TICKS, r.bytes.data()).Int(M::TickIds, (kLongestNotifyRecord - 24) / 2), 0);
}

TEST(NotifyRecords, WriterMakesTheEnginesRecords) {
  struct {
    const char* name;
    std::vector<uint8_t> record;
    // For the open-ended records the size is the last member's offset plus what was stored. Tick
    // id 1 ends at 24 + 2 * 2 = 28, a null text still takes its NUL at 32 + 1 = 33, and "3;2"
    // gives 22 + 3 + 1 = 26.
    size_t size;
  } cases[] = {
      {"exchange", [] { NotifyWriter w(NOTIFY_EXCHANGE); w.Int(M::ExchId, 2); return w.Take(); }(), 2},
      {"list", NotifyWriter(NOTIFY_SYMBOL_LIST).Take(), 198},
      {"symbol", NotifyWriter(NOTIFY_QUOTE).Take(), 96},
      {"tick", NotifyWriter(NOTIFY_TICK).Take(), 32},
      {"db", NotifyWriter(NOTIFY_DB_DATA).Take(), 22},
      {"hist", NotifyWriter(NOTIFY_HIST_DATA).Take(), 22},
      // Records that run to their end take what their last member needs.
      {"ticks", [] { NotifyWriter w(NOTIFY_QUOTE_TICKS); w.Int(M::TickIds, 9, 1); return w.Take(); }(), 28},
      {"ta", [] { NotifyWriter w(NOTIFY_TA_DATA); w.Text(M::TAParam, nullptr); return w.Take(); }(), 33},
      {"page", [] { NotifyWriter w(NOTIFY_FIX_PAGE); w.Text(M::PageRows, "3;2"); return w.Take(); }(), 26},
      {"unknown", NotifyWriter(NOTIFY_NO_KEY).Take(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.record.size(), c.size);
  }
}

TEST(NotifyRecords, WriterStoresWhatTheViewReads) {
  NotifyWriter w(NOTIFY_SYMBOL_LIST);
  EXPECT_TRUE(w.Int(M::ListCount, 2));
  EXPECT_TRUE(w.Text(M::ListIds, "2330.TW", 0));
  EXPECT_TRUE(w.Text(M::ListIds, "1234567890123456789", 1));  // fills its 19 bytes, no NUL
  // Valid list indexes are 0 to 9, so 10 is refused.
  EXPECT_FALSE(w.Text(M::ListIds, "x", 10));
  EXPECT_TRUE(w.Int(M::ExchId, -2));
  EXPECT_FALSE(w.Int(M::TickId, 5));  // not a member of the list
  NotifyView view(NOTIFY_SYMBOL_LIST, w.Record().data());
  EXPECT_EQ(view.Int(M::ListCount), 2);
  EXPECT_EQ(view.Text(M::ListIds, 0), "2330.TW");
  EXPECT_EQ(view.Text(M::ListIds, 1), "1234567890123456789");
  // Id 2 was never written, so this also shows that the writer's untouched bytes read as empty.
  EXPECT_EQ(view.Text(M::ListIds, 2), "");
  EXPECT_EQ(view.Int(M::ExchId), -2);

  // A text is cut to its room less the NUL, and says so.
  NotifyWriter id(NOTIFY_TICK);
  // Of the 26 letters 19 are kept, A to S, and the 20th byte holds the NUL. List ids differ: they
  // may fill their room with no NUL at all.
  EXPECT_FALSE(id.Text(M::SymbolId, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_EQ(NotifyView(NOTIFY_TICK, id.Record().data()).Text(M::SymbolId), "ABCDEFGHIJKLMNOPQRS");
  const std::string rows(kLongestNotifyRecord, '1');
  NotifyWriter page(NOTIFY_FIX_PAGE);
  EXPECT_FALSE(page.Text(M::PageRows, rows.c_str()));
  // The text is longer than the space after offset 22, so the record stops at the longest size and
  // its last byte is kept for the NUL.
  EXPECT_EQ(page.Record().size(), size_t(kLongestNotifyRecord));
  EXPECT_EQ(page.Record().back(), 0);
}

// The exact-bytes id test: the key's id may carry any bytes after its
// NUL, the record's room is full of background bytes after its NUL.
TEST(NotifyRecords, IdIsTheSameBytesUpToTheNulOrTheWholeRoom) {
  const std::string twenty(kNotifyIdRoom, 'A');
  struct {
    const char* name;
    unsigned code;
    std::string record;  // put at offset 0 with its NUL when shorter than the room
    std::string id;      // the key's 20 bytes, zero-filled
    bool want;
  } cases[] = {
      {"same", NOTIFY_QUOTE_TICKS, "2330.TW", "2330.TW", true},
      {"bytes after the id's NUL", NOTIFY_QUOTE, "2330.TW", std::string("2330.TW\0XYZ", 11), true},
      {"id longer", NOTIFY_QUOTE_TICKS, "2330.TW", "2330.TWX", false},
      {"record longer", NOTIFY_TICK, "2330.TWX", "2330.TW", false},
      {"other case", NOTIFY_QUOTE_TICKS, "2330.tw", "2330.TW", false},
      {"both fill the room", NOTIFY_FIX_PAGE, twenty, twenty, true},
      {"the record's last byte differs", NOTIFY_TICK, twenty.substr(0, 19) + "B", twenty, false},
      {"the id ends before the room", NOTIFY_TICK, twenty, twenty.substr(0, 19), false},
      {"the first byte differs", NOTIFY_TICK, "B", "A", false},
      {"both empty", NOTIFY_EVERY_KEY_13, "", "", true},
      {"a code without an id", NOTIFY_EXCHANGE, "2330.TW", "2330.TW", false},
      {"a code without a layout", NOTIFY_NO_KEY, "2330.TW", "2330.TW", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes r;
    std::memcpy(r.bytes.data(), c.record.data(), c.record.size());
    // An id of the full 20 bytes gets no NUL, since there is no room for it. A shorter one does,
    // and background bytes follow it.
    if (c.record.size() < size_t(kNotifyIdRoom)) r.bytes[c.record.size()] = 0;
    char id[kNotifyIdRoom] = {};
    // Copies by size, not up to the NUL, so that the 11-byte case brings its XYZ along after the
    // terminator.
    std::memcpy(id, c.id.data(), c.id.size());
    EXPECT_EQ(NotifyIdIs(c.code, r.bytes.data(), id), c.want);
  }
  const char id[kNotifyIdRoom] = "2330.TW";
  EXPECT_FALSE(NotifyIdIs(NOTIFY_QUOTE, nullptr, id));
}

TEST(NotifyRecords, TickIdListFollowsTheCountWithinTheRecord) {
  // Number of two-byte ids that fit between offset 24 and the end of the longest record.
  constexpr int kRoom = (kLongestNotifyRecord - 24) / 2;
  struct {
    int32_t count;
    int want;
  } cases[] = {{2, 2}, {0, 0}, {-1, 0}, {INT32_MIN, 0}, {kRoom, kRoom}, {kRoom + 1, kRoom}, {INT32_MAX, kRoom}};
  // Negative counts give an empty list, and counts above the room are cut to it, so kRoom + 1
  // gives kRoom.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Bytes r;
    r.I32(20, c.count);
    r.I16(24, 7);
    r.I16(26, -3);
    // Fills the last slot that fits, to show that a full list reaches the record's end.
    r.I16(24 + 2 * (kRoom - 1), 11);
    const NotifyTickIds ids(r.bytes.data());
    const NotifyView view(NOTIFY_QUOTE_TICKS, r.bytes.data());
    // The size follows the stored count, unlike the view's Count, which gives the full room even
    // over background bytes that form a negative count.
    ASSERT_EQ(ids.size(), c.want);
    // Both ways of reading must agree on the ids, including those that are still background bytes.
    for (int k = 0; k < ids.size(); ++k) ASSERT_EQ(ids[k], view.Int(M::TickIds, k)) << k;
    // Shorter lists have no second id to look at.
    if (c.want >= 2) {
      EXPECT_EQ(ids[1], -3);
    }
    if (c.want == kRoom) {
      EXPECT_EQ(ids[kRoom - 1], 11);
    }
  }
}

}  // namespace
