// Field strings of warrants and options: which source each field takes
// (quote, info tables, the engines), the terms computed on the display
// side, and the volatility warning through the host's message box.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "zustock/platform/Host.h"

namespace {

using zutest::ClosedForm;
using zutest::ExtAttrOf;
constexpr double kNo = NO_VALUE_DOUBLE;

// What the host's message box was asked to show.
struct Boxes {
  static inline int count = 0;
  static inline std::string text, caption;
  static inline UINT type = 0;
  static int Show(HWND, const char* t, const char* c, UINT ty) {
    ++count, text = t, caption = c, type = ty;
    return IDNO;
  }
};

class DerivativeStringsTest : public zutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Boxes::count = 0;
    ZuHostServices host{nullptr, &Boxes::Show, zutest::HostStrings};
    zuStockSetHostServices(&host);
  }
  // A warrant (symbol type 1, `sub`) on B.TW whose quote (header type 4)
  // carries a delta of 0.55 from the server.
  void ServeQuotedWarrant(CStockKey& key, int sub, const char* terms) {
    ServeUnderlying(5000);
    BaseAttr attr = Attr("0301.TW", 1, 4, {{1, 1, 29, true}});
    attr.m_nSubType = int16_t(sub);
    Serve(key, attr, {{6, 250}, {137, 0.55}}, {}, {{1, zutest::TradeRecord(250)}}, {ExtAttrOf(101, terms)});
    ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
    key.UpdateQuote();
  }
};

TEST_F(DerivativeStringsTest, GreeksFromTheQuoteOrComputed) {
  CStockKey key;
  ServeQuotedWarrant(key, 2, "V2='0.5' V3='45.5' V4='C'");
  CStockKey* u = key.GetRelatedStockKey();
  CString text;
  EXPECT_DOUBLE_EQ(key.GetWarrantFieldString(FIELD_DELTA, u, {0.3}, text, 0, true), 0.55);
  const ClosedForm bs{60, 45.5, 0.5, 0, 0, 0.3};
  EXPECT_NEAR(key.GetWarrantFieldString(FIELD_DELTA, u, {0.3, 60, 0.5}, text, 0, true), 0.5 * bs.CallDelta(), 1e-6);
  // The type code's letter is compared with case: "c" is no type.
  CStockKey lower;
  market().Reset();
  ServeQuotedWarrant(lower, 2, "V2='0.5' V3='45.5' V4='c'");
  EXPECT_EQ(lower.GetWarrantFieldString(FIELD_DELTA, lower.GetRelatedStockKey(), {0.3, 60, 0.5}, text, 0, true), kNo);
}

// Symbol type 1 other than subtype 2 is no warrant: only the volatilities answer.
TEST_F(DerivativeStringsTest, SecurityThatIsNoWarrant) {
  LoadInfoTable(30, {{"x", "0301.TW", "0.35", "0.2", "0.3", "0.4", "0.5"}});
  CStockKey key;
  ServeQuotedWarrant(key, 3, "V2='0.5' V3='45.5' V4='C'");
  CStockKey* u = key.GetRelatedStockKey();
  for (int f : {137, 142, 143, 213, 214, 265, 268, 320, 373, 423}) {
    CString text("unset");
    EXPECT_EQ(key.GetWarrantFieldString(Field(f), u, {0.3, 60, 0.5}, text, 0, false), kNo) << f;
    EXPECT_STREQ(text, "--");
  }
  struct {
    int field;
    double value;
    const char* text;
  } volatilities[] = {{141, 0.35, "35.00"}, {261, 0.2, "20.00"}, {264, 0.5, "50.00"}};
  for (const auto& c : volatilities) {
    CString text;
    EXPECT_DOUBLE_EQ(key.GetWarrantFieldString(Field(c.field), u, {}, text, 0, false), c.value) << c.field;
    EXPECT_STREQ(text, c.text);
  }
  EXPECT_EQ(Boxes::count, 0);
}

// A volatility above 1000 from reference data is shown to the user (and
// still used); the caller's own number is not.
TEST_F(DerivativeStringsTest, UnreasonableVolatilityAsksTheHost) {
  LoadInfoTable(30, {{"x", "0301.TW", "1500"}});
  CStockKey key;
  ServeQuotedWarrant(key, 2, "V2='0.5' V3='45.5' V4='C'");
  CString text;
  EXPECT_EQ(key.GetWarrantFieldString(FIELD_VOLATILITY, nullptr, {}, text, 0, false), 1500);
  EXPECT_STREQ(text, "150000.00");
  ASSERT_EQ(Boxes::count, 1);
  EXPECT_EQ(Boxes::caption, "Volatility data format error");
  EXPECT_EQ(Boxes::text, "Volatility value is unreasonable:1500.000000000");
  EXPECT_EQ(Boxes::type & 0xF, MB_YESNO);
  EXPECT_EQ(key.GetWarrantFieldString(FIELD_VOLATILITY, nullptr, {2000}, text, 0, false), 2000);
  EXPECT_EQ(Boxes::count, 1);
}

// Terms of a call at 1.20 with ratio 0.1 and strike 100 on an underlying
// at 105, and of a put with strike 100 on one at 95.
TEST_F(DerivativeStringsTest, MoneynessPremiumAndIntrinsicValue) {
  struct {
    const char* terms;
    double underlying;
    int field;
    double value;
    const char* text;
  } cases[] = {
      {"V2='0.1' V3='100' V4='C' V6='C'", 10500, FIELD_PREMIUM, (12 + 100 - 105) / 105.0 * 100, "6.67"},
      {"V2='0.1' V3='100' V4='P' V6='P'", 9500, FIELD_MONEYNESS, 5, "5.00"},
      {"V2='0.1' V3='100' V4='P' V6='P'", 10500, FIELD_INTRINSIC_VALUE, 0, "0.0000"},
      {"V2='0.1' V3='100' V4='C' V6='C'", 9500, FIELD_INTRINSIC_VALUE, 0, "0.0000"},
      {"V2='0.1' V3='100' V4='C' V6='C'", 10500, FIELD_INTRINSIC_VALUE, 0.5, "0.5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    market().Reset();
    ServeUnderlying(c.underlying);
    CStockKey key;
    BaseAttr attr = Attr("0301.TW", 1, 2, {{1, 1, 29, true}});
    attr.m_nSubType = 2;
    Serve(key, attr, {{6, 120}}, {}, {{1, zutest::TradeRecord(120)}}, {ExtAttrOf(101, c.terms)});
    ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
    key.UpdateQuote();
    CString text;
    EXPECT_NEAR(key.GetWarrantFieldString(Field(c.field), key.GetRelatedStockKey(), {}, text, 0, true), c.value, 1e-9);
    EXPECT_STREQ(text, c.text);
  }
}

// An option of symbol type 9 (TXO-like: 1 decimal) on an underlying of
// 0 decimals at 17,250: put 17,300, price 85.5.
class OptionStringsTest : public DerivativeStringsTest {
 protected:
  void ServeOption(CStockKey& key, const char* terms = "V1='202108' V2='20210818' V3='17300' V4='P'") {
    BaseAttr fut = Attr("F.TF", 8, 2, {{1, 1, 29, true}});
    fut.m_nDecimal = 0;
    market().AddSymbol(fut);
    std::vector<BYTE> header = zutest::LayoutRecord(zustock::detail::HeaderLayout(2), fut.m_nHeaderSize, {{6, 17200}});
    market().SetQuote("F.TF", header.data(), int(header.size()));
    FeedRecords(fut, 1, zutest::TradeRecord(17250));
    BaseAttr attr = Attr("O.TF", 9, 2, {{1, 1, 29, true}});
    attr.m_nDecimal = 1;
    Serve(key, attr, {{6, 800}}, {}, {{1, zutest::TradeRecord(855)}}, {ExtAttrOf(3, terms)});
    ASSERT_EQ(key.SetupOtherStockKey("F.TF", 1, "test"), 1);
    key.UpdateQuote();
  }
};

// Field 214 of an option takes the option's own side and strike (group
// 3), as field 114 does: 17,300 - 17,250 = 50 for the put.
TEST_F(OptionStringsTest, IntrinsicValueFromTheOptionsTerms) {
  CStockKey key;
  ServeOption(key);
  CStockKey* u = key.GetRelatedStockKey();
  zutest::ExpectShown(key, {{114, 0, "50", 500}, {214, 0, "50", 500}, {151, 0, "35", 355}});
  CString text;
  EXPECT_EQ(key.GetOptFieldString(FIELD_INTRINSIC_VALUE, u, {}, text, 0, true), 50);
  EXPECT_STREQ(text, "50");
  EXPECT_EQ(key.GetWarrantFieldString(FIELD_INTRINSIC_VALUE, u, {}, text, 0, true), 50);
}

TEST_F(OptionStringsTest, InnerAndTimeValueStrings) {
  CStockKey key;
  ServeOption(key);
  CStockKey* u = key.GetRelatedStockKey();
  CString text;
  // The strike NO_VALUE takes "V3"; the side given or from "V4".
  EXPECT_EQ(key.GetOptInnerValueFieldString(FIELD_LAST_PRICE, true, u, text, NO_VALUE, false), 0);
  EXPECT_STREQ(text, "0");
  EXPECT_EQ(key.GetOptInnerValueFieldString(FIELD_LAST_PRICE, true, u, text, NO_VALUE, true), 500);
  EXPECT_STREQ(text, "50");
  EXPECT_EQ(key.GetOptInnerValueFieldString(FIELD_LAST_PRICE, true, u, text, 0, true), NO_VALUE);
  EXPECT_STREQ(text, "--");
  EXPECT_EQ(key.GetOptInnerValueFieldString(FIELD_LAST_PRICE, true, nullptr, text, NO_VALUE, true), NO_VALUE);
  // Time value 85.5 - 50: shown with the decimals asked, none when the
  // intrinsic value is 0, and more decimals than the key has add zeros.
  struct {
    long intrinsic;
    int decimals;
    long result;
    const char* text;
  } cases[] = {{500, 1, 355, "35.5"}, {500, 0, 355, "35"}, {500, 3, 355, "35.500"}, {0, 1, 855, "85"}};
  for (const auto& c : cases) {
    EXPECT_EQ(key.GetOptTimeValueFieldString(text, c.intrinsic, c.decimals), c.result);
    EXPECT_STREQ(text, c.text);
  }
  EXPECT_EQ(key.GetOptTimeValueFieldString(text, NO_VALUE, 1), NO_VALUE);
  EXPECT_STREQ(text, "--");
}

// Terms without a strike (or with none above 0) or without a side have no
// intrinsic value, nor a time value from it: not the whole underlying price
// of a strike 0, not a put's value.
TEST_F(OptionStringsTest, TermsWithoutStrikeOrSideHaveNoIntrinsicValue) {
  for (const char* terms : {"V1='202108' V2='20210818' V4='P'", "V1='202108' V2='20210818' V3='' V4='P'",
                            "V1='202108' V2='20210818' V3='x' V4='C'", "V1='202108' V2='20210818' V3='17300'"}) {
    SCOPED_TRACE(terms);
    market().Reset();
    CStockKey key;
    ServeOption(key, terms);
    CStockKey* u = key.GetRelatedStockKey();
    zutest::ExpectShown(key, {{114, 0, "--", NO_VALUE}, {214, 0, "--", NO_VALUE}, {151, 0, "--", NO_VALUE}});
    CString text;
    EXPECT_EQ(key.GetOptFieldString(FIELD_INTRINSIC_VALUE, u, {}, text, 0, true), kNo);
    EXPECT_STREQ(text, "--");
    EXPECT_EQ(key.GetInnerValueByPreClose(), NO_VALUE);
    EXPECT_EQ(key.GetInnerValueTickField(0, FIELD_LAST_PRICE), NO_VALUE);
    EXPECT_EQ(key.GetOptInnerValueFieldString(FIELD_LAST_PRICE, true, u, text, NO_VALUE, true), NO_VALUE);
  }
}

// Field 271 is in volatility points, as its text: the underlying's
// volatility 0.3114 (31.14 %) less the quote's implied volatility 29.76 %.
TEST_F(OptionStringsTest, VolatilityLessImpliedInPoints) {
  BaseAttr fut = Attr("F.TF", 8, 2, {{1, 1, 29, true}});
  fut.m_nDecimal = 0;
  CStockKey future;
  Serve(future, fut, {{6, 17200}}, {{304, "0.3114"}}, {{1, zutest::TradeRecord(17250)}});
  BaseAttr attr = Attr("O.TF", 9, 4, {{1, 1, 29, true}});
  attr.m_nDecimal = 1;
  CStockKey key;
  Serve(key, attr, {{6, 800}, {142, 0.2976}}, {}, {{1, zutest::TradeRecord(855)}},
        {ExtAttrOf(3, "V1='202108' V2='20210818' V3='17300' V4='P'")});
  ASSERT_EQ(key.SetupOtherStockKey("F.TF", 1, "test"), 1);
  key.UpdateQuote();
  CString text;
  key.GetOptFieldString(FIELD_IMPLIED_VOLATILITY, key.GetRelatedStockKey(), {0.3114}, text, 0, true);
  ASSERT_STREQ(text, "29.76");
  EXPECT_NEAR(key.GetOptFieldString(FIELD_VOL_MINUS_IV, key.GetRelatedStockKey(), {}, text, 0, true), 1.38, 1e-9);
  EXPECT_STREQ(text, "1.38");
}

// Greeks of an option come from the quote; 268 goes to the option engine;
// a symbol type outside the option types gives nothing.
TEST_F(OptionStringsTest, FieldSources) {
  CStockKey key;
  ServeOption(key);
  CStockKey* u = key.GetRelatedStockKey();
  CString text;
  // The quote's (zero-filled) delta, whatever the caller's numbers.
  EXPECT_EQ(key.GetOptFieldString(FIELD_DELTA, u, {0.3, 17250, 0.1}, text, 0, true), 0.0);
  EXPECT_STREQ(text, "0.0000");
  EXPECT_EQ(key.GetOptFieldString(FIELD_UNDERLYING_PRICE, u, {}, text, 0, true), 17250);
  EXPECT_STREQ(text, "17250");
  EXPECT_EQ(u->GetOptFieldString(FIELD_UNDERLYING_PRICE, u, {}, text, 0, true), kNo);
  text = "unset";
  EXPECT_EQ(key.GetOPTVolatilityString(NO_VALUE, text, 1, 0), NO_VALUE);
  EXPECT_STREQ(text, "unset");
}

}  // namespace
