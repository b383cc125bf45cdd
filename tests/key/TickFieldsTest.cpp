/*
 * Checks how a key turns a tick id, a record index and a field number into a value, through an
 * integer read and a double read that each have their own no-value mark. A test describes a symbol
 * and its slots to the test market, sets up the key, registers tick ids, appends raw records and
 * refreshes the quote. The refresh brings appended records into the key, so the reads come after
 * it. Expected values cover stored fields, values computed from several fields, the reference
 * price, and rules tied to the symbol type. The last test edits the key's own descriptor to reach
 * the end of the buffer.
 */
#include <cstring>
#include <vector>

#include "LiveData.h"
#include "wire/RecordReaders.h"

using namespace zutest;
using zustock::detail::HeaderLayout;
using zustock::detail::TickLayout;
using zustock::detail::WriteField;

namespace {

// Slots: tick id 1 of type 1 (carried), 5 of type 3 (book volumes), 7 of
// type 78 (field 976 as a double), 8 of type 0 and 11 of type 79 (no
// reader).
class TickFieldsTest : public MarketTest {
 protected:
  // Leaves the key set up with its five ids registered but no records, so a test feeds records
  // next and then calls UpdateQuote. The reference price of 100 written here is what the change
  // tests measure against. A failed ASSERT returns from this helper alone; the calling test goes
  // on.
  void Start(int symbolType, int subType = 0, int lot = 1000) {
    BaseAttr a = MakeAttr("2330.TW", symbolType,
                          {{1, 1, kTickSize, true}, {5, 3, 48, false}, {7, 78, 16, false}, {8, 0, 32, false}, {11, 79, 32, false}});
    a.m_nSubType = int16_t(subType);
    a.m_nHeaderSize = 80;
    a.m_nLotSize = lot;
    for (int i = 0; i < 5; ++i) a.m_anTickExtent[i] = 1;
    market().AddSymbol(a);
    uint8_t header[80] = {};
    ASSERT_TRUE(WriteField(header, HeaderLayout(1), FIELD_REF_PRICE, 100));
    market().SetQuote("2330.TW", header, 80);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    for (int id : {1, 5, 7, 8, 11}) ASSERT_GE(key.AddTickID(id), 0);
  }
  // The size is that of one record in bytes and must not be 0: 96 bytes at size 48 make 2 records.
  // The integer division would drop an incomplete record at the end.
  void Feed(int tickId, const std::vector<uint8_t>& record, int size) {
    market().AppendTicks("2330.TW", tickId, record.data(), int(record.size()) / size);
  }
  std::vector<uint8_t> Book(long b40, long b41, long b42, long b43, long b97 = 0, long b98 = 0) {
    std::vector<uint8_t> r(48, 0);
    const long values[] = {b40, b41, b42, b43, b97, b98};
    const int fields[] = {40, 41, 42, 43, 97, 98};
    // EXPECT is needed here because a failed ASSERT returns without a value, which does not
    // compile in a function that returns a vector.
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(WriteField(r.data(), TickLayout(3), Field(fields[k]), double(values[k])));
    return r;
  }
  CStockKey key;
};

TEST_F(TickFieldsTest, RawFieldsAndTheirBounds) {
  Start(1);
  std::vector<uint8_t> ticks = MakeTicks(1, 2);
  Feed(1, ticks, kTickSize);
  Feed(8, ticks, kTickSize);
  Feed(11, ticks, kTickSize);
  key.UpdateQuote();
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_LAST_PRICE), 101);
  EXPECT_EQ(key.GetTickField(1, 1, FIELD_LAST_PRICE), 102);
  EXPECT_EQ(key.GetTickField(1, 2, FIELD_LAST_PRICE), NO_VALUE);  // index = records held
  EXPECT_EQ(key.GetTickField(1, -1, FIELD_LAST_PRICE), NO_VALUE);
  // A field that the layout has and the record holds as zero reads as 0, which callers must keep
  // apart from the NO_VALUE of a field outside the layout.
  EXPECT_EQ(key.GetTickField(1, 0, Field(52)), 0);
  EXPECT_EQ(key.GetTickField(1, 0, Field(40)), NO_VALUE);  // not in type 1
  EXPECT_EQ(key.GetTickField(8, 0, FIELD_LAST_PRICE), NO_VALUE);   // record type 0
  EXPECT_EQ(key.GetTickField(11, 0, FIELD_LAST_PRICE), NO_VALUE);  // record type 79
  EXPECT_EQ(key.GetTickField(99, 0, FIELD_LAST_PRICE), NO_VALUE);  // no slot, no companion
  EXPECT_DOUBLE_EQ(key.GetDoubleTickField(1, 1, FIELD_LAST_PRICE), 102.0);
  // The mark is compared exactly, while EXPECT_DOUBLE_EQ would also accept neighbouring values.
  EXPECT_EQ(key.GetDoubleTickField(1, 2, FIELD_LAST_PRICE), NO_VALUE_DOUBLE);
}

TEST_F(TickFieldsTest, ComputedFields) {
  Start(1);
  // In field order this is 40=30, 41=10, 42=12, 43=4, 97=6 and 98=2. The inputs differ from one
  // another so that a computed field taking the wrong one gives another result.
  Feed(5, Book(30, 10, 12, 4, 6, 2), 48);
  std::vector<uint8_t> zeros = Book(0, 0, 0, 0);
  Feed(5, zeros, 48);
  Feed(1, MakeTicks(5, 1), kTickSize);  // price 105
  key.UpdateQuote();
  ASSERT_EQ(key.GetTickCurrentIndex(5), 2);
  // Field 115 is 40 minus 42 (18) and 116 is 41 minus 43 (6). Fields 117, 118 and 119 average the
  // pairs 40/41, 42/43 and 97/98, and 120 is 117 minus 118. The wanted averages come from
  // CalcVolumeAverage itself, so this table pins which fields are paired, not how an average is
  // scaled or rounded. Field 121 has no value in this record.
  struct {
    int index;
    int field;
    long want;
  } cases[] = {
      {0, 115, 30 - 12},
      {0, 116, 10 - 4},
      {0, 117, key.CalcVolumeAverage(30, 10)},
      {0, 118, key.CalcVolumeAverage(12, 4)},
      {0, 119, key.CalcVolumeAverage(6, 2)},
      {0, 120, key.CalcVolumeAverage(30, 10) - key.CalcVolumeAverage(12, 4)},
      {1, 117, 0},  // both volumes 0: an average of 0, not no value
      {1, 120, 0},
      {0, 121, NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(key.GetTickField(5, c.index, Field(c.field)), c.want);
  }
  // Change and change ratio against the reference price of the quote.
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_CHANGE), 5);
  // The ratio is built from the change, 105 - 100 = 5, and the reference price of 100, not from
  // the tick price directly.
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_CHANGE_RATIO), key.CalcPriceRatio(5, 100));
  EXPECT_EQ(key.GetTickField(5, 0, FIELD_CHANGE), NO_VALUE);  // no price in a book record
}

// The change of a tick takes the reference price from the quote header,
// or from the first carried record that has one (tick type 26).
TEST_F(TickFieldsTest, ChangeTakesTheReferencePriceOfHeaderOrCarriedRecord) {
  constexpr int kType26Size = 58;
  const long spreadMark = -999999999;
  // The tick price is 105 in each case. A header reference of 100 wins over a carried 90 and gives
  // 5; without it, 90 gives 15. For the spread, a mark in the header also blocks the fallback: the
  // carried 90 is there, yet the change has no value.
  struct {
    const char* name;
    int symbolType, subType;
    long header, carried, want;
  } cases[] = {
      {"the header's", 1, 0, 100, 90, 5},
      {"the carried record's without the header's", 1, 0, NO_VALUE, 90, 15},
      {"none", 1, 0, NO_VALUE, NO_VALUE, NO_VALUE},
      {"a spread's mark in the header is none", SYMBOL_TYPE_EXCHANGE_FUTURES, SUBTYPE_SPREAD, spreadMark, 90, NO_VALUE},
      {"a spread's mark in the carried record is none", SYMBOL_TYPE_EXCHANGE_FUTURES, SUBTYPE_SPREAD, NO_VALUE,
       spreadMark, NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one market and one key, so both are emptied first; otherwise a quote or
    // series from the previous case could decide the result.
    market().Reset();
    key.Release();
    BaseAttr a = MakeAttr("2330.TW", c.symbolType, {{1, 26, kType26Size, true}});
    a.m_nSubType = int16_t(c.subType);
    a.m_nHeaderSize = 80;
    a.m_anTickExtent[0] = 1;
    market().AddSymbol(a);
    std::vector<uint8_t> tick(kType26Size, 0);
    ASSERT_TRUE(WriteField(tick.data(), TickLayout(26), FIELD_LAST_PRICE, 105));
    // An absent price is written out as NO_VALUE, because the zero the buffer starts with would be
    // a different input.
    ASSERT_TRUE(WriteField(tick.data(), TickLayout(26), FIELD_REF_PRICE, double(c.carried)));
    std::vector<uint8_t> quote(80, 0);
    ASSERT_TRUE(WriteField(quote.data(), HeaderLayout(1), FIELD_REF_PRICE, double(c.header)));
    // The carried record lies directly behind the header, so the quote is 80 + 58 = 138 bytes.
    // m_nHeaderSize must match the header part for the record to be found.
    quote.insert(quote.end(), tick.begin(), tick.end());
    market().SetQuote("2330.TW", quote.data(), int(quote.size()));
    // The same record also goes into the series: the quote supplies the reference price, while the
    // series supplies the record at index 0.
    market().AppendTicks("2330.TW", 1, tick.data(), 1);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.AddTickID(1), 0);
    key.UpdateQuote();
    ASSERT_EQ(key.GetTickCurrentIndex(1), 1);
    EXPECT_EQ(key.GetTickField(1, 0, FIELD_CHANGE), c.want);
  }
}

TEST_F(TickFieldsTest, SymbolTypeRules) {
  {
    SCOPED_TRACE("type 17 reads the bid as the last price");
    Start(17);
    TickRecord r = MakeTick(1, 100);
    const int32_t bid = 99;
    // Byte 16 is where a type 1 record keeps its best bid. With 99 there and 100 as the last
    // price, the result shows which of the two was read.
    std::memcpy(r.bytes + 16, &bid, 4);
    Feed(1, std::vector<uint8_t>(r.bytes, r.bytes + kTickSize), kTickSize);
    key.UpdateQuote();
    EXPECT_EQ(key.GetTickField(1, 0, FIELD_LAST_PRICE), 99);
    EXPECT_DOUBLE_EQ(key.GetDoubleTickField(1, 0, FIELD_LAST_PRICE), 99.0);
  }
  {
    SCOPED_TRACE("type 17: the double read of tick id 54 keeps the last price");
    market().Reset();
    key.Release();
    BaseAttr a = MakeAttr("2330.TW", 17, {{54, 1, kTickSize, false}});
    a.m_anTickExtent[0] = 1;
    market().AddSymbol(a);
    uint8_t header[64] = {};
    market().SetQuote("2330.TW", header, 64);
    TickRecord r = MakeTick(1, 100);
    const int32_t bid = 99;
    std::memcpy(r.bytes + 16, &bid, 4);
    market().AppendTicks("2330.TW", 54, r.bytes, 1);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.AddTickID(54), 0);
    key.UpdateQuote();
    // The two reads differ on purpose for this id: the integer read substitutes the bid, 99, and
    // the double read returns the stored 100.
    EXPECT_EQ(key.GetTickField(54, 0, FIELD_LAST_PRICE), 99);
    EXPECT_DOUBLE_EQ(key.GetDoubleTickField(54, 0, FIELD_LAST_PRICE), 100.0);
  }
  {
    SCOPED_TRACE("type 6 sub type 1: -999999999 is no value, and no basis without a companion");
    market().Reset();
    Start(6, 1);
    const TickRecord none = MakeTick(1, -999999999), negative = MakeTick(2, -5);
    Feed(1, std::vector<uint8_t>(none.bytes, none.bytes + kTickSize), kTickSize);
    Feed(1, std::vector<uint8_t>(negative.bytes, negative.bytes + kTickSize), kTickSize);
    key.UpdateQuote();
    EXPECT_EQ(key.GetTickField(1, 0, FIELD_LAST_PRICE), NO_VALUE);
    EXPECT_EQ(key.GetDoubleTickField(1, 0, FIELD_LAST_PRICE), NO_VALUE_DOUBLE);
    // Negative prices are real for this symbol type, so the no-value test must look for the mark
    // itself and not for anything below zero.
    EXPECT_EQ(key.GetTickField(1, 1, FIELD_LAST_PRICE), -5);
    EXPECT_EQ(key.GetTickField(1, 1, FIELD_BASIS_DIFF), NO_VALUE);
  }
}

TEST_F(TickFieldsTest, Field976IsInBoardLots) {
  struct {
    int lot;
    double want;
  } cases[] = {{1000, 3.5}, {0, 3500.0}, {-1, 3500.0}};
  // Lot 1000 turns 3500 into 3.5. A lot of 0 or below leaves the stored 3500 as it is, which also
  // avoids dividing by zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lot);
    market().Reset();
    key.Release();
    Start(1, 0, c.lot);
    std::vector<uint8_t> r(16, 0);
    ASSERT_TRUE(WriteField(r.data(), TickLayout(78), FIELD_976, 3500.0));
    Feed(7, r, 16);
    key.UpdateQuote();
    EXPECT_DOUBLE_EQ(key.GetDoubleTickField(7, 0, FIELD_976), c.want);
  }
}

TEST_F(TickFieldsTest, SeriesWithoutSlotComesFromTheCompanion) {
  Start(1);
  Feed(1, MakeTicks(1, 1), kTickSize);
  key.UpdateQuote();
  BaseAttr w = MakeAttr("03001.TW", 9);
  std::strcpy(w.m_szSpotID, "2330.TW");
  market().AddSymbol(w);
  CStockKey warrant;
  ASSERT_EQ(warrant.Setup("03001.TW", 1, nullptr, "", 1), 1);
  // The companion is a key of its own, and the warrant has no slot for id 1. The companion must
  // register the id and refresh before the warrant can read the record through it.
  warrant.GetRelatedStockKey()->AddTickID(1);
  warrant.GetRelatedStockKey()->UpdateQuote();
  EXPECT_EQ(warrant.GetTickField(1, 0, FIELD_LAST_PRICE), 101);
  EXPECT_DOUBLE_EQ(warrant.GetDoubleTickField(1, 0, FIELD_LAST_PRICE), 101.0);
}

// Zero and negative prices count as valid for type 6 with sub type 1, but not for type 6 with sub
// type 0, so both numbers matter. NO_VALUE is invalid in either case.
TEST(TickPriceTest, IsPriceValid) {
  struct {
    long price;
    int symbolType, subType;
    bool want;
  } cases[] = {
      {NO_VALUE, 1, 0, false}, {0, 1, 0, false}, {-3, 1, 0, false}, {5, 1, 0, true},
      {0, 6, 1, true},         {-3, 6, 1, true}, {NO_VALUE, 6, 1, false}, {0, 6, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(CStockKey::IsPriceValid(c.price, c.symbolType, c.subType), c.want);
  }
}

}  // namespace

// A slot whose records are shorter than their type's layout: fields placed
// beyond the record have no value instead of reading the next record.
class ShortTickRecordTest : public MarketTest {};

// Records are 12 bytes, while the layout of type 1 puts the best bid at byte 16. For index 0 that
// would land on the second record's price and return 102; for index 1 it would be byte 12 + 16 =
// 28, past the 24 bytes fed.
TEST_F(ShortTickRecordTest, FieldsBeyondTheRecordSizeHaveNoValue) {
  BaseAttr a = MakeAttr("2330.TW", 2, {{1, 1, 12, false}});
  a.m_anTickExtent[0] = 1;
  market().AddSymbol(a);
  std::vector<uint8_t> ticks(24, 0);
  const int32_t price1 = 101, price2 = 102;
  std::memcpy(ticks.data() + 4, &price1, 4);
  std::memcpy(ticks.data() + 16, &price2, 4);  // record 2 at 12: its price at 16
  market().AppendTicks("2330.TW", 1, ticks.data(), 2);
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.AddTickID(1), 0);
  key.UpdateQuote();
  ASSERT_EQ(key.GetTickCurrentIndex(1), 2);
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_LAST_PRICE), 101);
  EXPECT_EQ(key.GetTickField(1, 1, FIELD_LAST_PRICE), 102);
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_BEST_BID_PRICE), NO_VALUE);  // byte 16 is record 2
  EXPECT_EQ(key.GetTickField(1, 1, FIELD_BEST_BID_PRICE), NO_VALUE);  // beyond the series
  EXPECT_DOUBLE_EQ(key.GetDoubleTickField(1, 1, FIELD_LAST_PRICE), 102.0);
  EXPECT_EQ(key.GetDoubleTickField(1, 0, FIELD_BEST_BID_PRICE), NO_VALUE_DOUBLE);
  EXPECT_EQ(key.GetDoubleTickField(1, 1, FIELD_BEST_BID_PRICE), NO_VALUE_DOUBLE);

  // The engine may give back a wider record size than the buffer was
  // sized for: a record that does not lie inside the buffer has no value.
  KeyGuideTickDesc& desc = key.m_keyGuide.m_aTickDesc[0];
  const int32_t capacity = key.m_keyGuide.m_aTick[0].m_nCapacity;
  desc.m_nTickSize = 24;
  // The record count is raised as well, so that the index check lets the reads below through and
  // the buffer's end is what decides. With a capacity of 12000 bytes, say, the count is 1000,
  // index 499 ends exactly at the last byte and index 500 starts past it.
  desc.m_nCurIndex = capacity / 12;
  EXPECT_EQ(key.GetTickField(1, 0, FIELD_LAST_PRICE), 101);
  // The last record that fits lies in the zeroed tail, so it reads as 0 and not as no value.
  EXPECT_EQ(key.GetTickField(1, capacity / 24 - 1, FIELD_LAST_PRICE), 0);
  EXPECT_EQ(key.GetTickField(1, capacity / 24, FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetDoubleTickField(1, capacity / 24, FIELD_LAST_PRICE), NO_VALUE_DOUBLE);
}
