// The public view of notification records over hand-made records of
// exactly their code's size (so that a read past the end is caught under
// AddressSanitizer), with ids that fill their whole room.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "zustock/Codes.h"
#include "zustock/NotifyRecord.h"

namespace {

using zustock::NotifyRecord;

// A heap block of exactly `size` bytes, filled with `fill`.
std::unique_ptr<uint8_t[]> Block(int size, uint8_t fill) {
  std::unique_ptr<uint8_t[]> p(new uint8_t[size_t(size)]);
  std::memset(p.get(), fill, size_t(size));
  return p;
}

TEST(PublicNotifyRecord, EachCodesRecordOfItsOwnSize) {
  constexpr int kLongest = 4096;
  struct {
    unsigned code;
    int size;
    int exchAt;  // -1: the record opens with a symbol id instead
  } cases[] = {
      {NOTIFY_EXCHANGE, 2, 0},      {NOTIFY_TRADE_INFO, 2, 0},    {NOTIFY_EXTEND_DATA, 2, 0},
      {NOTIFY_SYMBOL_LIST, 198, 196}, {NOTIFY_QUOTE, 96, -1},      {NOTIFY_QUOTE_ONLY, 96, -1},
      {NOTIFY_SYMBOL_21, 96, -1},   {NOTIFY_SYMBOL_22, 96, -1},   {NOTIFY_SYMBOL_42, 96, -1},
      {NOTIFY_SYMBOL_46, 96, -1},   {NOTIFY_QUOTE_TICKS, kLongest, -1}, {NOTIFY_TICK, 32, -1},
      {NOTIFY_DB_DATA, 22, -1},     {NOTIFY_TA_DATA, kLongest, -1}, {NOTIFY_HIST_DATA, 22, -1},
      {NOTIFY_FIX_PAGE, kLongest, -1}, {NOTIFY_EVERY_KEY_13, 20, -1}, {NOTIFY_EVERY_KEY_14, 20, -1},
  };
  const std::string fullId = "ABCDEFGHIJKLMNOPQRST";  // 20 bytes, no NUL in its room
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    EXPECT_EQ(NotifyRecord::Size(c.code), c.size);
    auto bytes = Block(c.size, 'Z');
    if (c.exchAt >= 0) {
      const int16_t exch = 2;
      std::memcpy(bytes.get() + c.exchAt, &exch, sizeof exch);
    } else {
      std::memcpy(bytes.get(), fullId.data(), fullId.size());
    }
    const NotifyRecord r(c.code, bytes.get());
    EXPECT_TRUE(r.Valid());
    EXPECT_EQ(r.SymbolId(), c.exchAt >= 0 ? "" : fullId);
    EXPECT_EQ(r.ExchangeId(), c.exchAt >= 0 ? 2 : 0);
  }
}

TEST(PublicNotifyRecord, RecordsThatNameNoKey) {
  // A two-byte exchange record: no id is read from it.
  auto shortRecord = Block(2, 'A');
  EXPECT_EQ(NotifyRecord(NOTIFY_TRADE_INFO, shortRecord.get()).SymbolId(), "");
  EXPECT_EQ(NotifyRecord(NOTIFY_EXTEND_DATA, shortRecord.get()).ExchangeId(), 0x4141);
  // An id shorter than its room ends at its NUL.
  auto quote = Block(96, 'Z');
  std::memcpy(quote.get(), "2330.TW", 8);
  EXPECT_EQ(NotifyRecord(NOTIFY_QUOTE, quote.get()).SymbolId(), "2330.TW");
  // A null record, and a code the library reads no record of.
  for (const NotifyRecord& r : {NotifyRecord(NOTIFY_QUOTE, nullptr), NotifyRecord(NOTIFY_NO_KEY, quote.get())}) {
    EXPECT_FALSE(r.Valid());
    EXPECT_EQ(r.SymbolId(), "");
    EXPECT_EQ(r.ExchangeId(), 0);
  }
  EXPECT_EQ(NotifyRecord::Size(NOTIFY_NO_KEY), 0);
  EXPECT_EQ(NotifyRecord::Size(100000), 0);
}

}  // namespace
