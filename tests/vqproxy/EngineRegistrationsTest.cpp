// The reference engine's registrations per symbol and its quote lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MarketFixture.h"
#include "wire/QuoteBatch.h"

namespace {

using zustock::detail::BatchEntrySize;
using zustock::detail::BatchRecord;
using zustock::detail::kBatchIdWidth;
using zustock::detail::WriteBatchHead;
using zutest::MakeAttr;

// Calls the VQ functions directly and compares their return values with what the fixture's market
// recorded. One test takes quote lists through adding, updating and removing by handle, then makes
// a call fail. The other gives one symbol a header and a tick, lays out a three-entry buffer by a
// QuoteAttr, and reads it back in one call. The symbol and its data must be in the market before
// that read.
class EngineRegistrationsTest : public zutest::MarketTest {};

TEST_F(EngineRegistrationsTest, QuoteListsAreHeldUntilRemoved) {
  const unsigned long a = VQAddQuote("2330.TW,0050.TW", 1, 1);
  const unsigned long b = VQAddQuote("9958.TW", 0, 1);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  // An empty or null list gets handle 0, so 0 can't stand for a held list.
  EXPECT_EQ(VQAddQuote("", 1, 1), 0u);
  EXPECT_EQ(VQAddQuote(nullptr, 1, 1), 0u);

  EXPECT_EQ(VQUpdateQuote(a, "2330.TW", 0, 1), 1);
  // The sum exceeds both handles, so it names neither list.
  EXPECT_EQ(VQUpdateQuote(a + b + 1, "2330.TW", 0, 1), 0);
  auto lists = market().QuoteLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[a].ids, "2330.TW");
  EXPECT_EQ(lists[a].flag, 0);
  EXPECT_EQ(lists[b].ids, "9958.TW");

  EXPECT_EQ(VQRemoveQuote(a, 1, 1), 1);
  EXPECT_EQ(VQRemoveQuote(a, 1, 1), 0);
  EXPECT_EQ(market().QuoteLists().count(a), 0u);

  market().FailCall("VQAddQuote");
  EXPECT_EQ(VQAddQuote("2330.TW", 1, 1), 0u);
  // Two lists made, two refused and one failed: refused calls count as well.
  EXPECT_EQ(market().CallCount("VQAddQuote"), 5);
}

// One batched read fills every entry by the layout its QuoteAttr gives;
// an entry of blanks (no symbol) and an unknown id keep their zeros.
TEST_F(EngineRegistrationsTest, BatchedQuoteReadFillsEachEntry) {
  BaseAttr attr = MakeAttr("2330.TW", 1, {{1, 1, 32, true}});
  attr.m_nHeaderSize = 8;
  market().AddSymbol(attr);
  const uint8_t header[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  market().SetQuote("2330.TW", header, 8);
  std::vector<uint8_t> tick(32, 0xAB);
  market().AppendTicks("2330.TW", 1, tick.data(), 1);

  QuoteAttr qa{};
  qa.m_nCount = 1;
  qa.m_nHeaderSize = 8;
  qa.m_anTickID[0] = 1;
  qa.m_anTickSize[0] = 32;
  // 40 is the 8 header bytes plus one 32-byte tick.
  const size_t entry = BatchEntrySize(40);
  std::vector<uint8_t> buffer(3 * entry, 0xEE);
  const std::string ids[3] = {"2330.TW", std::string(kBatchIdWidth, ' '), "NONE.TW"};
  for (size_t k = 0; k < 3; ++k) {
    uint8_t* e = buffer.data() + k * entry;
    std::memset(e, 0, entry);
    WriteBatchHead(e, ids[k], qa);
  }
  ASSERT_EQ(VQGetQuote(buffer.data(), int(buffer.size()), 3, "app"), 1);
  const uint8_t* filled = BatchRecord(buffer.data());
  EXPECT_EQ(std::memcmp(filled, header, 8), 0);
  EXPECT_EQ(filled[8], 0xAB);
  // The tick follows the header directly, in bytes 8 to 39.
  EXPECT_EQ(filled[39], 0xAB);
  for (size_t k = 1; k < 3; ++k)
    for (size_t i = 0; i < 40; ++i) ASSERT_EQ(BatchRecord(buffer.data() + k * entry)[i], 0) << k << " " << i;

  // Entries that do not fit the buffer are refused.
  EXPECT_EQ(VQGetQuote(buffer.data(), int(buffer.size()) - 1, 3, "app"), 0);
  EXPECT_EQ(VQUpdateData("2330.TW", 1, ""), 1);
  EXPECT_EQ(market().RegistrationLog().back(), "VQUpdateData(2330.TW,1,)");
}

}  // namespace
