#include <cstring>
#include <fstream>
#include <vector>

#include "LiveData.h"

using namespace zutest;

namespace {

// Exposes the protected sequence test.
struct SequenceProbe : CStockKey {
  using CStockKey::IsSequenceTickID;
};

class TickSeriesTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    // Slot 0: tick id 1, carried in the quote; slot 1: tick id 5; slot 2:
    // tick id 30, a non-sequence series.
    attr = MakeAttr("2330.TW", 1, {{1, 1, kTickSize, true}, {5, 1, kTickSize, false}, {30, 1, kTickSize, false}});
    for (int i = 0; i < 3; ++i) attr.m_anTickExtent[i] = 1;
    market().AddSymbol(attr);
    uint8_t header[64] = {7};
    market().SetQuote("2330.TW", header, 64);
  }
  void Feed(int tickId, int from, int n) {
    std::vector<uint8_t> bytes = MakeTicks(from, n);
    market().AppendTicks("2330.TW", tickId, bytes.data(), n);
  }
  // Sets up the key with tick id 1 registered and `held` records fetched.
  void Start(int held) {
    Feed(1, 1, held);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.AddTickID(1), 0);
    key.UpdateQuote();
    ASSERT_EQ(key.GetTickCurrentIndex(1), held);
  }
  const KeyGuideTick& Slot(int i) const { return key.m_keyGuide.m_aTick[i]; }
  int32_t PriceAt(int slot, int index) const { return I32At(Slot(slot).m_pData, size_t(index) * kTickSize + 4); }
  bool ZeroFrom(int slot, int index) const {
    const KeyGuideTick& t = Slot(slot);
    for (int b = index * kTickSize; b < t.m_nCapacity; ++b)
      if (t.m_pData[b]) return false;
    return true;
  }

  BaseAttr attr{};
  CStockKey key;
};

TEST_F(TickSeriesTest, SequenceIds) {
  struct {
    int id;
    int want;
  } cases[] = {{9, 0}, {29, 0}, {30, 0}, {31, 0}, {43, 0}, {1, 1}, {28, 1}, {32, 1}, {42, 1}, {44, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SequenceProbe::IsSequenceTickID(c.id), c.want);
  }
}

TEST_F(TickSeriesTest, CarriedRecordOneAboveNeedsNoEngineRead) {
  Start(3);
  EXPECT_EQ(Calls("VQGetSymbolTick"), 1);
  EXPECT_EQ(PriceAt(0, 2), 103);
  Feed(1, 4, 1);
  key.UpdateQuote();
  EXPECT_EQ(Calls("VQGetSymbolTick"), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 4);
  EXPECT_EQ(PriceAt(0, 3), 104);
  EXPECT_EQ(key.IsTickUpdated(1), 1);
  EXPECT_TRUE(ZeroFrom(0, 4));

  key.UpdateQuote();  // nothing new
  EXPECT_EQ(key.IsTickUpdated(1), 0);
  EXPECT_EQ(Calls("VQGetSymbolTick"), 1);
}

TEST_F(TickSeriesTest, CarriedRecordOfAnotherSizeThanTheDescriptorIsFetched) {
  // The engine gave back a record size other than the attributes' (the
  // descriptor keeps it): the quote's carried record has the attributes'
  // size, so it is not copied; the new record is read from the engine.
  Start(3);
  key.m_keyGuide.m_aTickDesc[0].m_nTickSize = 2 * kTickSize;
  Feed(1, 4, 1);
  const long before = Calls("VQGetSymbolTick");
  key.UpdateQuote();
  EXPECT_EQ(Calls("VQGetSymbolTick"), before + 1);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 4);
  EXPECT_EQ(key.m_keyGuide.m_aTickDesc[0].m_nTickSize, kTickSize);
  EXPECT_EQ(PriceAt(0, 3), 104);
}

TEST_F(TickSeriesTest, GapOfTwoFetchesExactlyTheMissingRangeOnce) {
  Start(3);
  // The engine's first three records change: a read that started before
  // record 4 would bring them in.
  std::vector<uint8_t> bytes = MakeTicks(51, 3);
  std::vector<uint8_t> more = MakeTicks(4, 2);
  bytes.insert(bytes.end(), more.begin(), more.end());
  market().SetTicks("2330.TW", 1, bytes.data(), 5);
  const long before = Calls("VQGetSymbolTick");
  key.UpdateQuote();
  EXPECT_EQ(Calls("VQGetSymbolTick"), before + 1);
  ASSERT_EQ(key.GetTickCurrentIndex(1), 5);
  const int want[] = {101, 102, 103, 104, 105};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(PriceAt(0, k), want[k]) << k;
  EXPECT_EQ(key.IsTickUpdated(1), 1);
  EXPECT_TRUE(ZeroFrom(0, 5));
}

TEST_F(TickSeriesTest, LowerEngineCountZeroesTheDroppedRecords) {
  Start(5);
  std::vector<uint8_t> bytes = MakeTicks(1, 3);
  market().SetTicks("2330.TW", 1, bytes.data(), 3);
  key.UpdateQuote();
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
  EXPECT_EQ(key.IsTickUpdated(1), 1);
  EXPECT_EQ(PriceAt(0, 2), 103);
  EXPECT_TRUE(ZeroFrom(0, 3));
  EXPECT_EQ(key.GetTickField(1, 3, FIELD_LAST_PRICE), NO_VALUE);
}

TEST_F(TickSeriesTest, GrowthFrom999To1001KeepsRecordsInPlace) {
  Start(999);
  const uint8_t* first = Slot(0).m_pData;
  EXPECT_EQ(Slot(0).m_nCapacity, 1000 * kTickSize);
  Feed(1, 1000, 2);
  key.UpdateQuote();
  ASSERT_EQ(key.GetTickCurrentIndex(1), 1001);
  EXPECT_EQ(Slot(0).m_nCapacity, 2000 * kTickSize);
  EXPECT_NE(Slot(0).m_pData, first);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Slot(0).m_pData) % 64, 0u);
  for (int k : {0, 500, 998, 999, 1000}) EXPECT_EQ(PriceAt(0, k), 101 + k) << k;
  EXPECT_TRUE(ZeroFrom(0, 1001));
}

// Record by record through three block boundaries (some growths extend
// the buffer in place, some move it): the capacity is always the block
// rounding, held records stay, the tail stays zero.
TEST_F(TickSeriesTest, CarriedRecordsAcrossBlocksKeepTheBlockCapacity) {
  Start(999);
  for (int n = 1000; n <= 3001; ++n) {
    Feed(1, n, 1);
    key.UpdateQuote();
    ASSERT_EQ(key.GetTickCurrentIndex(1), n);
    ASSERT_EQ(Slot(0).m_nCapacity, (n + 999) / 1000 * 1000 * kTickSize) << n;
  }
  EXPECT_EQ(market().CallCount("VQGetSymbolTick"), 1);  // the first 999 only
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Slot(0).m_pData) % 64, 0u);
  for (int k : {0, 998, 999, 1999, 2000, 2999, 3000}) EXPECT_EQ(PriceAt(0, k), 101 + k) << k;
  EXPECT_TRUE(ZeroFrom(0, 3001));
  EXPECT_EQ(key.GetTickField(1, 3001, FIELD_LAST_PRICE), NO_VALUE);
}

TEST_F(TickSeriesTest, FirstFetchOfAJumpOfOneThousandRecords) {
  // No buffer yet: the read lands in a new buffer sized by blocks.
  Start(1500);
  EXPECT_EQ(Slot(0).m_nCapacity, 2000 * kTickSize);
  EXPECT_EQ(PriceAt(0, 1499), 1600);
  EXPECT_TRUE(ZeroFrom(0, 1500));
}

TEST_F(TickSeriesTest, RefusedReadKeepsTheSeries) {
  Start(3);
  Feed(1, 4, 2);
  market().FailCall("VQGetSymbolTick");
  key.UpdateQuote();
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
  EXPECT_EQ(PriceAt(0, 2), 103);
  EXPECT_TRUE(ZeroFrom(0, 3));

  // The same when the buffer would have to grow.
  market().FailCall("VQGetSymbolTick", false);
  Feed(1, 6, 1200);
  market().FailCall("VQGetSymbolTick");
  const uint8_t* before = Slot(0).m_pData;
  EXPECT_EQ(key.UpdateTick(1, 0, 0), 0);
  EXPECT_EQ(Slot(0).m_pData, before);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
}

TEST_F(TickSeriesTest, EngineRefusesARangeOfAnotherRecordSize) {
  // The host's attributes name 16-byte records where the engine keeps 32:
  // a read must not write 32-byte records into a buffer sized for 16.
  Feed(5, 1, 1000);
  BaseAttr given = attr;
  given.m_anTickSize[1] = 16;
  ASSERT_EQ(key.Setup("2330.TW", 1, &given), 1);
  key.UpdateQuote();  // binds
  ASSERT_EQ(key.AddTickID(5), 1);
  EXPECT_EQ(key.UpdateTick(5, 0, 0), 0);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 0);
  EXPECT_EQ(Slot(1).m_pData, nullptr);
}

TEST_F(TickSeriesTest, GivenAttributesAfterAnotherSymbolKeepNoOldDescriptors) {
  // A key set up for one symbol, then again with attributes given for a
  // symbol of narrower records: the old descriptors must not size the
  // records read from the new quote.
  Start(3);
  BaseAttr narrow = MakeAttr("1101.TW", 1, {{1, 1, 16, true}});
  narrow.m_anTickExtent[0] = 1;
  market().AddSymbol(narrow);
  uint8_t header[64] = {};
  market().SetQuote("1101.TW", header, 64);
  std::vector<uint8_t> record(16, 0);
  market().AppendTicks("1101.TW", 1, record.data(), 1);
  ASSERT_EQ(key.Setup("1101.TW", 1, &narrow), 1);
  key.UpdateQuote();  // binds
  ASSERT_EQ(key.AddTickID(1), 0);
  key.UpdateQuote();
  EXPECT_EQ(key.m_keyGuide.m_aTickDesc[0].m_nTickSize, 0);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 0);
}

TEST_F(TickSeriesTest, SeriesNotCarriedIsFetchedByRange) {
  Feed(5, 1, 4);
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.AddTickID(5), 1);
  key.UpdateQuote();
  EXPECT_EQ(key.GetTickCurrentIndex(5), 4);
  Feed(5, 5, 1);
  key.UpdateQuote();  // not carried: one record is fetched from the engine
  EXPECT_EQ(key.GetTickCurrentIndex(5), 5);
  EXPECT_EQ(PriceAt(1, 4), 105);
  EXPECT_EQ(Calls("VQGetSymbolTick"), 2);
}

TEST_F(TickSeriesTest, RangeOfASeriesWithoutExtentFlagIsSizedByTheCount) {
  attr.m_anTickExtent[1] = 0;
  market().AddSymbol(attr);
  Feed(5, 1, 6);
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.UpdateQuote(), 1);
  ASSERT_EQ(key.AddTickID(5), 1);
  EXPECT_EQ(key.UpdateTick(5, 2, 2), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 2);
  EXPECT_EQ(key.GetTickField(5, 1, FIELD_LAST_PRICE), 102);
  EXPECT_EQ(key.GetTickField(5, 0, FIELD_LAST_PRICE), 0);  // the hole before the range
  EXPECT_TRUE(ZeroFrom(1, 2));
}

TEST_F(TickSeriesTest, NonSequenceSeriesIsReplacedWhole) {
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.AddTickID(30), 2);
  Feed(30, 1, 4);
  key.UpdateQuote();
  EXPECT_EQ(key.GetTickCurrentIndex(30), 0);  // the quote refresh leaves it alone
  EXPECT_EQ(key.UpdateNotsequenceTick(30), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(30), 4);
  EXPECT_EQ(Slot(2).m_nCapacity, 4 * kTickSize);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Slot(2).m_pData) % 64, 0u);
  EXPECT_EQ(key.UpdateNotsequenceTick(30), 0);

  std::vector<uint8_t> bytes = MakeTicks(1, 4);
  bytes[3 * kTickSize + 4] ^= 1;
  market().SetTicks("2330.TW", 30, bytes.data(), 4);
  EXPECT_EQ(key.UpdateNotsequenceTick(30), 1);
  market().SetTicks("2330.TW", 30, bytes.data(), 2);
  EXPECT_EQ(key.UpdateNotsequenceTick(30), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(30), 2);
  EXPECT_EQ(key.m_keyGuide.m_quoteInfo.m_anTickTotal[2], 2);

  EXPECT_EQ(key.UpdateNotsequenceTick(1), 0);  // a sequence id
  market().FailCall("VQGetSymbolTickArray");
  EXPECT_EQ(key.UpdateNotsequenceTick(30), 0);
  EXPECT_EQ(key.GetTickCurrentIndex(30), 2);
}

TEST_F(TickSeriesTest, RtVerSettingTurnsExchange7Id9Into29) {
  struct {
    const char* setting;  // null: no settings file
    int exch;
    int want;
  } cases[] = {{nullptr, 7, 9}, {"RTVer=1\n", 7, 29}, {"RTVer=1\n", 1, 9}, {"RTVer=2\n", 7, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "none");
    std::filesystem::remove_all(root_ / "User");
    if (c.setting) {
      std::filesystem::create_directories(root_ / "User");
      std::ofstream(root_ / "User" / "Settings.ini") << c.setting;
    }
    CStockKey k;
    k.m_baseAttr.m_nExchID = int16_t(c.exch);
    EXPECT_EQ(k.ModifyHKTickID(9), c.want);
    EXPECT_EQ(k.ModifyHKTickID(5), 5);
  }
}

TEST_F(TickSeriesTest, PageUpRequestPassesThrough) {
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  EXPECT_EQ(key.UpdatePageupTickData(3, 4, 5), 1);
  const auto log = market().RegistrationLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "VQSymbolAskPageupTickData(2330.TW,3,4,5)"), log.end());
  CStockKey unbound;
  EXPECT_EQ(unbound.UpdatePageupTickData(3, 4, 5), 0);
}

TEST_F(TickSeriesTest, CurrentIndexRegistersAndAsksCompanionOfType9) {
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  EXPECT_EQ(key.IsTickIDAdded(5), 0);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 0);
  EXPECT_EQ(key.IsTickIDAdded(5), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(77), 0);

  // A type-9 symbol whose spot symbol has the series.
  BaseAttr warrant = MakeAttr("03001.TW", 9);
  std::strcpy(warrant.m_szSpotID, "2330.TW");
  market().AddSymbol(warrant);
  Feed(1, 1, 2);
  CStockKey w;
  ASSERT_EQ(w.Setup("03001.TW", 1, nullptr, "", 1), 1);
  ASSERT_NE(w.GetRelatedStockKey(), nullptr);
  w.GetRelatedStockKey()->AddTickID(1);
  w.GetRelatedStockKey()->UpdateQuote();
  EXPECT_EQ(w.GetTickCurrentIndex(1), 2);
}

TEST_F(TickSeriesTest, ReleaseFreesEverySeries) {
  Start(3);
  ASSERT_EQ(key.AddTickID(30), 2);
  Feed(30, 1, 2);
  key.UpdateQuote();
  key.UpdateNotsequenceTick(30);
  key.Release();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Slot(i).m_pData, nullptr);
    EXPECT_EQ(Slot(i).m_nCapacity, 0);
    EXPECT_EQ(key.m_keyGuide.m_aTickDesc[i].m_nCurIndex, 0);
  }
}

}  // namespace
