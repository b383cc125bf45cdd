// Traded value, unit titles, extension-area texts and the per-lot double
// of tick field 976.
#include "fields/FieldStringFixture.h"

namespace {

using zutest::DisplayTest;
using zutest::LayoutRecord;

TEST_F(DisplayTest, TradedValueByKind) {
  CStockKey key;
  Serve(key, Attr("2330.TW", 1, 2), {{150, 500}, {149, 2}});
  double value = 0;
  EXPECT_EQ(key.GetStockValue(value), 1);
  EXPECT_EQ(value, 1000.0);
  struct {
    int type;
    int asVolume;
  } cases[] = {{1, 0}, {2, 1}, {8, 1}, {12, 0}, {15, 1}, {26, 1}, {27, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(CStockKey::IsShowStockValueFieldAsVol(c.type), c.asVolume) << c.type;
}

// Types whose traded value is the volume hand on the volume's number as it
// is, the no-value mark included.
TEST_F(DisplayTest, TradedValueAsVolume) {
  for (double volume : {1234.0, double(NO_VALUE)}) {
    SCOPED_TRACE(volume);
    CStockKey key;
    Serve(key, Attr(volume != NO_VALUE ? "V1.SH" : "V0.SH", 2, 2), {{52, volume}});
    double value = 0;
    EXPECT_EQ(key.GetStockValue(value), 1);
    EXPECT_EQ(value, volume);
    market().Reset();
  }
}

TEST_F(DisplayTest, UnitTitleOfSymbolType12) {
  for (int sub : {0, 602}) {
    CStockKey key;
    BaseAttr attr = Attr(sub ? "E602.TW" : "E0.TW", 12, 5);
    attr.m_nSubType = int16_t(sub);
    Serve(key, attr, {});
    EXPECT_STREQ(key.GetEMGStockTitleUnit(), sub ? "SHARES" : "LOTS");
    market().Reset();
  }
}

TEST_F(DisplayTest, ExtensionTextsHaveTheirWidths) {
  EXPECT_EQ(CStockKey::m_extendDataStringLen.size(), 13u);
  EXPECT_EQ(CStockKey::m_extendDataStringLen.at(Field(134)), 100);
  EXPECT_EQ(CStockKey::m_extendDataStringLen.at(Field(466)), 4);
  CStockKey key;
  // Header type 2: field 466 at byte 1452 is 4 bytes wide, 481 at 1286 is 7.
  Serve(key, Attr("2330.TW", 1, 2), {}, {{1452, "ABCDEFGH"}, {1286, "        "}});
  CString text;
  EXPECT_EQ(key.GetServerStockInfoString(Field(466), text), 4.0);
  EXPECT_STREQ(text, "ABCD");
  EXPECT_EQ(key.GetServerStockInfoString(Field(481), text), NO_VALUE_DOUBLE);  // all blank
  EXPECT_STREQ(text, "--");
}

// Every key constructor fills the map again: a missing width comes back, a
// width the host changed stays.
TEST_F(DisplayTest, KeyConstructorRefillsExtensionTextWidths) {
  auto& widths = CStockKey::m_extendDataStringLen;
  widths.erase(Field(466));
  widths[Field(134)] = 7;
  { CStockKey key; }
  EXPECT_EQ(widths.size(), 13u);
  EXPECT_EQ(widths.at(Field(466)), 4);
  EXPECT_EQ(widths.at(Field(134)), 7);
  widths[Field(134)] = 100;
}

TEST_F(DisplayTest, TickField976PerBoardLot) {
  for (long lot : {1000L, 0L}) {
    SCOPED_TRACE(lot);
    CStockKey key;
    BaseAttr attr = Attr(lot ? "L1.TW" : "L0.TW", 1, 2, {{78, 78, 12, false}});
    attr.m_nLotSize = int32_t(lot);
    Serve(key, attr, {}, {}, {{78, LayoutRecord(zustock::detail::TickLayout(78), 12, {{47, 1}, {976, 5000}})}});
    EXPECT_EQ(key.GetDoubleTickField(78, 0, Field(976)), lot ? 5.0 : 5000.0);
    market().Reset();
  }
}

}  // namespace
