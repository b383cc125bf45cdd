// The warrant engine over live keys: inputs taken from the keys or the
// caller's numbers, the field table, the info-table lookups and the day
// counts.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using W = CWarrantCalcEngine;
using zutest::ClosedForm;
using zutest::ExtAttrOf;
constexpr double kNo = NO_VALUE_DOUBLE;

// A call warrant on B.TW at 50.00: strike 45.50, ratio 0.5, price 2.50,
// 30 days to expiry, rate 1.5 % from table 29.
class WarrantEngineTest : public zutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadInfoTable(29, {{"1.5", "1.0", "TW"}});
    ServeUnderlying(5000);
  }
  void ServeWarrant(CStockKey& key, const char* ratio = "0.5", int type = 1, int sub = 2) {
    const std::string attrs = std::string("V2='") + ratio + "' V3='45.5' V4='C'";
    ServeDerivative(key, "0301.TW", type, sub, 250, {ExtAttrOf(101, attrs.c_str())});
  }
  double Value(CStockKey& key, ::Field f, const std::vector<double>& params, CString& text) {
    CStockKey* u = key.GetRelatedStockKey();
    return W::CalcWarrantFieldData(f, &key, u, WARRANT_CALL, 45.5, 0, W::GetRisklessRData(&key, u), params, text);
  }
};

// {sigma} takes S from the underlying's key and T from the warrant's days
// to expiry; {sigma, S, T} reads neither.
TEST_F(WarrantEngineTest, InputsFromKeysOrFromParams) {
  CStockKey key;
  ServeWarrant(key);
  struct {
    std::vector<double> params;
    ClosedForm want;
  } cases[] = {
      {{0.3}, {50, 45.5, 30 / 365.0, 0.015, 0, 0.3}},
      {{0.3, 60, 0.5}, {60, 45.5, 0.5, 0.015, 0, 0.3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.size());
    CString text;
    EXPECT_NEAR(Value(key, FIELD_DELTA, c.params, text), 0.5 * c.want.CallDelta(), 1e-6);
    EXPECT_NEAR(std::atof(text), 0.5 * c.want.CallDelta(), 5e-5);
    EXPECT_NEAR(Value(key, FIELD_THEORY_PRICE, c.params, text), 0.5 * c.want.Call(), 1e-5);
  }
  // The market price per unit of underlying, 2.50 / 0.5, against the
  // closed form at the volatility found (the search stops within 0.01).
  CString text;
  const double iv = Value(key, FIELD_IMPLIED_VOLATILITY, {0.3}, text) / 100;
  ASSERT_GT(iv, 0);
  EXPECT_NEAR(ClosedForm({50, 45.5, 30 / 365.0, 0.015, 0, iv}).Call(), 5.0, 0.01);
  EXPECT_EQ(Value(key, FIELD_UNDERLYING_PRICE, {0.3, 60, 0.5}, text), 6000);
  EXPECT_STREQ(text, "60.00");
  CString shown;
  EXPECT_EQ(Value(key, FIELD_UNDERLYING_PRICE, {0.3}, text), key.GetRelatedStockKey()->GetFieldString(FIELD_LAST_PRICE, shown));
  EXPECT_EQ(text, shown);
}

TEST_F(WarrantEngineTest, RatioWithoutValueLeavesEveryScaledFieldEmpty) {
  CStockKey key;
  ServeWarrant(key, "--");
  for (::Field f : {FIELD_DELTA, FIELD_GAMMA, FIELD_THETA, FIELD_VEGA, FIELD_IMPLIED_VOLATILITY, FIELD_THEORY_PRICE,
                    FIELD_RHO, FIELD_EFFECTIVE_LEVERAGE}) {
    SCOPED_TRACE(int(f));
    CString text;
    EXPECT_EQ(Value(key, f, {0.3}, text), kNo);
    EXPECT_STREQ(text, "--");
  }
}

// Symbol type 16 with subtype 204 gets no computed field, but its days
// come from field 392; 271 and fields outside the tables have no value.
TEST_F(WarrantEngineTest, FieldsWithoutValue) {
  CStockKey key;
  ServeWarrant(key, "0.5", 16, 204);
  CString text;
  for (::Field f : {FIELD_DELTA, FIELD_UNDERLYING_PRICE, FIELD_VOL_MINUS_IV}) {
    EXPECT_EQ(Value(key, f, {0.3, 60, 0.5}, text), kNo) << int(f);
    EXPECT_STREQ(text, "--");
  }
}

TEST_F(WarrantEngineTest, FieldsOutsideTheTables) {
  CStockKey key;
  ServeWarrant(key);
  CString text;
  for (::Field f : {FIELD_VOL_MINUS_IV, FIELD_VOLATILITY, FIELD_LAST_PRICE}) {
    EXPECT_EQ(Value(key, f, {0.3, 60, 0.5}, text), kNo) << int(f);
    EXPECT_STREQ(text, "--");
  }
}

// Field 423: the distance of the info service's price (field 321) from
// the underlying in percent of it; an underlying at 0 gives none.
TEST_F(WarrantEngineTest, InfoPriceDistance) {
  // Documents of exchange 1 shorter than 500 characters are refused: a
  // second item fills it.
  market().SetExtendData("1", "<?xml version=\"1.0\"?><Result><Symbol><Item ID=\"0301\" V62=\"52.00\"/><Item ID=\"" +
                                  std::string(500, 'x') + "\"/></Symbol></Result>");
  CStockKey key;
  ServeWarrant(key);
  CString text;
  EXPECT_NEAR(Value(key, FIELD_INFO_PRICE_DISTANCE, {0.3, 40}, text), 3000, 1e-9);  // |52 - 40| * 100 / 40
  EXPECT_STREQ(text, "30.00");
  EXPECT_EQ(Value(key, FIELD_INFO_PRICE_DISTANCE, {0.3, 0}, text), kNo);
  EXPECT_STREQ(text, "--");
  EXPECT_EQ(Value(key, FIELD_INFO_PRICE_DISTANCE, {0.3, kNo}, text), kNo);
}

TEST_F(WarrantEngineTest, BidVolatilitySetsTheRecordsPrice) {
  WarrantData w;
  w.m_dUnderlyingPrice = 50, w.m_dStrikePrice = 45.5, w.m_dYearPeriod = 0.25, w.m_dVolatility = 0.3;
  w.m_dRisklessRate = 0.01, w.m_dWarrantType = WARRANT_CALL, w.m_dExerciseRatio = 0.5, w.m_dDivDiscount = 1;
  w.m_dDivYield = 0, w.m_dBidPrice = 3.2;
  CString text;
  EXPECT_GT(W::CalcWarrantFieldData(FIELD_BID_IMPLIED_VOLATILITY, w, text), 0);
  EXPECT_EQ(w.m_dPrice, 6.4);
  w.m_dBidPrice = 0;
  EXPECT_EQ(W::CalcWarrantFieldData(FIELD_BID_IMPLIED_VOLATILITY, w, text), kNo);
  EXPECT_STREQ(text, "--");
}

// Table 29 by the underlying's market (ignoring case, short rows
// skipped), with neutral answers without a match.
TEST_F(WarrantEngineTest, RateAndExchangeRateByMarket) {
  FreeInfoTables();
  CStockKey none;
  EXPECT_EQ(W::GetRisklessRData(nullptr, nullptr), 0.0);
  LoadInfoTable(29, {{"9", "9"}, {"1.5", "1.0", "TW"}, {"2.0", "30.5", "hk"}});
  BaseAttr hk = Attr("C.HK", 1, 2), bare = Attr("NODOT", 1, 2);
  market().AddSymbol(hk);
  market().AddSymbol(bare);
  struct {
    const char* id;
    double rate, exchange;
  } cases[] = {{"B.TW", 0.015, 1.0}, {"C.HK", 0.02, 30.5}, {"NODOT", 0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CStockKey u;
    ASSERT_EQ(u.Setup(c.id, 0, nullptr, "test"), 1);
    EXPECT_DOUBLE_EQ(W::GetRisklessRData(nullptr, &u), c.rate);
    EXPECT_DOUBLE_EQ(W::GetExchangeRate(nullptr, &u), c.exchange);
  }
  EXPECT_EQ(W::GetExchangeRate(nullptr, nullptr), 1.0);
}

// Table 30 by the key's id: the column of the field, read as it stands.
TEST_F(WarrantEngineTest, VolatilityByInfoTable) {
  LoadInfoTable(30, {{"x", "0301.TW", "0.35", "0.1", "0", "0.4"}});
  CStockKey key;
  ServeWarrant(key);
  struct {
    int field;
    double value;
    const char* text;
  } cases[] = {{141, 0.35, "0.35"}, {261, 0.1, "0.1"}, {262, 0, "--"}, {263, 0.4, "0.4"}, {264, kNo, "--"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    CString text("unset");
    EXPECT_EQ(W::GetVolatilityFieldDataByInfoData(c.field, &key, nullptr, text), c.value);
    EXPECT_STREQ(text, c.text);
  }
  CString text;
  EXPECT_EQ(W::GetVolatilityFieldDataByInfoData(141, key.GetRelatedStockKey(), nullptr, text), kNo);
}

TEST_F(WarrantEngineTest, DaysFromTheKey) {
  CStockKey key;
  ServeWarrant(key);
  int days = -7;
  EXPECT_EQ(W::GetRemDay(&key, days), 1);
  EXPECT_EQ(days, 30);
  EXPECT_EQ(W::GetRemDay(key.GetRelatedStockKey(), days), 0);  // no expiry date
  EXPECT_EQ(W::GetRemDay(static_cast<const CStockKey*>(nullptr), days), 0);
}

// The record's count includes both days; a date the local-time conversion
// rejects gives no count (and nothing escapes to the caller).
TEST_F(WarrantEngineTest, DaysFromTheRecord) {
  struct {
    const char* start;
    int expiry, flag, result, days;
  } cases[] = {
      {"2024/1/31", 20240131, 1, 1, 1},  {"2024/1/30", 20240131, 1, 1, 2},  {"2024/4/31", 20240501, 1, 1, 1},
      {"2024/13/1", 20240131, 1, 0, -7}, {"1800/1/1", 20240131, 1, 0, -7},  {"2024/1/1", 20241331, 1, 0, -7},
      {"2024/1/31", 20240131, 0, 0, -7}, {"2024-1-31", 20240131, 1, 0, -7}, {"2024/1/31", 0, 1, 0, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    WarrantData w;
    w.m_strDate = c.start;
    w.m_nExpireDate = c.expiry;
    w.m_nDateFlag = c.flag;
    int days = -7;
    EXPECT_EQ(W::GetRemDay(w, days), c.result);
    EXPECT_EQ(days, c.days);
  }
}

}  // namespace
