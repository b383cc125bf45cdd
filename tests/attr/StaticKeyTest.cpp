// The static key: attributes read on demand from the regular or the
// trading attributes, the info-service numbers and extended attributes.
#include <cstring>
#include <string>

#include "MarketFixture.h"
#include "zustock/StaticKey.h"
#include "attr/InfoSource.h"

using zutest::MakeAttr;

namespace {

// The record starts zeroed, and strncpy fills the rest of the field with zeros after a shorter
// text.
ExtendedAttr Ext(int id, const char* text) {
  ExtendedAttr e{};
  e.m_nID = int16_t(id);
  std::strncpy(e.m_szText, text, sizeof e.m_szText);
  return e;
}

class StaticKeyTest : public zutest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    zustock::detail::FinishLibrary();
    BaseAttr listed = MakeAttr("TXF.TW", 8);
    listed.m_nExchID = 2;
    market().AddSymbol(listed);
    BaseAttr untyped = MakeAttr("ZERO.TW", 0);  // a regular record without a symbol type
    market().AddSymbol(untyped);
    market().AddTradeSymbol(untyped);
    market().AddTradeSymbol(MakeAttr("ONLYTRADE.TW", 6));
  }
  void TearDown() override {
    zustock::detail::FinishLibrary();
    MarketTest::TearDown();
  }
};

TEST_F(StaticKeyTest, AttributesComeFromTheRegularQueryThenTheTradingOne) {
  CStaticKey key;
  CString text = "untouched";
  // An unknown symbol gives NO_VALUE and leaves the caller's text as it was.
  EXPECT_EQ(key.GetFieldString("NONE.TW", FIELD_NAME, text, 0), NO_VALUE);
  EXPECT_EQ(text, "untouched");

  EXPECT_EQ(key.GetFieldString("TXF.TW", FIELD_NAME, text, 0), 9);
  EXPECT_EQ(text, "TEST NAME");
  // The key already holds this symbol, so asking again makes no new query, as the call count below
  // confirms.
  EXPECT_EQ(key.GetFieldString("TXF.TW", FIELD_NAME, text, 0), 9);
  EXPECT_EQ(Calls("VQGetBaseAttrs"), 2);  // NONE.TW, then TXF.TW once
  EXPECT_EQ(key.m_strID, "TXF.TW");

  // Symbol type 0 in the regular record: the trading query is asked, and
  // its record is taken without a type test.
  const long tradeCalls = Calls("VQGetTradeBaseAttrs");
  // The constructor queries at once, before a field is asked for. The trading record has type 0 as
  // well, yet the key takes the id.
  CStaticKey zero("ZERO.TW");
  EXPECT_EQ(Calls("VQGetTradeBaseAttrs"), tradeCalls + 1);
  EXPECT_EQ(zero.m_strID, "ZERO.TW");

  CStaticKey none("NONE.TW");
  EXPECT_TRUE(none.m_strID.IsEmpty());
  CStaticKey traded("ONLYTRADE.TW");
  EXPECT_EQ(traded.GetSymbolType(), 6);

  CStaticKey copy;
  copy = key;
  EXPECT_EQ(copy.m_strID, "TXF.TW");
  EXPECT_EQ(copy.GetSymbolType(), 8);
  BaseAttr given = MakeAttr("GIVEN.TW", 9);
  EXPECT_EQ(copy.Setup(nullptr), 0);
  // Setup replaces the attributes but not the id: the key then answers with type 9 while m_strID
  // still says TXF.TW.
  EXPECT_EQ(copy.Setup(&given), 1);
  EXPECT_EQ(copy.GetSymbolType(), 9);
  EXPECT_EQ(copy.m_strID, "TXF.TW");
}

// The numbers of fields 169-171 read from the info service's texts (here
// a stand-in source; the service itself is tested with its documents).
TEST_F(StaticKeyTest, InfoServiceNumbers) {
  const auto texts = [](Field f, int exchange, const CString& symbol, CString& text) {
    if (symbol == "ZERO") {  // a row without a text
      text = "";
      return 1;
    }
    if (exchange != 2 || symbol != "TXF") return 0;
    if (f == Field(169)) text = "42";
    if (f == Field(170)) text = "12.34";
    if (f == Field(171)) text = "-0.5";
    return 1;
  };
  const auto saved = zustock::detail::SetInfoSource({texts, nullptr});
  CStaticKey key("TXF.TW");  // decimal point 2
  EXPECT_EQ(key.GetFieldValue(Field(169)), 42);
  EXPECT_EQ(key.GetFieldValue(Field(170)), 1234);
  EXPECT_EQ(key.GetFieldValue(Field(171)), -49);  // trunc(-50 + 0.001)
  EXPECT_EQ(key.GetFieldValue(FIELD_LOT_SIZE), key.CStockAttr::GetFieldValue(FIELD_LOT_SIZE));
  // Without a text the service gives no number, not 0.
  CStaticKey other("ZERO.TW");
  for (int f : {169, 170, 171}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(other.GetFieldValue(Field(f)), NO_VALUE);
  }
  zustock::detail::SetInfoSource(saved);
}

TEST_F(StaticKeyTest, ExtendedAttributesById) {
  // Two records share id 3, and the first one wins. Its blanks at both ends are trimmed, which
  // takes the text from 42 characters to the 39 returned.
  market().SetExtendedAttrs("TXO.TW", {Ext(2, "V1='x'"), Ext(3, "  V3='17000' V4='C' V1='' V5='42' V6='4x' "),
                                       Ext(3, "V3='1'")});
  CStaticKey key;
  CString text;
  EXPECT_EQ(key.GetExtendAttr("TXO.TW", 3, text), 39);
  EXPECT_EQ(text, "V3='17000' V4='C' V1='' V5='42' V6='4x'");
  EXPECT_EQ(key.GetExtendAttr("TXO.TW", 9, text), NO_VALUE);
  EXPECT_EQ(key.GetExtendAttr("", 3, text), NO_VALUE);
  EXPECT_EQ(key.GetExtendAttr("NONE.TW", 3, text), NO_VALUE);

  const struct {
    const char* name;
    // Only zero or nonzero is compared for this result, whereas longResult must match exactly.
    int field;  // GetExtAttrField
    const char* value;
    int longResult;  // GetExtAttrLongField
    long number;
  } cases[] = {
      {"V4", 1, "C", 1, 0},  {"V5", 1, "42", 1, 42}, {"V6", 1, "4x", 1, 4},
      {"V1", 1, "", 0, -1},  {"V9", 0, "", 0, -1},   {"", 0, "", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset shows that a missing name clears the text; number, in contrast, keeps its -1 when
    // the lookup fails.
    CString value = "preset";
    EXPECT_EQ(key.GetExtAttrField("TXO.TW", 3, c.name, value) != 0, c.field != 0);
    EXPECT_EQ(value, c.value);
    long number = -1;
    EXPECT_EQ(key.GetExtAttrLongField("TXO.TW", 3, c.name, number), c.longResult);
    EXPECT_EQ(number, c.longResult ? c.number : -1);
  }
  CString value;
  EXPECT_EQ(key.GetExtAttrField("TXO.TW", 3, nullptr, value), 0);
}

}  // namespace
