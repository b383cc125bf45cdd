// The option engine over live keys: the record it fills, the field table,
// single greeks from the keys, and the rate and dividend tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "EngineFixture.h"
#include "calc/EngineInputs.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace {

using O = COptCalcEngine;
using zutest::ClosedForm;
constexpr double kNo = NO_VALUE_DOUBLE;

class OptionEngineTest : public zutest::EngineTest {
 protected:
  // An option of symbol type 9 on B.TW at `underlying`, 30 days to expiry.
  void ServeOption(CStockKey& key, double underlying = 5000, double underlyingRef = 5000) {
    ServeUnderlying(underlying, underlyingRef);
    ServeDerivative(key, "O.TW", 9, 0, 250, {});
  }
  static std::vector<double> Params(double sigma) { return {sigma}; }
};

TEST(OptionEngine, OptionSymbolTypes) {
  for (int type = -1; type <= 25; ++type) {
    const bool want = type == 6 || type == 7 || type == 9 || type == 10 || type == 13 || type == 14 || type == 18 ||
                      type == 19;
    EXPECT_EQ(O::IsOptSymbol(type, 0), want) << type;
  }
}

// A dividend of 0 is a yield of 0 (discount 1.0); without a dividend the
// record has no discount, so neither price nor greeks have a value.
TEST_F(OptionEngineTest, DividendOfTheRecord) {
  CStockKey key;
  ServeOption(key);
  WarrantData w;
  ASSERT_TRUE(O::CalcOptData(&key, key.GetRelatedStockKey(), WARRANT_CALL, 45.5, 0, 0.01, {0.3}, w));
  EXPECT_EQ(w.m_dDivYield, 0);
  EXPECT_EQ(w.m_dDivDiscount, 1.0);
  EXPECT_EQ(w.m_dPrice, 2.5);                 // the option's own price, not per exercise ratio
  EXPECT_EQ(w.m_dUnderlyingPrice, 50);
  EXPECT_DOUBLE_EQ(w.m_dYearPeriod, 30 / 365.0);
  ASSERT_TRUE(O::CalcOptData(&key, key.GetRelatedStockKey(), WARRANT_CALL, 45.5, 1.0, 0.01, {0.3}, w));
  EXPECT_DOUBLE_EQ(w.m_dDivYield, 0.02);
  CString text;
  EXPECT_EQ(O::CalcOptFieldData(FIELD_DELTA, &key, key.GetRelatedStockKey(), WARRANT_CALL, 45.5, kNo, 0.01, {0.3}, text),
            kNo);
  EXPECT_STREQ(text, "--");
  EXPECT_FALSE(O::CalcOptData(&key, nullptr, WARRANT_CALL, 45.5, 0, 0.01, {0.3}, w));
}

// On a futures price (symbol type 8 here) the carry is the rate: price and
// delta are Black-76's, the dividend is not read, and the two sides' prices
// keep parity C - P = e^(-rT)(F - K), so a call and a put priced alike give
// one volatility. On a share the same numbers keep the share's parity.
TEST_F(OptionEngineTest, FuturesUnderlyingIsPricedByBlack76) {
  CStockKey key;
  ServeUnderlying(5000, 5000, 8);
  ServeDerivative(key, "O.TW", 9, 0, 250, {});
  CStockKey* u = key.GetRelatedStockKey();
  const double T = 30 / 365.0, r = 0.05, F = 50, K = 47;
  const ClosedForm black76{F, K, T, r, r, 0.3};
  CString text;
  for (double dividend : {0.0, 1.0}) {
    const double call = O::CalcOptFieldData(FIELD_THEORY_PRICE, &key, u, WARRANT_CALL, K, dividend, r, {0.3}, text);
    const double put = O::CalcOptFieldData(FIELD_THEORY_PRICE, &key, u, WARRANT_PUT, K, dividend, r, {0.3}, text);
    EXPECT_NEAR(call, black76.Call(), 1e-5);
    EXPECT_NEAR(call - put, std::exp(-r * T) * (F - K), 1e-5);
    EXPECT_NEAR(O::CalcOptFieldData(FIELD_DELTA, &key, u, WARRANT_CALL, K, dividend, r, {0.3}, text),
                black76.CallDelta(), 1e-6);
  }
  WarrantData w;
  ASSERT_TRUE(O::CalcOptData(&key, u, WARRANT_PUT, K, 0, r, {0.3}, w));
  w.m_dPrice = black76.Put();
  IVReason why;
  EXPECT_NEAR(CWarrantCalcEngine::CalcImplyVolalitityFieldData(w, why), 0.3, 1e-9);
}

TEST_F(OptionEngineTest, ShareUnderlyingKeepsTheShareParity) {
  CStockKey key;
  ServeOption(key);
  CStockKey* u = key.GetRelatedStockKey();
  const double T = 30 / 365.0, r = 0.05, S = 50, K = 47;
  CString text;
  const double call = O::CalcOptFieldData(FIELD_THEORY_PRICE, &key, u, WARRANT_CALL, K, 0, r, {0.3}, text);
  const double put = O::CalcOptFieldData(FIELD_THEORY_PRICE, &key, u, WARRANT_PUT, K, 0, r, {0.3}, text);
  EXPECT_NEAR(call - put, S - std::exp(-r * T) * K, 1e-5);
}

// Delta and price of both sides against the closed form; 423 is not an
// option field.
TEST_F(OptionEngineTest, FieldsFromKeys) {
  CStockKey key;
  ServeOption(key);
  const ClosedForm bs{50, 45.5, 30 / 365.0, 0.01, 0, 0.3};
  CStockKey* u = key.GetRelatedStockKey();
  CString text;
  EXPECT_NEAR(O::CalcOptFieldData(FIELD_DELTA, &key, u, WARRANT_CALL, 45.5, 0, 0.01, {0.3}, text), bs.CallDelta(), 1e-6);
  EXPECT_NEAR(O::CalcOptFieldData(FIELD_DELTA, &key, u, WARRANT_PUT, 45.5, 0, 0.01, {0.3}, text), bs.PutDelta(), 1e-6);
  EXPECT_NEAR(std::atof(text), bs.PutDelta(), 5e-5);
  EXPECT_NEAR(O::CalcOptFieldData(FIELD_THEORY_PRICE, &key, u, WARRANT_PUT, 45.5, 0, 0.01, {0.3}, text), bs.Put(), 1e-5);
  // Bid 2.40 is below the call's intrinsic value: no volatility prices it.
  EXPECT_EQ(O::CalcOptFieldData(FIELD_BID_IMPLIED_VOLATILITY, &key, u, WARRANT_CALL, 45.5, 0, 0.01, {0.3}, text), kNo);
  const double askVol = O::CalcOptFieldData(FIELD_ASK_IMPLIED_VOLATILITY, &key, u, WARRANT_PUT, 50, 0, 0.01, {0.3}, text);
  EXPECT_NEAR(ClosedForm({50, 50, 30 / 365.0, 0.01, 0, askVol / 100}).Put(), 2.6, 0.01);
  EXPECT_EQ(O::CalcOptFieldData(FIELD_INFO_PRICE_DISTANCE, &key, u, WARRANT_CALL, 45.5, 0, 0.01, {0.3, 40}, text), kNo);
  EXPECT_STREQ(text, "--");
  EXPECT_EQ(O::CalcOptFieldData(FIELD_DELTA, nullptr, u, WARRANT_CALL, 45.5, 0, 0.01, {0.3}, text), kNo);
}

TEST_F(OptionEngineTest, GreeksFromKeys) {
  CStockKey key;
  ServeOption(key);
  CStockKey* u = key.GetRelatedStockKey();
  const ClosedForm bs{50, 45.5, 30 / 365.0, 0.01, 0, 0.3};
  double out = 0;
  ASSERT_EQ(O::CalcOptGreek(u, &key, out, FIELD_DELTA, WARRANT_CALL, 45.5, 0, 0.01, {0.3}), 1);
  EXPECT_NEAR(out, bs.CallDelta(), 1e-6);
  ASSERT_EQ(O::CalcOptGreek(u, &key, out, FIELD_DELTA, WARRANT_PUT, 45.5, 0, 0.01, {0.3}), 1);
  EXPECT_GT(out, -1);
  EXPECT_LT(out, 0);
  ASSERT_EQ(O::CalcOptGreek(u, &key, out, FIELD_RHO, WARRANT_PUT, 45.5, 0, 0.01, {0.3}), 1);
  EXPECT_LE(out, 0);
  // A volatility of 0 prices with 1e-8: a call in the money moves one for one.
  ASSERT_EQ(O::CalcOptGreek(u, &key, out, FIELD_DELTA, WARRANT_CALL, 45.5, 0, 0.01, {0}), 1);
  EXPECT_DOUBLE_EQ(out, 1.0);

  struct {
    const char* name;
    Field field;
    double K, q, r, sigma;
  } rejected[] = {
      {"negative volatility", FIELD_DELTA, 45.5, 0, 0.01, -0.1},
      {"no volatility", FIELD_DELTA, 45.5, 0, 0.01, kNo},
      {"strike 0", FIELD_DELTA, 0, 0, 0.01, 0.3},
      {"no carry", FIELD_DELTA, 45.5, kNo, 0.01, 0.3},
      {"no rate", FIELD_DELTA, 45.5, 0, kNo, 0.3},
      {"not a greek", FIELD_THEORY_PRICE, 45.5, 0, 0.01, 0.3},
  };
  for (const auto& c : rejected) {
    SCOPED_TRACE(c.name);
    out = 0;
    EXPECT_EQ(O::CalcOptGreek(u, &key, out, c.field, WARRANT_CALL, c.K, c.q, c.r, {c.sigma}), 0);
    EXPECT_EQ(out, kNo);
  }
  EXPECT_EQ(O::CalcOptGreek(u, u, out, FIELD_DELTA, WARRANT_CALL, 45.5, 0, 0.01, {0.3}), 0);  // no days to expiry
}

// An underlying priced at 0 has no logarithm: the greek is refused
// instead of answering an infinity or NaN.
TEST_F(OptionEngineTest, GreekOfAnUnderlyingAtZero) {
  CStockKey key;
  ServeOption(key, NO_VALUE, 0);
  CStockKey* u = key.GetRelatedStockKey();
  for (Field f : {FIELD_DELTA, FIELD_GAMMA, FIELD_THETA, FIELD_VEGA, FIELD_RHO}) {
    double out = 0;
    EXPECT_EQ(O::CalcOptGreek(u, &key, out, f, WARRANT_PUT, 45.5, 0, 0.01, {0.3}), 0) << int(f);
    EXPECT_EQ(out, kNo);
  }
}

TEST_F(OptionEngineTest, RateAndDividendTables) {
  EXPECT_EQ(O::GetRisklessRData(), 0.0);
  EXPECT_EQ(O::GetOptionDPS("TXO", 202108, 20210818), 0.0);
  LoadInfoTable(14, {{"0.8"}});
  LoadInfoTable(15, {{"TXO", "202108"}, {"TXO", "202108", "20210818", "1.5"}, {"TXO", "202109", "20210915", "2"}});
  EXPECT_DOUBLE_EQ(O::GetRisklessRData(), 0.008);
  EXPECT_EQ(O::GetOptionDPS("TXO", 202108, 20210818), 1.5);
  EXPECT_EQ(O::GetOptionDPS("TXO", 202109, 20210915), 2.0);
  EXPECT_EQ(O::GetOptionDPS("txo", 202108, 20210818), 0.0);  // codes compare with case
  EXPECT_EQ(O::GetOptionDPS(nullptr, 202108, 20210818), 0.0);
}

TEST_F(OptionEngineTest, DaysFromTheOptionsKey) {
  CStockKey key;
  ServeOption(key);
  int days = -7;
  EXPECT_EQ(O::GetRemDay(&key, days), 1);
  EXPECT_EQ(days, 30);
  days = -7;
  EXPECT_EQ(O::GetRemDay(key.GetRelatedStockKey(), days), 0);
  EXPECT_EQ(days, -7);
}

}  // namespace

namespace {

// The engines' texts of "%.Nf" are written without printf; they must be
// printf's texts to the digit, signs of values that round to 0 included.
TEST(EngineTexts, FixedDecimalsAsPrintfWritesThem) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> magnitude(-8, 7);
  for (int i = 0; i < 20000; ++i) {
    const double v = (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random));
    for (const char* format : {"%.2f", "%.4f"}) {
      char want[400];
      std::snprintf(want, sizeof want, format, v);
      CString text;
      ASSERT_EQ(zustock::detail::Shown(v, format, text), v);
      ASSERT_STREQ(text, want) << v;
    }
  }
  CString text;
  EXPECT_EQ(zustock::detail::Shown(-0.0, "%.4f", text), 0.0);
  EXPECT_STREQ(text, "-0.0000");
  EXPECT_EQ(zustock::detail::Shown(1e300, "%.2lf", text), 1e300);  // printf's own path
  EXPECT_EQ(zustock::detail::Shown(std::nan(""), "%.2f", text), NO_VALUE_DOUBLE);
  EXPECT_STREQ(text, "--");
}

}  // namespace
