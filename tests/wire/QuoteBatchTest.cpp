// Batched quote entries: the head at its literal offsets (id at 0, the
// attributes at 19, the record at 127) and the id as the engine reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire/QuoteBatch.h"

namespace {

using namespace zustock::detail;

TEST(QuoteBatchTest, HeadAtItsOffsets) {
  std::vector<uint8_t> entry(BatchEntrySize(8), 0);
  QuoteAttr qa{};
  qa.m_nCount = 3;
  qa.m_anTickID[0] = 55;
  WriteBatchHead(entry.data(), "2330.TW", qa);
  EXPECT_EQ(std::memcmp(entry.data(), "2330.TW\0", 8), 0);
  int32_t count;
  std::memcpy(&count, entry.data() + 19, sizeof count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(BatchAttr(entry.data()).m_anTickID[0], 55);
  EXPECT_EQ(BatchRecord(entry.data()), entry.data() + 127);
  EXPECT_EQ(entry.size(), 135u);
}

TEST(QuoteBatchTest, IdEndsAtItsNulOrItsRoomWithoutTrailingSpaces) {
  struct Case {
    std::string bytes, id;
  } const cases[] = {
      {"2330.TW", "2330.TW"},
      {"2330.TW   ", "2330.TW"},
      {"   ", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},  // 19 bytes, no NUL: the attributes follow
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> entry(BatchEntrySize(0), 0);
    std::memcpy(entry.data(), c.bytes.data(), std::min(c.bytes.size(), entry.size()));
    EXPECT_EQ(BatchId(entry.data()), c.id) << c.bytes;
  }
  std::vector<uint8_t> entry(BatchEntrySize(0), 0xFF);
  WriteBatchHead(entry.data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", QuoteAttr{});
  EXPECT_EQ(entry[19], 0);  // the id was cut to its room, the attributes written after it
}

}  // namespace
