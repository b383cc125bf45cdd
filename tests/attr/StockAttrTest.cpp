// The attribute record's reads, the id forms and the notification test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AttrFixture.h"
#include "vqproxy/Market.h"
#include "zustock/StockAttr.h"

namespace {

using zutest::KeyShape;
using zutest::MakeKey;

// The runtime class is found by its name string, and its base link must lead to CObject.
// CreateObject hands back a raw pointer, which the unique_ptr owns and deletes.
TEST(StockAttrTest, StartsZeroedAndIsCreatableByName) {
  CStockAttr key;
  EXPECT_EQ(key.GetSymbolType(), 0);
  EXPECT_EQ(key.GetExchID(), 0);
  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CStockAttr"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CStockAttr)));
  EXPECT_EQ(RUNTIME_CLASS(CStockAttr)->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(StockAttrTest, SlotReadsAreBoundsChecked) {
  BaseAttr a{};
  for (int i = 0; i < 25; ++i) {
    // Slot values differ by slot and by array, and none is 0. A 0 read back later can therefore
    // come only from the bounds check, and a read from the wrong array or slot shows as a wrong
    // number.
    a.m_anTickID[i] = int16_t(100 + i);
    a.m_anTickSize[i] = int16_t(10 + i);
    a.m_anTickType[i] = int16_t(i + 1);
    a.m_abTickInQuote[i] = 1;
  }
  for (int i = 0; i < 4; ++i) {
    a.m_anTradeTime[i] = 9001330 + i;
    a.m_anOddTradeTime[i] = 13401430 + i;
  }
  CStockAttr key;
  key = a;
  EXPECT_EQ(key.GetTickID(0), 100);
  EXPECT_EQ(key.GetTickID(24), 124);
  EXPECT_EQ(key.GetTickSize(24), 34);
  EXPECT_EQ(key.GetTickType(3), 4);
  // Index 25 is one past the last slot; it and -1 must give 0 rather than read neighbouring
  // members.
  EXPECT_EQ(key.GetTickID(25), 0);
  EXPECT_EQ(key.GetTickID(-1), 0);
  EXPECT_EQ(key.GetTickSize(-1), 0);
  EXPECT_EQ(key.IsTickInQuote(24), 1);
  EXPECT_EQ(key.IsTickInQuote(25), 0);
  EXPECT_EQ(key.GetDefaultTradeTime(3), 9001333);
  EXPECT_EQ(key.GetDefaultTradeTime(4), 0);
  EXPECT_EQ(key.GetDefaultTradeTime(-1), 0);
  EXPECT_EQ(key.GetOddTradeTime(0), 13401430);
  EXPECT_EQ(key.GetOddTradeTime(4), 0);
}

TEST(StockAttrTest, TextsAreTrimmedAndBounded) {
  BaseAttr a{};
  std::memset(a.m_szName, 'N', sizeof a.m_szName);  // no NUL: 48 used
  // Six bytes go in and trailing blanks are dropped, so the length read back is 3.
  std::memcpy(a.m_szCurrency, "TWD   ", 6);
  a.m_cSubExchange = 'T';
  CStockAttr key;
  key = a;
  char name[49];
  EXPECT_EQ(key.GetName(name), 48);
  EXPECT_EQ(std::strlen(name), 48u);
  // The cast selects the char* overload; a null buffer gives length 0.
  EXPECT_EQ(key.GetName(static_cast<char*>(nullptr)), 0);
  CString text;
  EXPECT_EQ(key.GetCurrency(text), 3);
  EXPECT_EQ(text, "TWD");
  char cur[17];
  EXPECT_EQ(key.GetCurrency(cur), 3);
  EXPECT_STREQ(cur, "TWD");
  EXPECT_EQ(key.GetSubExchange(text), 1);
  EXPECT_EQ(text, "T");
  char c = 0;
  key.GetSubExchange(c);
  EXPECT_EQ(c, 'T');
  // A blank sub-exchange counts as absent: the text form answers NO_VALUE, not a length of 0.
  a.m_cSubExchange = ' ';
  key = a;
  EXPECT_EQ(key.GetSubExchange(text), NO_VALUE);
}

TEST(StockAttrTest, FieldValuesOfTheRecord) {
  BaseAttr a{};
  a.m_nSubType = 7;
  a.m_nAttr172 = int32_t(NO_VALUE);
  a.m_nLotSize = 1000;
  a.m_nDate182 = 20240102;
  a.m_nDate183 = 20250102;
  CStockAttr key;
  key = a;
  EXPECT_EQ(key.GetFieldValue(Field(111)), 7);
  // NO_VALUE stored in the record comes back unchanged, so a caller cannot tell it from the answer
  // for field 48 below.
  EXPECT_EQ(key.GetFieldValue(Field(172)), NO_VALUE);
  EXPECT_EQ(key.GetFieldValue(Field(176)), 1000);
  EXPECT_EQ(key.GetFieldValue(Field(182)), 20240102);
  EXPECT_EQ(key.GetFieldValue(Field(183)), 20250102);
  EXPECT_EQ(key.GetFieldValue(Field(48)), NO_VALUE);
}

TEST(StockAttrTest, IdForms) {
  // With strip set, the id is cut at its last dot, so "A.B.XY  " gives "A.B" and ".XY" gives an
  // empty id of length 0. An id without a dot stays whole, and trailing blanks go in either mode.
  struct {
    const char* id;
    int strip;
    const char* want;
  } cases[] = {
      {"1234.XY", 0, "1234.XY"}, {"1234.XY", 1, "1234"}, {".XY", 1, ""},
      {"1234", 1, "1234"},       {"A.B.XY  ", 1, "A.B"}, {"1234.XY   ", 0, "1234.XY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " strip " + std::to_string(c.strip));
    CStockAttr key = MakeKey({.id = c.id});
    CString out;
    EXPECT_EQ(key.GetID(out, c.strip), int(std::strlen(c.want)));
    EXPECT_EQ(out, c.want);
    char buf[20] = "unchanged";
    int n = key.GetID(buf, c.strip);
    EXPECT_EQ(n, int(std::strlen(c.want)));
    // For an empty result just the returned 0 is checked; what the buffer then holds is left open.
    if (n > 0) {
      EXPECT_STREQ(buf, c.want);
    }
  }
  BaseAttr a{};
  // Seven bytes are copied without a terminator; the zeroed record supplies it.
  std::memcpy(a.m_szID, "2330.TW", 7);
  std::memcpy(a.m_szReadID, "TXF1.TF", 7);
  std::memcpy(a.m_szSpotID, "2330.TW", 7);
  std::memset(a.m_szNID, 'Z', 20);  // 19 used
  CStockAttr key;
  key = a;
  CString out;
  EXPECT_EQ(key.GetReadID(out, 1), 4);
  EXPECT_EQ(out, "TXF1");
  EXPECT_EQ(key.GetSpotID(out, 0), 7);
  EXPECT_EQ(key.GetNID(out), 19);
  char buf[20];
  EXPECT_EQ(key.GetReadID(buf, 0), 7);
  EXPECT_STREQ(buf, "TXF1.TF");
  EXPECT_EQ(key.GetID(static_cast<char*>(nullptr), 0), 0);
}

TEST(StockAttrTest, IsMyIDIgnoresCase) {
  CStockAttr key = MakeKey({.id = "1234.XY"});
  EXPECT_EQ(key.IsMyID("1234.xy"), 1);
  EXPECT_EQ(key.IsMyID("1234.XY"), 1);
  // The whole id must match: neither a longer id nor a bare prefix is accepted.
  EXPECT_EQ(key.IsMyID("1234.XYZ"), 0);
  EXPECT_EQ(key.IsMyID("1234"), 0);
  EXPECT_EQ(key.IsMyID(nullptr), 0);
}

TEST(StockAttrTest, CopiesTheRecord) {
  CStockAttr a = MakeKey({.id = "9999.XY", .decimal = 3});
  CStockAttr b;
  b = a;
  EXPECT_EQ(b.GetDecimalPt(), 3);
  EXPECT_EQ(b.IsMyID("9999.XY"), 1);
  CStockAttr c(a);
  // Comparing raw bytes also covers members that no getter above reads.
  EXPECT_EQ(std::memcmp(&c.m_baseAttr, &a.m_baseAttr, sizeof(BaseAttr)), 0);
}

// Symbol-list record of code 2: count, ids of 19 characters, exchange id.
struct SymbolList {
  // The ids start at byte 4 and are 19 bytes apart, so ten end at 194, before the exchange id at
  // 196. An eleventh would end at 213, past the array.
  unsigned char bytes[200] = {};
  SymbolList(int32_t count, std::initializer_list<const char*> ids, int16_t exch) {
    std::memcpy(bytes, &count, 4);
    size_t at = 4;
    for (const char* id : ids) {
      // Blanks fill the rest of the id and no NUL follows it, so a reader must go by the fixed
      // width.
      std::memset(bytes + at, ' ', 19);
      std::memcpy(bytes + at, id, std::strlen(id));
      at += 19;
    }
    std::memcpy(bytes + 196, &exch, 2);
  }
  // The address is good only while the record lives, which is why the test keeps its records in
  // named locals.
  LONG Address() const { return reinterpret_cast<LONG>(bytes); }
};

TEST(StockAttrTest, NotificationConcernsThisSymbol) {
  CStockAttr key = MakeKey({.id = "1234.XY", .exchID = 5});
  int16_t exch5 = 5, exch6 = 6;
  char idRecord[64] = "1234.xy";
  char otherRecord[64] = "4321.XY";
  SymbolList mine(2, {"1111.XY", "1234.XY"}, 5);
  // The id matches here, so the 0 expected must come from the exchange.
  SymbolList otherExch(1, {"1234.XY"}, 6);
  SymbolList empty(0, {}, 5);
  // Only the count claims 11; ten ids are stored. The first one matches, so the 0 expected shows
  // that the count is refused before the ids are searched.
  SymbolList tooMany(11, {"1234.XY", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 5);
  // The largest accepted count, with the match in the last place, at byte 175.
  SymbolList ten(10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1234.XY"}, 5);
  // Codes 7 and 11 get a matching id and still expect 0, so the code decides whether the record is
  // looked at. A zero lParam must give 0 too.
  struct {
    UINT code;
    LONG lParam;
    int want;
  } cases[] = {
      {1, reinterpret_cast<LONG>(&exch5), 1},
      {1, reinterpret_cast<LONG>(&exch6), 0},
      {2, mine.Address(), 1},
      {2, otherExch.Address(), 0},
      {2, empty.Address(), 0},
      {2, tooMany.Address(), 0},
      {2, ten.Address(), 1},
      {3, reinterpret_cast<LONG>(idRecord), 1},
      {46, reinterpret_cast<LONG>(idRecord), 1},
      {24, reinterpret_cast<LONG>(otherRecord), 0},
      {7, reinterpret_cast<LONG>(idRecord), 0},
      {11, reinterpret_cast<LONG>(idRecord), 0},
      {3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(key.OnVQSDataNotify(c.code, c.lParam), c.want);
  }
}

// Carried slots follow the header without gaps: slot 0 at 60 with 20 bytes, slot 3 at 80 with 12,
// total 92. The ids and sizes are packed, so slot 3 lands at index 1, while the offsets keep the
// original slot number.
TEST(StockAttrTest, QuoteLayoutOfCarriedSlots) {
  BaseAttr a{};
  a.m_nHeaderSize = 60;
  a.m_anTickID[0] = 1;
  a.m_anTickSize[0] = 20;
  a.m_abTickInQuote[0] = 1;
  a.m_anTickID[1] = 2;
  a.m_anTickSize[1] = 99;  // not carried
  a.m_anTickID[3] = 4;
  a.m_anTickSize[3] = 12;
  a.m_abTickInQuote[3] = 1;
  CStockAttr key;
  key = a;
  QuoteAttr qa;
  // The fill pattern shows that the call itself clears unused entries and reserved members.
  std::memset(&qa, 0x55, sizeof qa);
  int offsets[25];
  // -7 marks offsets the call must leave alone, those of slots not carried.
  for (int& o : offsets) o = -7;
  EXPECT_EQ(key.GetQuoteAttrAndLength(&qa, offsets), 92);
  EXPECT_EQ(qa.m_nCount, 2);
  EXPECT_EQ(qa.m_nHeaderSize, 60);
  EXPECT_EQ(qa.m_anTickID[0], 1);
  EXPECT_EQ(qa.m_anTickID[1], 4);
  EXPECT_EQ(qa.m_anTickSize[1], 12);
  EXPECT_EQ(qa.m_anTickID[2], 0);
  EXPECT_EQ(qa.m_reserved106[0], 0);
  EXPECT_EQ(offsets[0], 60);
  EXPECT_EQ(offsets[3], 80);
  EXPECT_EQ(offsets[1], -7);
  EXPECT_EQ(key.GetQuoteAttrAndLength(&qa, nullptr), 92);
  EXPECT_EQ(key.GetQuoteAttrAndLength(nullptr, offsets), 0);

  // Any non-zero flag carries its slot, the last slot included.
  a.m_abTickInQuote[0] = 0;
  // The low byte of 0x100 is zero, so a flag narrowed to one byte would lose this slot. The layout
  // becomes 60 + 12 = 72 for slot 24, and 72 + 5 = 77 in total.
  a.m_abTickInQuote[3] = 0x100;
  a.m_anTickID[24] = 9;
  a.m_anTickSize[24] = 5;
  a.m_abTickInQuote[24] = -1;
  key = a;
  // Without this reset, slot 0 would still show 60 from the first layout.
  for (int& o : offsets) o = -7;
  EXPECT_EQ(key.GetQuoteAttrAndLength(&qa, offsets), 77);
  EXPECT_EQ(qa.m_nCount, 2);
  EXPECT_EQ(qa.m_anTickID[0], 4);
  EXPECT_EQ(qa.m_anTickID[1], 9);
  EXPECT_EQ(qa.m_anTickSize[1], 5);
  EXPECT_EQ(qa.m_anTickID[2], 0);
  EXPECT_EQ(offsets[0], -7);
  EXPECT_EQ(offsets[3], 60);
  EXPECT_EQ(offsets[24], 72);
}

// Any non-zero flag value carries its slot alone, whichever of its bytes
// holds the bits, in every slot.
TEST(StockAttrTest, EveryNonZeroFlagValueCarriesItsSlotAlone) {
  // The values put bits in each of the four bytes in turn, the sign bit included, and finally in
  // all of them.
  const int32_t values[] = {1, 0x80, 0x100, 0x8000, 0x10000, 0x1000000, INT32_MIN, -1};
  for (int slot = 0; slot < 25; ++slot) {
    for (int32_t value : values) {
      BaseAttr a{};
      a.m_nHeaderSize = 10;
      // All slots get an id and a size, so the flag alone sets one apart: 10 + 4 = 14 means
      // exactly one was carried.
      for (int i = 0; i < 25; ++i) a.m_anTickID[i] = int16_t(i + 1), a.m_anTickSize[i] = 4;
      a.m_abTickInQuote[slot] = value;
      CStockAttr key;
      key = a;
      QuoteAttr qa;
      int offsets[25] = {};
      SCOPED_TRACE("slot " + std::to_string(slot) + " flag " + std::to_string(value));
      EXPECT_EQ(key.GetQuoteAttrAndLength(&qa, offsets), 14);
      EXPECT_EQ(qa.m_nCount, 1);
      EXPECT_EQ(qa.m_anTickID[0], slot + 1);
      EXPECT_EQ(offsets[slot], 10);
    }
  }
}

ExtendedAttr MakeExt(int id, const char* text) {
  ExtendedAttr e{};
  e.m_nID = int16_t(id);
  // strncpy zero-fills the rest, but writes no terminator when the text fills the array.
  std::strncpy(e.m_szText, text, sizeof e.m_szText);
  return e;
}

class ExtAttrTest : public ::testing::Test {
 protected:
  // The market is one shared object, so it is reset on both sides of a test to keep attributes and
  // forced failures from reaching another.
  void SetUp() override { vq::Market::Get().Reset(); }
  void TearDown() override { vq::Market::Get().Reset(); }
};

TEST_F(ExtAttrTest, ReadsOneAttributeFromTheEngine) {
  ExtendedAttr full{};
  full.m_nID = 8;
  std::memset(full.m_szText, 'x', sizeof full.m_szText);  // no NUL inside
  vq::Market::Get().SetExtendedAttrs("1234.XY", {MakeExt(3, "V3='125' V4='C'"), full});
  CStockAttr key = MakeKey({.id = "1234.XY"});
  CString value = "old";
  EXPECT_EQ(key.GetExtAttrField(3, "V4", value), 1);
  EXPECT_EQ(value, "C");
  // A failed lookup also empties the output, so no old value survives.
  EXPECT_EQ(key.GetExtAttrField(3, "V9", value), 0);
  EXPECT_EQ(value, "");
  EXPECT_EQ(key.GetExtAttrField(5, "V3", value), 0);
  EXPECT_EQ(key.GetExtAttrField(8, "x", value), 0);
  vq::Market::Get().FailCall("VQGetExtendAttr");
  // The same lookup succeeded above, so this 0 shows that the engine is asked again.
  EXPECT_EQ(key.GetExtAttrField(3, "V4", value), 0);
  CStockAttr noId;
  EXPECT_EQ(noId.GetExtAttrField(3, "V4", value), 0);
}

TEST_F(ExtAttrTest, InnerValueBaseOfSupportedKeys) {
  // Both attributes belong to one id, so the key's types choose between them: type 9 reads
  // attribute 3 (4500), type 1 with subtype 2 reads attribute 101 (3800).
  vq::Market::Get().SetExtendedAttrs("W1.XY", {MakeExt(3, "V3='4500'"), MakeExt(101, "V3='3800'")});
  CStockAttr type9 = MakeKey({.id = "W1.XY", .symbolType = 9});
  EXPECT_EQ(type9.GetInnerValueBase(), 4500);
  EXPECT_EQ(type9.GetInnerValueBaseStr(), "4500");
  CStockAttr warrant = MakeKey({.id = "W1.XY", .symbolType = 1, .subType = 2});
  EXPECT_TRUE(warrant.IsSupportInnerValueField());
  EXPECT_EQ(warrant.GetInnerValueBase(), 3800);
  CStockAttr plain = MakeKey({.id = "W1.XY", .symbolType = 1});
  EXPECT_FALSE(plain.IsSupportInnerValueField());
  EXPECT_EQ(plain.GetInnerValueBase(), NO_VALUE);
  EXPECT_EQ(plain.GetInnerValueBaseStr(), "");
  // The type is supported but the engine has nothing for this id, which also gives NO_VALUE.
  CStockAttr absent = MakeKey({.id = "W2.XY", .symbolType = 9});
  EXPECT_EQ(absent.GetInnerValueBase(), NO_VALUE);
}

}  // namespace
