#include <cstring>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;

namespace {

TEST(ParseExtAttrTest, Cases) {
  struct {
    const char* text;
    const char* name;
    int want;
    const char* value;
  } cases[] = {
      {"Kind = 'A B'", "Kind", 1, "A B"},
      {"Kind=\"x\"", "Kind", 1, "x"},
      {"SubKind='x' Kind='y'", "Kind", 0, ""},  // only the first occurrence is tried
      {"Kind='open", "Kind", 0, ""},
      {"Kind=x", "Kind", 0, ""},
      {"Kind 'x'", "Kind", 0, ""},
      {"Kind='a\"b'", "Kind", 1, "a\"b"},
      {"X=1 Kind='z'", "Kind", 1, "z"},
      {"", "Kind", 0, ""},
      {"Kind='x'", "", 0, ""},
      {"Kind='x'", nullptr, 0, ""},
      {nullptr, "Kind", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    CString value = "junk";
    EXPECT_EQ(CStockKey::ParseExtAttr(c.text, c.name, value), c.want);
    EXPECT_EQ(value, c.value);
  }
}

class ExtAttrTest : public zutest::MarketTest {
 protected:
  static ExtendedAttr Attr(int id, const char* text) {
    ExtendedAttr a{};
    a.m_nID = int16_t(id);
    std::strncpy(a.m_szText, text, sizeof(a.m_szText) - 1);
    return a;
  }
};

TEST_F(ExtAttrTest, CachedOnFirstUseAndParsed) {
  market().AddSymbol(MakeAttr("2330.TW"));
  market().SetExtendedAttrs("2330.TW", {Attr(3, "  Ratio='1.25' Count='42'  "), Attr(4, "Name='x'")});
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  CString text;
  EXPECT_EQ(key.GetExtendAttr(3, text), 23);
  EXPECT_EQ(text, "Ratio='1.25' Count='42'");
  EXPECT_EQ(key.GetExtendAttr(9, text), NO_VALUE);
  int n = 0;
  double d = 0;
  EXPECT_EQ(key.GetExtAttrIntField(3, "Count", n), 1);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(key.GetExtAttrDblField(3, "Ratio", d), 1);
  EXPECT_DOUBLE_EQ(d, 1.25);
  n = 7;
  EXPECT_EQ(key.GetExtAttrIntField(3, "Missing", n), 0);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(Calls("VQGetExtendedAttr"), 1);

  ExtendedAttr* records = nullptr;
  int count = 0;
  EXPECT_EQ(key.ReadExtendAttr(nullptr, count), 0);
  ASSERT_EQ(key.ReadExtendAttr(&records, count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(records[1].m_nID, 4);
}

TEST_F(ExtAttrTest, EngineFailureGivesNoValue) {
  market().AddSymbol(MakeAttr("2330.TW"));
  market().SetExtendedAttrs("2330.TW", {Attr(3, "Count='42'")});
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  market().FailCall("VQGetExtendedAttr");
  CString text;
  EXPECT_EQ(key.GetExtendAttr(3, text), NO_VALUE);
  market().FailCall("VQGetExtendedAttr", false);
  EXPECT_EQ(key.GetExtendAttr(3, text), 10);  // a later call tries again
}

TEST_F(ExtAttrTest, AttributeObjectAsksForOneAttribute) {
  market().AddSymbol(MakeAttr("2330.TW"));
  market().SetExtendedAttrs("2330.TW", {Attr(3, "Count='42'")});
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  CString value;
  EXPECT_EQ(key.CStockAttr::GetExtAttrField(3, "Count", value), 1);
  EXPECT_EQ(value, "42");
  EXPECT_EQ(key.CStockAttr::GetExtAttrField(8, "Count", value), 0);
  market().FailCall("VQGetExtendAttr");
  EXPECT_EQ(key.CStockAttr::GetExtAttrField(3, "Count", value), 0);
}

TEST(FrequencyTest, ConversionBothWays) {
  struct {
    int in;
    int toEngine;
    int toPublic;
  } cases[] = {
      {0, 0, 0},   {1, 1, 1},   {16, 16, 16}, {17, 23, 27}, {18, 24, 28}, {22, 28, 32},
      {23, 29, 17}, {24, 30, 18}, {25, 0, 19},  {26, 23, 20}, {27, 17, 21}, {30, 20, 24},
      {31, 21, 0},  {32, 22, 26}, {33, 0, 0},   {-1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CStockKey::beta_From(FrequencyType(c.in)), c.toEngine);
    EXPECT_EQ(CStockKey::beta_From(FreqType(c.in)), c.toPublic);
  }
  // Public 26 goes out as engine 23 and comes back as 17.
  EXPECT_EQ(CStockKey::beta_From(CStockKey::beta_From(FrequencyType(26))), 17);
}

TEST(FrequencyTest, MinutesPerBar) {
  const int want[33] = {0, 0, 1, 5, 10, 15, 30, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        20, 3, 45, 90, 120, 180, 2, 135, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int f = 0; f <= 32; ++f) EXPECT_EQ(CStockKey::TransformToMin(FrequencyType(f)), want[f]) << f;
  EXPECT_EQ(CStockKey::TransformToMin(FrequencyType(-5)), 0);
}

}  // namespace
