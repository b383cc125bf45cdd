// GetField: the header, the carried ticks, the symbol-type rules, the
// stock-info fallback and the companion key.
#include <string>
#include <vector>

#include "fields/FieldFixture.h"

namespace {

using zutest::FieldTest;
using zutest::HeaderExtent;
using zutest::HeaderRecord;
using zutest::MakeAttr;
using zutest::TickRecord;

constexpr long kSpreadNoValue = -999999999;

BaseAttr WithHeader(BaseAttr a, int type, int size = 0) {
  a.m_nHeaderType = int16_t(type);
  a.m_nHeaderSize = int16_t(size > 0 ? size : HeaderExtent(type));
  return a;
}

TEST_F(FieldTest, KeyWithoutQuoteAnswersComputedFieldsOnly) {
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("2330.TW", 1, {{1, 1, 29, true}}), 2);
  market().AddSymbol(attr);
  ASSERT_EQ(key.Setup("2330.TW", 1, nullptr, "test"), 1);
  ASSERT_FALSE(key.IsQuoteValid());
  for (int f : {3, 5, 6, 48, 49, 52, 78, 79, 80, 106, 117, 141, 226, 322, 863}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(key.GetField(Field(f)), NO_VALUE);
  }
  // An absent term counts 0 in these sums, which a 0 passes.
  EXPECT_EQ(key.GetField(Field(858)), 0);
  EXPECT_EQ(key.GetField(Field(859)), 0);
  // The stock-info fallback answers 1 when the service has nothing.
  EXPECT_EQ(key.GetField(Field(186)), 1);
}

TEST_F(FieldTest, HeaderFieldsByHeaderType) {
  struct {
    int headerType;
    std::vector<std::pair<int, double>> header;
    int field;
    long want;
  } cases[] = {
      {1, {{6, 10050}}, 6, 10050},
      {1, {{4, -2}}, 4, -2},             // 16-bit at byte 9
      {7, {{3, 1700000000}}, 3, 1700000000},
      {7, {}, 4, NO_VALUE},              // the prologue alone
      {9, {{48, 1234}, {52, 99}}, 48, 1234},
      {27, {{532, 7}, {6, 321}}, 6, 321},
      {2, {{168, 4294967295.0}}, 168, 4294967295L},  // unsigned in type 2
      {21, {{168, -1}}, 168, -1},
      {2, {{129, 12.75}}, 129, 12},      // a double, cut toward zero
      {2, {{129, -12.75}}, 129, -12},
      {2, {{129, 1e300}}, 129, NO_VALUE},  // beyond a long
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.headerType << " field " << c.field);
    const std::string id = "H" + std::to_string(n++) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str()), c.headerType);
    CStockKey key;
    Serve(key, attr, HeaderRecord(c.headerType, attr.m_nHeaderSize, c.header));
    EXPECT_EQ(key.GetField(Field(c.field)), c.want);
  }
}

TEST_F(FieldTest, TextFieldIsTheAddressOfItsTextInTheRecord) {
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("2330.TW"), 2);
  std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
  std::memcpy(header.data() + 240, "VOL 12.5", 8);
  Serve(key, attr, header);
  const long v = key.GetField(Field(261));
  EXPECT_EQ(v, long(reinterpret_cast<uintptr_t>(key.GetQuoteMember().m_pQuote + 240)));
  EXPECT_STREQ(reinterpret_cast<const char*>(v), "VOL 12.5");
}

TEST_F(FieldTest, HeaderFieldBeyondTheHeaderSizeIsNotRead) {
  // Header type 1 lays fields 501-506 out up to byte 79; a 64-byte header
  // ends before 503, and the carried tick behind it is not header.
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("2330.TW", 1, {{2, 1, 29, true}}), 1, 64);
  std::vector<BYTE> header(64, 0);
  std::vector<BYTE> full = HeaderRecord(1, 79, {{501, 11}, {502, 12}, {503, 13}});
  std::memcpy(header.data(), full.data(), 64);
  auto tick = TickRecord(1, 29, {{47, 33333}, {48, 4444}, {51, 55}, {52, 66}});
  Serve(key, attr, header, {{2, tick}});
  EXPECT_EQ(key.GetField(Field(501)), 11);
  EXPECT_EQ(key.GetField(Field(502)), 12);  // bytes 59..62
  EXPECT_EQ(key.GetField(Field(503)), NO_VALUE);
  EXPECT_EQ(key.GetField(Field(506)), NO_VALUE);
  EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), 4444);
}

// A text is read on to its NUL: one that is its record's last field and
// has no NUL before the record ends is no value, in the quote's carried
// tick and in the tick series alike (its display ran past the record).
TEST_F(FieldTest, TextWithoutANulBeforeTheRecordEndsIsNoValue) {
  // Tick type 25 is one text, field 105, from byte 0 to the record's end.
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "NUL inside" : "no NUL");
    CStockKey key;
    BaseAttr attr = WithHeader(MakeAttr(ended ? "2330.TW" : "2317.TW", 1, {{7, 25, 8, true}}), 1, 64);
    attr.m_anTickExtent[0] = 1;  // a sequence series
    std::vector<BYTE> tick(8, 'A');
    if (ended) tick[5] = 0;
    Serve(key, attr, std::vector<BYTE>(64, 0), {{7, tick}});
    ASSERT_EQ(key.AddTickID(7), 0);
    key.UpdateQuote();
    ASSERT_EQ(key.GetTickCurrentIndex(7), 1);
    const long carried = key.GetField(Field(105));
    const long series = key.GetTickField(7, 0, Field(105));
    if (ended) {
      ASSERT_NE(carried, NO_VALUE);
      ASSERT_NE(series, NO_VALUE);
      EXPECT_STREQ(reinterpret_cast<const char*>(carried), "AAAAA");
      EXPECT_STREQ(reinterpret_cast<const char*>(series), "AAAAA");
    } else {
      EXPECT_EQ(carried, NO_VALUE);
      EXPECT_EQ(series, NO_VALUE);
    }
    CString text;
    key.GetFieldString(Field(105), text, 0);
    key.GetTickFieldString(7, 0, Field(105), text, 0);
  }
}

TEST_F(FieldTest, LastPriceOfSymbolType17IsTheBestBid) {
  for (int type : {17, 1}) {
    SCOPED_TRACE(type);
    CStockKey key;
    const std::string id = "S" + std::to_string(type) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str(), type, {{2, 1, 29, true}}), 12);
    auto header = HeaderRecord(12, attr.m_nHeaderSize, {{49, 555}, {50, 560}});
    auto tick = TickRecord(1, 29, {{48, 777}, {49, 1}});
    Serve(key, attr, header, {{2, tick}});
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), type == 17 ? 555 : 777);
    EXPECT_EQ(key.GetField(FIELD_BEST_BID_PRICE), 555);
  }
}

TEST_F(FieldTest, SpreadSymbolNoValueMarksAndZeroLastPrice) {
  // Symbol type 6, sub type 1: -999999999 is no value, and the ticks are
  // not asked; a 0 last price counts only once trades have arrived.
  BaseAttr base = WithHeader(MakeAttr("SP.TW", 6, {{1, 1, 29, true}}), 9);
  base.m_nSubType = 1;
  {
    CStockKey key;
    auto header = HeaderRecord(9, base.m_nHeaderSize, {{5, '4'}, {48, kSpreadNoValue}, {6, kSpreadNoValue}});
    auto tick = TickRecord(1, 29, {{48, 1500}});
    Serve(key, base, header, {{1, tick}});
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), NO_VALUE);
    EXPECT_EQ(key.GetField(FIELD_REF_PRICE), NO_VALUE);
  }
  market().Reset();
  {
    CStockKey key;
    auto header = HeaderRecord(9, base.m_nHeaderSize, {{5, '4'}, {48, 0}, {6, 0}});
    Serve(key, base, header);
    EXPECT_EQ(key.GetTickCurrentIndex(1), 0);
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), NO_VALUE);  // and the empty carried tick gives none
    EXPECT_EQ(key.GetField(FIELD_REF_PRICE), 0);           // zero prices count for this symbol
  }
  market().Reset();
  {
    CStockKey key;
    auto header = HeaderRecord(9, base.m_nHeaderSize, {{5, '4'}, {48, 0}});
    auto tick = TickRecord(1, 29, {{48, 0}, {51, kSpreadNoValue}});
    Serve(key, base, header, {{1, tick}});
    ASSERT_GE(key.AddTickID(1), 0);
    key.UpdateQuote();
    ASSERT_EQ(key.GetTickCurrentIndex(1), 1);
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), 0);
    EXPECT_EQ(key.GetField(FIELD_TICK_VOLUME), NO_VALUE);  // the mark inside a carried tick
  }
}

TEST_F(FieldTest, StatusOfSymbolTypes6And9DecidesVolumeOrTrade) {
  // Status '4' or '5': no total volume at all. Any other status: the
  // header's trade fields do not count, a carried trade tick still does.
  struct {
    int symbolType;
    char status;
    long want47, want48, want51, want52;
    bool carried = true;  // a trade tick carried in the quote record
  } cases[] = {
      {9, '4', 300, 200, 9, NO_VALUE},
      {9, '5', 300, 200, 9, NO_VALUE},
      {9, 'A', 1, 2, 9, 100},
      {9, 'A', NO_VALUE, NO_VALUE, NO_VALUE, 100, false},
      {6, '4', 300, 200, 9, NO_VALUE},
      {6, 0, 1, 2, 9, 100},
      {6, 0, NO_VALUE, NO_VALUE, NO_VALUE, 100, false},
      {1, 'A', 300, 200, 9, 100},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.symbolType << " status " << int(c.status) << " carried "
                                    << c.carried);
    const std::string id = "ST" + std::to_string(n++) + ".TW";
    CStockKey key;
    BaseAttr attr = WithHeader(c.carried ? MakeAttr(id.c_str(), c.symbolType, {{2, 1, 29, true}})
                                         : MakeAttr(id.c_str(), c.symbolType),
                               9);
    auto header = HeaderRecord(9, attr.m_nHeaderSize, {{5, c.status}, {47, 300}, {48, 200}, {52, 100}});
    auto tick = TickRecord(1, 29, {{47, 1}, {48, 2}, {51, 9}, {52, 7}});
    if (c.carried)
      Serve(key, attr, header, {{2, tick}});
    else
      Serve(key, attr, header);
    EXPECT_EQ(key.GetField(FIELD_TICK_TIME), c.want47);
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), c.want48);
    EXPECT_EQ(key.GetField(FIELD_TICK_VOLUME), c.want51);
    EXPECT_EQ(key.GetField(FIELD_VOLUME), c.want52);
  }
}

TEST_F(FieldTest, Field861OfSymbolType9IsNotTakenFromTicks) {
  for (int type : {9, 1}) {
    SCOPED_TRACE(type);
    CStockKey key;
    const std::string id = "F" + std::to_string(type) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str(), type, {{60, 68, 30, true}}), 1);
    auto header = HeaderRecord(1, attr.m_nHeaderSize, {{5, '4'}});
    auto tick = TickRecord(68, 30, {{861, 4321}});
    Serve(key, attr, header, {{60, tick}});
    EXPECT_EQ(key.GetField(Field(861)), type == 9 ? NO_VALUE : 4321);
  }
}

TEST_F(FieldTest, ExchangeRulesForStatusAndTradeTime) {
  struct {
    int exchange;
    int headerType;
    std::vector<std::pair<int, double>> header;
    int field;
    long want;
  } cases[] = {
      {7, 1, {{5, 'A'}, {532, 11}}, 5, 11},
      {7, 1, {{5, 'A'}, {532, 10}}, 5, 10},
      {7, 1, {{5, 'A'}, {532, 13}}, 5, 'A'},
      {1, 1, {{5, 'A'}, {532, 11}}, 5, 'A'},
      {3, 3, {{3, 1700000000}, {125, 1700003600}}, 3, 1700003600},
      {4, 3, {{3, 1700000000}, {125, 1700003600}}, 3, 1700003600},
      {3, 3, {{3, 1700000000}, {125, 0xE0FF}}, 3, 1700000000},
      {3, 3, {{3, 1700000000}, {125, 0}}, 3, 1700000000},
      {3, 3, {{3, 1700000000}, {125, -5}}, 3, 1700000000},
      {1, 3, {{3, 1700000000}, {125, 1700003600}}, 3, 1700000000},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "exchange " << c.exchange << " row " << n);
    const std::string id = "E" + std::to_string(n++) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str()), c.headerType);
    attr.m_nExchID = int16_t(c.exchange);
    CStockKey key;
    Serve(key, attr, HeaderRecord(c.headerType, attr.m_nHeaderSize, c.header));
    EXPECT_EQ(key.GetField(Field(c.field)), c.want);
  }
}

TEST_F(FieldTest, CarriedTicksAreWalkedInSlotOrder) {
  // Slot 0 carried (29 bytes), slot 1 not carried, slot 2 carried: a field
  // only slot 2 has lies at the header size plus 29.
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("W.TW", 1, {{2, 1, 29, true}, {5, 4, 8, false}, {12, 12, 12, true}}), 1);
  auto header = HeaderRecord(1, attr.m_nHeaderSize, {});
  auto t0 = TickRecord(1, 29, {{47, 34200}, {48, 1010}});
  auto t1 = TickRecord(4, 8, {{47, 1}, {54, 3}});
  auto t2 = TickRecord(12, 12, {{47, 34300}, {72, 640}, {74, 320}});
  Serve(key, attr, header, {{2, t0}, {5, t1}, {12, t2}});
  const KeyGuide& g = key.GetQuoteMember();
  int32_t at;
  std::memcpy(&at, g.m_pQuote + attr.m_nHeaderSize + 29 + 4, 4);
  ASSERT_EQ(at, 640);
  EXPECT_EQ(key.GetField(FIELD_BID_DEPTH_TOTAL), 640);
  EXPECT_EQ(key.GetField(FIELD_ASK_DEPTH_TOTAL), 320);
  EXPECT_EQ(key.GetField(FIELD_TICK_TIME), 34200);  // the first slot that has it
  EXPECT_EQ(key.GetField(Field(54)), NO_VALUE);     // only in the slot not carried
}

TEST_F(FieldTest, CarriedTickOfUnknownTypeEndsTheWalk) {
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("U.TW", 1, {{2, 79, 8, true}, {12, 12, 12, true}}), 1);
  auto t2 = TickRecord(12, 12, {{72, 640}});
  Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}), {{12, t2}});
  EXPECT_EQ(key.GetField(FIELD_BID_DEPTH_TOTAL), NO_VALUE);
  EXPECT_EQ(key.CheckValidField(FIELD_BID_DEPTH_TOTAL), 0);
}

TEST_F(FieldTest, ZeroPricesOfTickIdOneAreNoValue) {
  for (int tickId : {1, 2}) {
    SCOPED_TRACE(tickId);
    CStockKey key;
    const std::string id = "Z" + std::to_string(tickId) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str(), 1, {{tickId, 1, 29, true}}), 1);
    auto tick = TickRecord(1, 29, {{47, 0}, {48, 0}, {49, 0}, {50, 0}, {51, 0}});
    Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}), {{tickId, tick}});
    const long zeroPrice = tickId == 1 ? NO_VALUE : 0;
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), zeroPrice);
    EXPECT_EQ(key.GetField(FIELD_BEST_BID_PRICE), zeroPrice);
    EXPECT_EQ(key.GetField(FIELD_BEST_ASK_PRICE), zeroPrice);
    EXPECT_EQ(key.GetField(FIELD_TICK_VOLUME), 0);  // not a price
    EXPECT_EQ(key.GetField(FIELD_TICK_TIME), 0);
  }
}

TEST_F(FieldTest, ZeroPricesOfACarriedTickOfASpreadSymbol) {
  // Symbol type 6, sub type 1: a carried 0 price counts once trade series 1
  // holds records, whatever the slot's tick id; other symbols go by tick id 1.
  struct {
    int subType;
    bool seriesHeld;
    long want;
  } cases[] = {{1, false, NO_VALUE}, {1, true, 0}, {0, true, NO_VALUE}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub type " << c.subType << " held " << c.seriesHeld);
    market().Reset();
    CStockKey key;
    const std::string id = "ZS" + std::to_string(n++) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str(), 6, {{1, 1, 29, true}}), 1);
    attr.m_nSubType = int16_t(c.subType);
    auto tick = TickRecord(1, 29, {{47, 34200}, {48, 0}, {49, 0}, {50, 0}});
    Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}), {{1, tick}});
    if (c.seriesHeld) {
      ASSERT_GE(key.AddTickID(1), 0);
      key.UpdateQuote();
      ASSERT_EQ(key.GetTickCurrentIndex(1), 1);
    }
    EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), c.want);
    EXPECT_EQ(key.GetField(FIELD_BEST_BID_PRICE), c.want);
    EXPECT_EQ(key.GetField(FIELD_BEST_ASK_PRICE), c.want);
    EXPECT_EQ(key.GetField(FIELD_TICK_TIME), 34200);
  }
}

TEST_F(FieldTest, Field871ComesOnlyFromTickId59) {
  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("T.TW", 1, {{58, 68, 30, true}, {59, 68, 30, true}}), 1);
  auto a = TickRecord(68, 30, {{871, 'a'}, {861, 1}});
  auto b = TickRecord(68, 30, {{871, 'b'}, {861, 2}});
  Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}), {{58, a}, {59, b}});
  EXPECT_EQ(key.GetField(Field(871)), 'b');
  EXPECT_EQ(key.GetField(Field(865)), 'a');  // same byte, any slot
  EXPECT_EQ(key.GetField(Field(861)), 1);
}

std::string TradeInfo(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Result><Symbol>" + items + "</Symbol></Result>";
}

TEST_F(FieldTest, Field186FallsBackOnTheStockInfo) {
  struct {
    const char* info;  // column 5 of the trade info, or null for no row
    long want;
  } cases[] = {{"250", 250}, {"0", 1}, {"x", 1}, {"-3", -3}, {nullptr, 1}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info ? c.info : "(none)");
    zustock::detail::FinishLibrary();
    market().Reset();
    const std::string id = "I" + std::to_string(n++);
    market().SetTradeInfo("2", TradeInfo(c.info ? "<Item ID=\"" + id + "\" V5=\"" + c.info + "\"/>" : ""));
    CStockKey key;
    BaseAttr attr = WithHeader(MakeAttr((id + ".TW").c_str()), 1);
    attr.m_nExchID = 2;
    Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}));
    EXPECT_EQ(key.GetField(Field(186)), c.want);
  }
}

TEST_F(FieldTest, Field128KeepsAPositiveHeaderValue) {
  for (long v : {7L, 0L, -4L}) {
    SCOPED_TRACE(v);
    CStockKey key;
    const std::string id = "L" + std::to_string(v + 10) + ".TW";
    BaseAttr attr = WithHeader(MakeAttr(id.c_str()), 2);
    Serve(key, attr, HeaderRecord(2, attr.m_nHeaderSize, {{128, double(v)}}));
    // Field 128 is no column of the info service, so a fallback gives 1.
    EXPECT_EQ(key.GetField(Field(128)), v >= 1 ? v : 1);
  }
}

TEST_F(FieldTest, VolatilityAndRatioVolumeComeFromTheCompanion) {
  BaseAttr other = WithHeader(MakeAttr("B.TW", 1, {{22, 29, 16, true}, {2, 1, 29, true}}), 1);
  market().AddSymbol(other);
  market().SetQuote("B.TW", HeaderRecord(1, other.m_nHeaderSize, {}).data(), other.m_nHeaderSize);
  auto vol = TickRecord(29, 16, {{47, 1}, {141, 2500}, {145, 1200}, {185, 3}});
  auto trade = TickRecord(1, 29, {{48, 8800}});
  market().AppendTicks("B.TW", 22, vol.data(), 1);
  market().AppendTicks("B.TW", 2, trade.data(), 1);

  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("A.TW"), 1);
  Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}));
  ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
  key.UpdateQuote();
  ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  EXPECT_EQ(key.GetRelatedStockKey()->GetField(FIELD_LAST_PRICE), 8800);

  EXPECT_EQ(key.GetField(FIELD_VOLATILITY), 2500);
  EXPECT_EQ(key.GetField(FIELD_RATIO_VOL), 1200);
  EXPECT_EQ(key.GetField(FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetField(Field(185)), NO_VALUE);
  EXPECT_EQ(key.fnCanFindOtherSockkeyKey(FIELD_VOLATILITY), 1);
  EXPECT_EQ(key.fnCanFindOtherSockkeyKey(FIELD_RATIO_VOL), 1);
  EXPECT_EQ(key.fnCanFindOtherSockkeyKey(FIELD_LAST_PRICE), 0);
}

TEST_F(FieldTest, OwnVolatilityComesBeforeTheCompanions) {
  BaseAttr other = WithHeader(MakeAttr("B.TW", 1, {{22, 29, 16, true}}), 1);
  market().AddSymbol(other);
  market().SetQuote("B.TW", HeaderRecord(1, other.m_nHeaderSize, {}).data(), other.m_nHeaderSize);
  auto vol = TickRecord(29, 16, {{141, 2500}});
  market().AppendTicks("B.TW", 22, vol.data(), 1);

  CStockKey key;
  BaseAttr attr = WithHeader(MakeAttr("A.TW", 1, {{22, 29, 16, true}}), 1);
  auto own = TickRecord(29, 16, {{141, 1700}});
  Serve(key, attr, HeaderRecord(1, attr.m_nHeaderSize, {}), {{22, own}});
  ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
  key.UpdateQuote();
  EXPECT_EQ(key.GetField(FIELD_VOLATILITY), 1700);
}

}  // namespace
