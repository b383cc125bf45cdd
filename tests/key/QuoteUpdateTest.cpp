/*
 * Checks how a CStockKey reads a symbol's quote record from the test market, decides whether it
 * changed, and manages the buffer that holds it. The fixture publishes a header and one tick,
 * binds the key and makes the first read, so a test starts with a loaded record and sees only
 * later changes. Tests then alter the market or hand a record straight to SetQuoteData, and read
 * the key's marks and m_keyGuide directly. The last test adds a second key whose companion
 * supplies some of its marks.
 */
#include <cstring>
#include <vector>

#include "LiveData.h"

using namespace zutest;

namespace {

class QuoteUpdateTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    market().AddSymbol(MakeAttr("2330.TW", 1, {{1, 1, kTickSize, true}}));
    SetHeader(0, 1);
    std::vector<uint8_t> bytes = MakeTicks(1, 1);
    market().AppendTicks("2330.TW", 1, bytes.data(), 1);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.UpdateQuote(), 1);
  }
  // The array keeps its bytes between calls, so a call changes one byte of the published header
  // and leaves the other 63 as they were.
  void SetHeader(int at, uint8_t value) {
    header[at] = value;
    market().SetQuote("2330.TW", header, 64);
  }
  uint8_t header[64] = {};
  CStockKey key;
};

TEST_F(QuoteUpdateTest, UnchangedRecordGivesZeroAndAnyChangedByteGivesOne) {
  // SetUp has already read this record, so a second read finds equal bytes, returns 0 and leaves
  // both marks at 0.
  EXPECT_EQ(key.UpdateQuote(), 0);
  EXPECT_EQ(key.IsQuoteUpdated(), 0);
  EXPECT_EQ(key.IsDefaultTickUpdated(), 0);
  const uint8_t* buffer = key.m_keyGuide.m_pQuote;
  // Byte 63 is the last of the header, so a compare that stopped short of the header's end would
  // fail here.
  SetHeader(63, 9);
  EXPECT_EQ(key.UpdateQuote(), 1);
  EXPECT_EQ(key.IsQuoteUpdated(), 1);
  EXPECT_EQ(key.IsDefaultTickUpdated(), 0);  // the carried record is the same
  EXPECT_EQ(key.m_keyGuide.m_pQuote, buffer);  // copied into the same buffer
  EXPECT_EQ(key.m_keyGuide.m_pQuote[63], 9);

  std::vector<uint8_t> bytes = MakeTicks(2, 1);
  market().AppendTicks("2330.TW", 1, bytes.data(), 1);
  EXPECT_EQ(key.UpdateQuote(), 1);
  EXPECT_EQ(key.IsDefaultTickUpdated(), 1);
  // The carried tick follows the 64 header bytes, so offset 64 + 4 is the word at byte 4 of that
  // tick.
  EXPECT_EQ(I32At(key.m_keyGuide.m_pQuote, 64 + 4), 102);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteLen, 64 + kTickSize);
  EXPECT_EQ(key.m_keyGuide.m_quoteAttr.m_nCount, 1);
  // The total follows the two ticks appended so far, while m_nCount stays 1 because the record
  // carries one tick.
  EXPECT_EQ(key.m_keyGuide.m_quoteInfo.m_anTickTotal[0], 2);
}

TEST_F(QuoteUpdateTest, BuffersStartOn64ByteBoundaries) {
  EXPECT_EQ(reinterpret_cast<uintptr_t>(key.m_keyGuide.m_pQuote) % 64, 0u);
  ASSERT_EQ(key.AddTickID(1), 0);
  key.UpdateQuote();
  // The null check has to come first: a null pointer is also 0 modulo 64 and would pass the
  // alignment test.
  ASSERT_NE(key.m_keyGuide.m_aTick[0].m_pData, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(key.m_keyGuide.m_aTick[0].m_pData) % 64, 0u);

  CStockKey copy;
  ASSERT_EQ(copy.fnDupCopy(key), 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.m_keyGuide.m_pQuote) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.m_keyGuide.m_aTick[0].m_pData) % 64, 0u);
  EXPECT_EQ(std::memcmp(copy.m_keyGuide.m_aTick[0].m_pData, key.m_keyGuide.m_aTick[0].m_pData, kTickSize), 0);
}

TEST_F(QuoteUpdateTest, LongerRecordIsReadIntoANewBuffer) {
  // The key takes the header length from m_baseAttr, so raising it from 64 to 80 makes the
  // expected record 16 bytes longer than the buffer's current content.
  key.m_baseAttr.m_nHeaderSize = 80;
  const uint8_t* before = key.m_keyGuide.m_pQuote;
  EXPECT_EQ(key.UpdateQuote(), 1);
  EXPECT_NE(key.m_keyGuide.m_pQuote, before);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteLen, 80 + kTickSize);
}

TEST_F(QuoteUpdateTest, InformationRecordOfAnotherTickCountIsRefused) {
  // The new header byte gives the key something to read. Without it, a result of 0 could just mean
  // an unchanged record; with it, byte 0 still being 1 shows that the refused read left the old
  // record in place.
  SetHeader(0, 5);
  key.m_baseAttr.m_nTickCount = 2;
  EXPECT_EQ(key.UpdateQuote(), 0);
  EXPECT_EQ(key.m_keyGuide.m_pQuote[0], 1);
  CStockKey unbound;
  EXPECT_EQ(unbound.UpdateQuote(), 0);
}

TEST_F(QuoteUpdateTest, SetQuoteDataTakesOverOrCopies) {
  QuoteAttr qa = key.m_keyGuide.m_quoteAttr;
  const int len = key.m_keyGuide.m_nQuoteLen;
  // Copy into the key's buffer: same bytes → unchanged.
  std::vector<uint8_t> same(key.m_keyGuide.m_pQuote, key.m_keyGuide.m_pQuote + len);
  key.SetQuoteData(same.data(), &qa, len, true);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteChanged, 0);

  // A host's array-new record of another length is taken over.
  auto* record = new BYTE[size_t(len + 16)]();
  record[5] = 42;
  // With false the key owns the array from here on, so the test never deletes it.
  key.SetQuoteData(record, &qa, len + 16, false);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteChanged, 1);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteLen, len + 16);
  EXPECT_EQ(key.m_keyGuide.m_pQuote[5], 42);
  // Plain array new does not promise 64-byte alignment, yet the key's buffer must have it even
  // after a takeover. Callers should therefore read through m_pQuote and not through the pointer
  // they passed.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(key.m_keyGuide.m_pQuote) % 64, 0u);

  // A null record or null attributes leave the held record alone, so the 42 set above is still
  // there.
  key.SetQuoteData(nullptr, &qa, len, true);
  key.SetQuoteData(same.data(), nullptr, len, true);
  EXPECT_EQ(key.m_keyGuide.m_pQuote[5], 42);

  // Copy asked for with no room: the key keeps a copy of its own.
  CStockKey fresh;
  fresh.SetQuoteData(same.data(), &qa, len, true);
  ASSERT_TRUE(fresh.IsQuoteValid());
  EXPECT_NE(fresh.m_keyGuide.m_pQuote, same.data());
  EXPECT_EQ(fresh.m_keyGuide.m_nQuoteChanged, 1);
}

TEST_F(QuoteUpdateTest, CompanionQuoteAndMarks) {
  BaseAttr w = MakeAttr("03001.TW", 9);
  // The spot id is what ties the warrant to its companion, so it must be set before the symbol is
  // added and the key bound.
  std::strcpy(w.m_szSpotID, "2330.TW");
  market().AddSymbol(w);
  CStockKey warrant;
  ASSERT_EQ(warrant.Setup("03001.TW", 1, nullptr, "", 1), 1);
  CStockKey* spot = warrant.GetRelatedStockKey();
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(warrant.UpdateOtherQuote(), 1);
  EXPECT_EQ(spot->IsQuoteUpdated(), 1);
  EXPECT_EQ(warrant.IsQuoteUpdated(), 1);  // its own record never came
  // Clearing the warrant also clears its companion's mark, so one call resets the pair.
  warrant.ClearTickGd();
  EXPECT_EQ(spot->IsQuoteUpdated(), 0);
  EXPECT_EQ(warrant.IsQuoteUpdated(), 0);

  // Marks of tick id 1 come from the companion; id 22 has no slot anywhere.
  spot->AddTickID(1);
  spot->UpdateQuote();
  EXPECT_EQ(warrant.IsInnerValueTickUpdated(), 1);
  EXPECT_EQ(warrant.IsTickUpdated(1), 1);
  EXPECT_EQ(warrant.IsRatioVolTickUpdated(), 0);
  // This key never added tick id 1, so it has no slot whose mark could answer.
  EXPECT_EQ(key.IsInnerValueTickUpdated(), 0);

  CStockKey unbound;
  unbound.m_keyGuide.m_nQuoteChanged = 1;
  unbound.ClearTickGd();  // only a bound key clears
  EXPECT_EQ(unbound.IsQuoteUpdated(), 1);
}

}  // namespace
