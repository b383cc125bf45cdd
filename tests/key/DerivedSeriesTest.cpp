// Series a derivative key derives from its companion: intrinsic value,
// time value, fund flow and ratio volume, with their scale conversions.
#include <gtest/gtest.h>

#include "fields/FieldStringFixture.h"

namespace {

using zutest::ExtAttrOf;

std::vector<BYTE> Trades(std::initializer_list<double> prices) {
  std::vector<BYTE> out;
  double time = 33000;
  for (double p : prices) {
    auto r = zutest::LayoutRecord(zustock::detail::TickLayout(1), 29, {{47, time++}, {48, p}, {52, 7}});
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

class DerivedSeriesTest : public zutest::DisplayTest {
 protected:
  // A companion "U.TW" with `decimals`, reference 5000, trades as given.
  void ServeCompanion(int decimals, std::initializer_list<double> trades, int symbolType = 1) {
    BaseAttr u = Attr("U.TW", symbolType, 2, {{1, 1, 29, true}});
    u.m_nDecimal = int16_t(decimals);
    market().AddSymbol(u);
    std::vector<BYTE> header = zutest::LayoutRecord(zustock::detail::HeaderLayout(2), u.m_nHeaderSize, {{6, 5000}});
    market().SetQuote("U.TW", header.data(), int(header.size()));
    if (trades.size() > 0) FeedRecords(u, 1, Trades(trades));
  }
  // A key of `type` with `decimals` and the terms in `group`, on U.TW.
  void ServeKey(CStockKey& key, int type, int sub, int decimals, int group, const char* terms, double last = 855) {
    BaseAttr attr = Attr("K.TW", type, 2, {{1, 1, 29, true}});
    attr.m_nSubType = int16_t(sub);
    attr.m_nDecimal = int16_t(decimals);
    Serve(key, attr, {}, {}, {{1, Trades({last})}}, {ExtAttrOf(int16_t(group), terms)});
    ASSERT_EQ(key.SetupOtherStockKey("U.TW", 1, "test"), 1);
    key.UpdateQuote();
    ASSERT_GE(key.AddTickID(1), 0);
    key.GetRelatedStockKey()->UpdateTick(1, 0, 0);
  }
};

// Strike 50 against a companion of 2 decimals at 52.30: 2.30 in the
// companion's decimals, 230 or 2300 in the key's scale.
TEST_F(DerivedSeriesTest, IntrinsicValueInBothScales) {
  ServeCompanion(2, {5230});
  for (int decimals : {2, 3}) {
    SCOPED_TRACE(decimals);
    CStockKey key;
    ServeKey(key, 9, 0, decimals, 3, "V3='50' V4='C'");
    CString text;
    EXPECT_EQ(key.GetInnerValueFieldString(FIELD_LAST_PRICE, text, 1, 50, nullptr), decimals == 2 ? 230 : 2300);
    EXPECT_STREQ(text, "2.30");
    EXPECT_EQ(key.GetInnerValueFieldString(FIELD_LAST_PRICE, text, 0, 50, nullptr), 0);
    EXPECT_STREQ(text, "0.00");
    EXPECT_EQ(key.GetInnerValueTickField(0, FIELD_LAST_PRICE), decimals == 2 ? 230 : 2300);
    EXPECT_EQ(key.GetInnerValueTickField(0, FIELD_TICK_TIME), 33000);
    EXPECT_EQ(key.GetInnerValueByPreClose(), 0);  // 50.00 at the reference price
    EXPECT_EQ(key.GetInnerValueCurrentIndex(), 1);
    EXPECT_EQ(key.GetFundFlowTickField(0), 7);
  }
}

TEST_F(DerivedSeriesTest, WithoutCompanionOrStrike) {
  CStockKey alone;
  BaseAttr attr = Attr("K.TW", 9, 2, {{1, 1, 29, true}});
  Serve(alone, attr, {}, {}, {}, {ExtAttrOf(3, "V3='50' V4='C'")});
  CString text("unset");
  alone.GetInnerValueString(123, text);
  EXPECT_STREQ(text, "unset");
  EXPECT_EQ(alone.GetInnerValueFieldString(FIELD_LAST_PRICE, text, 1, 50, nullptr), NO_VALUE);
  EXPECT_EQ(alone.GetTimeValueFieldString(FIELD_LAST_PRICE, text, nullptr), NO_VALUE);
  for (long v : {alone.GetInnerValueByPreClose(), alone.GetInnerValueTickField(0, FIELD_LAST_PRICE),
                 alone.GetInnerValueCurrentPrice(), alone.GetTimeValueSPOTTickField(0, FIELD_LAST_PRICE),
                 alone.GetFundFlowTickField(0), alone.GetRatioVolCurrentValue(), alone.GetRatioVolTickField(0, 48)})
    EXPECT_EQ(v, NO_VALUE);
  EXPECT_EQ(alone.GetInnerValueCurrentIndex() + alone.GetFundFlowCurrentIndex() + alone.GetRatioVolCurrentIndex(), 0);

  ServeCompanion(2, {5230});
  CStockKey noStrike;
  ServeKey(noStrike, 9, 0, 2, 3, "V4='C'");
  EXPECT_EQ(noStrike.GetInnerValueBase(), NO_VALUE);
  EXPECT_EQ(noStrike.GetInnerValueTickField(0, FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(noStrike.GetInnerValueByPreClose(), NO_VALUE);
}

// A trade without a price has no intrinsic value, and no price in the
// key's scale (a put of strike 60 would otherwise be worth 2^31).
TEST_F(DerivedSeriesTest, TradeWithoutPrice) {
  ServeCompanion(2, {NO_VALUE, 0, 5230});
  CStockKey key;
  ServeKey(key, 9, 0, 3, 3, "V3='60' V4='P'");
  EXPECT_EQ(key.GetInnerValueTickField(0, FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetInnerValueTickField(1, FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetInnerValueTickField(2, FIELD_LAST_PRICE), 7700);
  EXPECT_EQ(key.GetTimeValueSPOTTickField(0, FIELD_LAST_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetTimeValueSPOTTickField(2, FIELD_LAST_PRICE), 52300);
  CString text("unset");
  EXPECT_EQ(key.GetInnerValueTickFieldString(0, FIELD_LAST_PRICE, text, 0, 0), NO_VALUE);
  EXPECT_STREQ(text, "unset");
}

// Warrants keep their side in group 101, also for the reference price.
TEST_F(DerivedSeriesTest, WarrantSideAtTheReferencePrice) {
  ServeCompanion(2, {5230});
  CStockKey key;
  ServeKey(key, 1, 2, 2, 101, "V3='45' V4='C'");
  EXPECT_EQ(key.GetInnerValueByPreClose(), 500);  // 50.00 - 45
}

// A key with fewer decimals than its companion: values are divided down,
// the time value is written without a division by 0.
TEST_F(DerivedSeriesTest, KeyWithFewerDecimalsThanItsCompanion) {
  ServeCompanion(2, {5230});
  CStockKey key;
  ServeKey(key, 9, 0, 1, 3, "V3='50' V4='C'", 855);
  CString text;
  EXPECT_EQ(key.GetInnerValueFieldString(FIELD_LAST_PRICE, text, 1, 50, nullptr), 23);  // 2.30 in tenths
  EXPECT_EQ(key.GetTimeValueFieldString(FIELD_LAST_PRICE, text, nullptr), 855 - 23);
  EXPECT_STREQ(text, "83.20");
}

TEST_F(DerivedSeriesTest, RatioVolumeOnlyForSymbolType9) {
  ServeCompanion(2, {5230});
  CStockKey key;
  ServeKey(key, 6, 0, 2, 3, "V3='50' V4='C'");
  EXPECT_EQ(key.GetRatioVolTickField(0, 145), NO_VALUE);
  EXPECT_EQ(key.GetRatioVolCurrentIndex(), 0);
  EXPECT_EQ(key.GetRatioVolCurrentValue(), NO_VALUE);
}

}  // namespace
