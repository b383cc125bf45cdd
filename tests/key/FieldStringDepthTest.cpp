// Depth and board-lot volumes: symbol type 12 shows shares in board lots
// (odd lots give three decimals), the depth-count attribute limits or
// blanks the book, and symbol type 16 of exchange 12 counts in units.
#include "fields/FieldStringFixture.h"

namespace {

using zutest::DisplayTest;
using zutest::ExpectShown;
using zutest::ExtAttrOf;

constexpr long kNo = NO_VALUE;

TEST_F(DisplayTest, BoardLotVolumesOfSymbolType12) {
  struct {
    int subType;
    long lot;
    double oddShares;
    const char* text22;
  } cases[] = {
      {0, 1000, 500, "3.500"},  // odd lots: three decimals
      {0, 1000, 0, "3"},
      {602, 1000, 500, "3"},    // whole lots only
      {602, 1000, 0, "3"},
      {0, 0, 500, "--"},        // no board lot
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string id = "E" + std::to_string(n++) + ".TW";
    CStockKey key;
    BaseAttr attr = Attr(id.c_str(), 12, 5);
    attr.m_nSubType = int16_t(c.subType);
    attr.m_nLotSize = int32_t(c.lot);
    Serve(key, attr, {{675, 3}, {690, c.oddShares}, {52, 2}, {1001, 0}, {676, 1}, {691, 0}});
    ExpectShown(key, {{22, 0, c.text22, c.lot > 0 ? 3 : kNo},
                      {101, 0, c.text22, c.lot > 0 ? 3 : kNo},
                      {52, 0, c.lot > 0 ? "2" : "--", c.lot > 0 ? 2 : kNo}});
    market().Reset();
  }
}

TEST_F(DisplayTest, DepthTotalsOfSymbolType12InShares) {
  CStockKey key;
  BaseAttr attr = Attr("E1.TW", 12, 5);
  attr.m_nLotSize = 1000;
  Serve(key, attr,
        {{675, 1}, {676, 1}, {677, 1}, {678, 1}, {679, 1}, {694, 500}, {685, 1}, {686, 1}});
  ExpectShown(key, {
      {72, 0, "5.500", 5500},
      {74, 0, "2", 2000},
      {106, 0, "5.500", 5500},
      {163, 0, "3.500", 3500},
      {180, 0, "46.67", 4666},   // (5500 - 2000) / 7500
  });
}

TEST_F(DisplayTest, DepthCountAttribute) {
  struct {
    const char* attr8;
    int field;
    const char* text;
    long result;
  } cases[] = {
      {"V1='0'", 72, "0", 0},        // present and 0: a sum of nothing
      {"V1='0'", 101, "--", kNo},
      {"V1='2'", 72, "30", 30},      // two levels
      {nullptr, 72, "150", 150},     // five levels
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string id = "D" + std::to_string(n++) + ".TW";
    CStockKey key;
    std::vector<ExtendedAttr> attrs;
    if (c.attr8) attrs.push_back(ExtAttrOf(8, c.attr8));
    Serve(key, Attr(id.c_str(), 1, 2), {{22, 10}, {23, 20}, {24, 30}, {25, 40}, {26, 50}}, {}, {}, attrs);
    ExpectShown(key, {{c.field, 0, c.text, c.result}});
    market().Reset();
  }
}

// The key keeps the level count with its attributes: a change reaches the
// depth texts when the key is set up again, for the same symbol or another.
TEST_F(DisplayTest, DepthCountFollowsTheAttributesTheKeyReads) {
  const zutest::FieldBytes levels = {{22, 10}, {23, 20}, {24, 30}, {25, 40}, {26, 50}};
  CStockKey key;
  Serve(key, Attr("DC.TW", 1, 2), levels, {}, {}, {ExtAttrOf(8, "V1='2'")});
  ExpectShown(key, {{72, 0, "30", 30}, {163, 0, "30", 30}});

  // The engine's attributes change; the key still holds those it read.
  market().SetExtendedAttrs("DC.TW", {ExtAttrOf(8, "V1='3'")});
  ExpectShown(key, {{72, 0, "30", 30}});
  ASSERT_EQ(key.Setup("DC.TW", 1, nullptr, "test"), 1);
  key.UpdateQuote();
  ExpectShown(key, {{72, 0, "60", 60}, {101, 0, "10", 10}});

  market().SetExtendedAttrs("DC.TW", {ExtAttrOf(8, "V1='0'")});
  key.Release();
  ASSERT_EQ(key.Setup("DC.TW", 1, nullptr, "test"), 1);
  key.UpdateQuote();
  ExpectShown(key, {{72, 0, "0", 0}, {101, 0, "--", NO_VALUE}});

  // Another symbol without attribute 8 on the same key: five levels.
  Serve(key, Attr("DD.TW", 1, 2), levels);
  ExpectShown(key, {{72, 0, "150", 150}, {101, 0, "10", 10}});
}

// Fields 163 and 180 of a book in shares, at the edges of the counted
// levels: a negative difference, a count of 0 (totals of 0, no ratio), a
// side whose levels hold no value, and 163 in hundredths (mode 1).
TEST_F(DisplayTest, DepthDifferenceAndRatioOfABookInShares) {
  const zutest::FieldBytes both = {{22, 10}, {23, 20}, {24, 30}, {25, 40}, {26, 50},
                                   {32, 60}, {33, 70}, {34, 80}, {35, 90}, {36, 100}};
  zutest::FieldBytes bidsOnly(both.begin(), both.begin() + 5);
  for (int f = 32; f <= 36; ++f) bidsOnly.push_back({f, double(kNo)});
  struct {
    const char* attr8;
    bool asks;
    const char* diff;
    long diffResult;
    const char* diffInHundredths;
    const char* ratio;
    long ratioResult;
  } cases[] = {
      {nullptr, true, "-250", -250, "-2.50", "-45.45", -4545},  // (150 - 400) / 550
      {"V1='2'", true, "-100", -100, "-1.00", "-62.50", -6250},  // (30 - 130) / 160
      {"V1='0'", true, "0", 0, "0", "--", kNo},
      {nullptr, false, "--", kNo, "--", "--", kNo},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string id = "S" + std::to_string(n++) + ".TW";
    CStockKey key;
    std::vector<ExtendedAttr> attrs;
    if (c.attr8) attrs.push_back(ExtAttrOf(8, c.attr8));
    Serve(key, Attr(id.c_str(), 1, 2), c.asks ? both : bidsOnly, {}, {}, attrs);
    ExpectShown(key, {{163, 0, c.diff, c.diffResult}, {163, 1, c.diffInHundredths, c.diffResult},
                      {180, 0, c.ratio, c.ratioResult}});
    market().Reset();
  }
}

TEST_F(DisplayTest, DepthLevelsOfSymbolType16FollowTheCount) {
  CStockKey key;
  BaseAttr attr = Attr("F16.HK", 16, 2);
  attr.m_nExchID = 7;
  Serve(key, attr, {{22, 10}, {23, 20}, {24, 30}, {25, 40}, {26, 50}}, {}, {}, {ExtAttrOf(8, "V1='2'")});
  // Shown up to the level whose index is the count.
  ExpectShown(key, {{22, 0, "10", 10}, {24, 0, "30", 30}, {25, 0, "--", 40}});
}

TEST_F(DisplayTest, SubExchangeOfSymbolType15) {
  for (char sub : {'H', 'X'}) {
    SCOPED_TRACE(sub);
    CStockKey key;
    BaseAttr attr = Attr(sub == 'H' ? "H15.CN" : "X15.CN", 15, 2);
    attr.m_cSubExchange = sub;
    Serve(key, attr, {{22, 10}});
    ExpectShown(key, {{22, 0, sub == 'H' ? "10" : "--", 10}, {101, 0, sub == 'H' ? "10" : "--", 10}});
    market().Reset();
  }
}

// Exchange 12's symbol type 16 counts its book in units of field 128; the
// first level adds the odd shares of field 1002, the later levels have no
// odd-share field and show units * lots.
TEST_F(DisplayTest, UnitBookOfSymbolType16OnExchange12) {
  CStockKey key;
  BaseAttr attr = Attr("U16.SG", 16, 22);
  attr.m_nExchID = 12;
  Serve(key, attr, {{128, 10}, {22, 3}, {23, 5}, {32, 2}, {24, NO_VALUE}});
  ExpectShown(key, {
      {23, 0, "0.50", 5},      // 10 * 5 in mode 1
      {24, 0, "--", kNo},
      {22, 0, "--", kNo},      // header type 22 has no field 1002
  });
}

}  // namespace
