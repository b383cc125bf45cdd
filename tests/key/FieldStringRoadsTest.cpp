// GetFieldString of a key: the roads of plain quote values, prices,
// changes, texts and the server stock info, as (field, mode) -> (text,
// result) tables over one hand-made quote record each.
#include "fields/FieldStringFixture.h"

namespace {

using zutest::DisplayTest;
using zutest::ExpectShown;
using zutest::ExtAttrOf;

constexpr long kNo = NO_VALUE;
// Noon of 2 January 2024 at UTC+8, in seconds since 1970.
constexpr double kNoon20240102 = 1704168000;

// The newest trade of tick series 1, carried in the quote record.
std::vector<BYTE> Trade(double last, double bid = 0, double ask = 0) {
  return zutest::LayoutRecord(zustock::detail::TickLayout(1), 29, {{47, 33000}, {48, last}, {49, bid}, {50, ask}});
}

TEST_F(DisplayTest, QuoteFieldsOfHeaderType2) {
  CStockKey key;
  BaseAttr attr = Attr("2330.TW", 1, 2, {{1, 1, 29, true}});
  attr.m_nLotSize = 1000;
  attr.m_nDate183 = 20240103;
  Serve(key, attr,
        {{3, kNoon20240102}, {6, 10000}, {8, 11000}, {9, 10000}, {16, 7}, {181, 1234}, {126, 1},
         {168, 4294967295.0}, {14, 3}, {15, 1}, {468, 10150}, {228, 10100}, {850, 10000}, {851, 1100}, {852, 1000},
         {17, 1000}, {27, 1005}, {22, 10}, {23, 20}, {24, NO_VALUE}, {25, 40}, {26, 50},
         {32, 5}, {33, 5}, {34, 5}, {35, 5}, {36, 5}, {5, '3'}},
        {{304, "12.5   "}}, {{1, Trade(10150, 1000, 1005)}});
  ExpectShown(key, {
      {48, 0, "101.5", 10150},       // band 10000-50000 steps 0.05
      {6, 0, "100.0", 10000},
      {78, 0, "+1.50", 150},          // change: decimals of the lowest band
      {78, 1, "1.50", 150},
      {79, 0, "+1.50%", 150},
      {79, 1, "1.50%", 150},
      {79, 2, "+1.50", 150},
      {79, 3, "--", 150},
      {225, 0, "+10.00", kNo},        // amplitude (high - low) / reference
      {873, 0, "+1.00", 5},         // (1100 - 1000) / 10000
      {16, 0, "7", 7},
      {181, 0, "12.34", 1234},
      {126, 0, "UNNNNNNNNNNN", 1},
      {168, 0, "EEEEEEEEEEEE", 4294967295L},
      {80, 0, "75.00%", 75000},
      {302, 0, "25.00", 75000},      // the ratio's mode-1 text without "%"
      {479, 0, "+1.50", 150},
      {480, 0, "+1.50%", 150},
      {480, 1, "1.50%", 150},
      {864, 0, "+1.00%", 100},
      {322, 0, "+0.05", 5},          // 10.05 - 10.00
      {319, 0, "0.50", 0},
      {219, 0, "12.5", 4},
      {72, 0, "120", 120},           // level 3 has no value and is left out
      {74, 0, "25", 25},
      {163, 0, "95", 95},
      {180, 0, "65.52", 6551},       // (120 - 25) / (120 + 25)
      {176, 0, "1000", 1000},
      {272, 0, "--", kNo},           // the margin engine's
      {393, 0, "CALL", '3'},
      {212, 0, "2024/01/03", 20240103},
      {211, 0, "2024/01/03", 20240103},
      {254, 0, "2", 2},              // one day before expiry, both days counted
      {3, 0, "2024/01/02", long(kNoon20240102)},
      {1, 0, "2330", kNo},
      {1, 1, "2330.TW", kNo},
      {2, 0, "TEST NAME", kNo},
      {155, 0, "TEST NAME", kNo},
      {81, 0, "", 0},
      {146, 0, "--", kNo},           // symbol type 9 only
      {373, 0, "--", kNo},           // a warrant's field
      {103, 0, "--", kNo},           // symbol type 17 only
  });
}

TEST_F(DisplayTest, MissingValuesGiveDashesOrTheStatedEmptyText) {
  CStockKey key;
  Serve(key, Attr("2330.TW", 1, 7), {});
  ExpectShown(key, {
      {48, 0, "--", kNo},
      {78, 0, "--", kNo},
      {79, 0, "--", kNo},
      {72, 0, "--", kNo},
      {163, 0, "--", kNo},
      {180, 0, "--", kNo},
      {126, 0, "--", kNo},
      {16, 0, "0", kNo},
      {128, 0, "1", 1},              // the info service's fallback unit
      {215, 0, "", kNo},             // quiet info-service fields
      {310, 0, "", kNo},
      {169, 0, "--", kNo},
      {131, 0, "--", kNo},
      {132, 0, "--", kNo},
      {300, 0, "--", kNo},
      {326, 0, "--", kNo},
      {254, 0, "--", kNo},
      {176, 0, "--", kNo},           // a lot size of 0
      {225, 0, "--", kNo},
      {319, 0, "--", kNo},
      {322, 0, "--", kNo},
      {199, 0, "--", kNo},
  });
}

TEST_F(DisplayTest, ServerStockInfoRoads) {
  CStockKey key;
  BaseAttr attr = Attr("2330.TW", 1, 2, {{1, 1, 29, true}});
  attr.m_nLotSize = 1000;
  Serve(key, attr,
        {{131, 1e9}, {154, 0.1234}, {153, 1234}, {188, 2.5}, {303, 20}, {323, 100}, {324, 200},
         {325, 300}, {299, 20240102}, {358, 20241231}, {462, kNoon20240102}, {463, 57599}, {52, 5000},
         {275, 1.234}, {383, 1.23456}, {3008, 12.34}, {129, -0.5}, {162, 0.02999999999}, {487, 0}, {488, 7},
         {489, -5}},
        {{1086, "HELLO"}, {1286, "12/31"}}, {{1, Trade(5505)}});
  ExpectShown(key, {
      {48, 0, "55.0", 5505},
      {131, 0, "1000000000", 1000000000},
      {132, 0, "550.0", 550},        // 55.0 * 1e9 in units of 1e8
      {154, 0, "12.34", 1234},
      {162, 0, "3.00", 299},         // the record's value times 10000, cut as it is
      {153, 0, "12.34", 1234},
      {188, 0, "2.50", 2},
      {205, 0, "22.00", 5},          // 55.0 / 2.50
      {206, 0, "2.75", 4},           // 55.0 / 20.00
      {323, 0, "100", 100},
      {326, 0, "600", 3},
      {329, 0, "0", 1},              // 327 - 328, both 0
      {299, 0, "2024/01/02", 20240102},
      {358, 0, "2024/12/31", 20241231},
      {462, 0, "2024/01/02", 20240102},
      {463, 0, "--", kNo},           // 57599 is no date
      {134, 0, "HELLO", 5},
      {481, 0, "12/31", 1231},
      {300, 0, "0.50", 4},           // 5000 lots of 1000 of 1e9 shares
      {275, 0, "1.23", 1},
      {383, 0, "1.235", 1},
      {3008, 0, "12.34", 1234},
      {129, 0, "-0.50", -1},
      {130, 0, "0.00", 1},
      {487, 0, "--", 0},             // not above 0: "--", the number kept
      {488, 0, "7", 7},
      {489, 0, "--", -5},
  });
  CString text;
  EXPECT_EQ(key.GetServerStockInfoString(Field(462), text), 8.0);
  EXPECT_STREQ(text, "20240102");
  EXPECT_EQ(key.GetServerStockInfoString(Field(463), text), NO_VALUE_DOUBLE);
  EXPECT_STREQ(text, "--");
}

TEST_F(DisplayTest, DoubleFieldsOfTheRecord) {
  CStockKey key;
  BaseAttr attr = Attr("2330.TW", 1, 4);
  Serve(key, attr, {{66, 1.5}, {114, 0.12345}, {142, 0.1234}, {147, 0.5}, {148, 0}, {217, -2.99999995}});
  struct {
    int field;
    const char* text;
    double result;
  } cases[] = {
      {66, "+1.50", 1.5},
      {114, "0.1235", 0.12345},
      {142, "12.34", 12.34},
      {147, "0.50", 0.5},
      {148, "0.00", 0},
      {143, "0.0000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    CString text("unset");
    EXPECT_DOUBLE_EQ(key.GetDoubleFieldString(Field(c.field), text), c.result);
    EXPECT_STREQ(text, c.text);
  }
  // A value of the record is cut toward zero as it is: -2.99999995 gives -2.
  ExpectShown(key, {{66, 0, "+1.50", 1}, {147, 0, "0.50", 0}, {217, 0, "-3.00", -2}});
}

// A percent of 0 shows "--" but keeps its number, d * 100 = 0 (unlike the
// server dates, where 0 is no value).
TEST_F(DisplayTest, PercentDoubleOfZeroShowsDashes) {
  CStockKey key;
  Serve(key, Attr("2330.TW", 1, 4), {{142, 0}});
  CString text("unset");
  EXPECT_EQ(key.GetDoubleFieldString(Field(142), text), 0.0);
  EXPECT_STREQ(text, "--");
}

TEST_F(DisplayTest, StatusOfSymbolType6HidesTheVolume) {
  CStockKey key;
  Serve(key, Attr("TX.TW", 6, 9), {{5, '4'}, {52, 99}, {48, 1234}});
  CString text("unset");
  EXPECT_EQ(key.GetDoubleFieldString(FIELD_VOLUME, text), NO_VALUE_DOUBLE);
  EXPECT_STREQ(text, "unset");  // the text is the caller's
}

TEST_F(DisplayTest, SpecialPriceShowsTheHostText) {
  CStockKey key;
  Serve(key, Attr("TX.TW", 6, 2), {{17, 999999999}, {27, 1000}, {6, 1000}});
  ExpectShown(key, {{17, 0, "MKT", 999999999}, {27, 0, "10.00", 1000}});
}

TEST_F(DisplayTest, CurrencyPairQuote) {
  CStockKey key;
  BaseAttr attr = Attr("EURUSD.FX", 17, 12);
  attr.m_nDecimal = 4;
  attr.m_nSpreadType = 0;
  Serve(key, attr, {{49, 12345}, {50, 12347}});
  ExpectShown(key, {{103, 0, "1.2345/47", 12345}});
}

TEST_F(DisplayTest, MarketValueAndCurrencyPairRules) {
  CStockKey key;
  CString text;
  EXPECT_EQ(key.GetMarketValueString(12345678901.0, text), 123);
  EXPECT_STREQ(text, "123.5");
  EXPECT_EQ(key.GetMarketValueString(0, text), -1);
  EXPECT_STREQ(text, "--");
}

TEST_F(DisplayTest, WarrantAttributeFields) {
  CStockKey key;
  BaseAttr attr = Attr("0301.TW", 1, 1, {{1, 1, 29, true}});
  attr.m_nSubType = 2;
  Serve(key, attr, {{6, 250}}, {}, {{1, Trade(250)}},
        {ExtAttrOf(101, "V2='0.5' V3='45.5' V4='C' V5='20240131'")});
  ExpectShown(key, {
      {207, 0, "C", 1},
      {209, 0, "0.5", 3},
      {210, 0, "45.5", 4},
      {211, 0, "2024/01/31", 20240131},
      {374, 0, "50.50", kNo},        // 45.5 + 2.50 / 0.5
      {373, 0, "--", kNo},           // needs the underlying's key
      {213, 0, "--", kNo},
      {114, 0, "--", kNo},
      {137, 0, "--", kNo},
  });
}

// A call warrant (strike 45.50, ratio 0.5, reference 2.50) with the given
// last price, on an underlying at 50.00.
class WarrantTest : public DisplayTest {
 protected:
  void ServeWarrant(CStockKey& key, double last) {
    BaseAttr stock = Attr("B.TW", 1, 1, {{1, 1, 29, true}});
    market().AddSymbol(stock);
    std::vector<BYTE> header(size_t(stock.m_nHeaderSize), 0);
    market().SetQuote("B.TW", header.data(), int(header.size()));
    FeedRecords(stock, 1, Trade(5000));
    BaseAttr attr = Attr("0301.TW", 1, 1, {{1, 1, 29, true}});
    attr.m_nSubType = 2;
    Serve(key, attr, {{6, 250}}, {}, {{1, Trade(last)}}, {ExtAttrOf(101, "V2='0.5' V3='45.5' V4='C'")});
    ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
    key.UpdateQuote();
    ASSERT_NE(key.GetRelatedStockKey(), nullptr);
    ExpectShown(*key.GetRelatedStockKey(), {{48, 0, "50.0", 5000}});
  }
};

TEST_F(WarrantTest, TermsAgainstTheUnderlying) {
  CStockKey key;
  ServeWarrant(key, 250);
  ExpectShown(key, {
      {214, 0, "2.2500", 6},         // (50.00 - 45.50) * 0.5
      {114, 0, "2.2500", 6},
      {151, 0, "0.2500", kNo},       // 2.50 - 2.25
      {213, 0, "9.89", kNo},         // (50.00 - 45.50) * 100 / 45.50
      {373, 0, "1.00", 100},         // (2.50 / 0.5 + 45.50 - 50.00) / 50.00 * 100
  });
}

// The time value takes the last price's text whenever its number is above
// 0: the special price reads as 0 and the reference price is not asked.
TEST_F(WarrantTest, TimeValueOfASpecialLastPrice) {
  CStockKey key;
  ServeWarrant(key, 999999999);
  ExpectShown(key, {{48, 0, "MKT", 999999999}, {151, 0, "-2.2500", kNo}});
}

TEST_F(DisplayTest, MultiWarrantShowsNoExerciseTerms) {
  CStockKey key;
  BaseAttr attr = Attr("0302.TW", 1, 1);
  attr.m_nSubType = 2;
  Serve(key, attr, {}, {}, {}, {ExtAttrOf(101, "V2='0.5' V3='45.5'"), ExtAttrOf(102, "V1='M'")});
  ExpectShown(key, {{209, 0, "--", kNo}, {210, 0, "--", kNo}, {151, 0, "--", kNo}});
}

TEST_F(DisplayTest, AttributeDatesBySymbolType) {
  for (int type : {7, 1}) {
    SCOPED_TRACE(type);
    CStockKey key;
    BaseAttr attr = Attr(type == 7 ? "O7.TW" : "S1.TW", type, 7);
    attr.m_nDate183 = 20240105;
    Serve(key, attr, {});
    ExpectShown(key, {{183, 0, type == 7 ? "--" : "2024/01/05", kNo}});
    market().Reset();
  }
}

// Field 212 answers the attribute's expiry date as it is, also one that
// shows "--"; field 211 answers NO_VALUE with its "--".
TEST_F(DisplayTest, ExpiryDateNumbers) {
  struct {
    long date;
    const char* text;
    long result212;
  } cases[] = {{20240105, "2024/01/05", 20240105}, {0, "--", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    CStockKey key;
    BaseAttr attr = Attr(c.date ? "X1.TW" : "X0.TW", 1, 7);
    attr.m_nDate183 = int32_t(c.date);
    Serve(key, attr, {});
    ExpectShown(key, {{212, 0, c.text, c.result212}, {211, 0, c.text, c.date ? c.date : kNo}});
    market().Reset();
  }
}

}  // namespace
