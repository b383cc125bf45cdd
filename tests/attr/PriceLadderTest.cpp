// Tick sizes and price steps over the built-in table. Type 1 (2 decimals):
// 0.01 below 10, 0.05 below 50, 0.10 below 100, 0.50 below 500, 1.00
// below 1000, 5.00 from 1000 on.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "AttrFixture.h"
#include "vqproxy/Market.h"
#include "zustock/StockAttr.h"

namespace {

using zutest::KeyShape;
using zutest::MakeKey;
using zutest::SpreadTableTest;

TEST_F(SpreadTableTest, FindSpreadStepsAndDecimals) {
  struct {
    KeyShape key;
    long price;
    long step;
    int decimals;
  } cases[] = {
      {{.decimal = 2, .spreadType = 1}, 999, 1, 2},
      {{.decimal = 2, .spreadType = 1}, 1000, 5, 2},
      {{.decimal = 2, .spreadType = 1}, 5000, 10, 1},
      {{.decimal = 2, .spreadType = 1}, 100000, 500, 0},
      {{.decimal = 2, .spreadType = 1}, -30, 500, 0},  // open top band takes any price left
      {{.decimal = 3, .spreadType = 1}, 10000, 50, 2},  // 10.000 compared as 10000 against 1000*10
      {{.decimal = 3, .spreadType = 1}, 9999, 10, 2},
      {{.decimal = 1, .spreadType = 1}, 200, 1, 2},     // 5 / 10 converts to 0, returned as 1
      {{.decimal = 1, .spreadType = 1}, 20000, 50, 0},
      {{.decimal = 3, .spreadType = 101}, 9, 1, 3},     // below every band
      {{.decimal = 3, .spreadType = 101}, 9995000, 1, 3},
      {{.decimal = 3, .spreadType = 101}, 10, 1, 3},
      {{.decimal = 3, .spreadType = 101}, 9994999, 5000, 0},
      {{.decimal = 2, .spreadType = 5}, 1, 100, 0},     // fixed step
      {{.decimal = 2, .spreadType = 5}, -77777, 100, 0},
      {{.decimal = 2, .spreadType = 999}, 1234, 1, 2},  // no entry: key's decimals
      {{.decimal = 2, .spreadType = 0}, 1234, 1, 2},
      {{.decimal = -1, .spreadType = 999}, 1234, 1, 0},  // decimals are never negative
      {{.decimal = -1, .spreadType = 0}, 1234, 1, 0},
      {{.symbolType = 0, .decimal = 2, .spreadType = 1}, 100000, 1, 0},  // no attributes
      {{.decimal = 6, .spreadType = 57}, 1, 25, 6},
      {{.decimal = 4, .spreadType = 54}, 1, 12, 5},     // 125 / 10 = 12; decimals of the entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.key.spreadType) + " dp " + std::to_string(c.key.decimal) +
                 " price " + std::to_string(c.price));
    CStockAttr key = MakeKey(c.key);
    int dec = -1;
    EXPECT_EQ(key.FindSpread(c.price, &dec), c.step);
    EXPECT_EQ(dec, c.decimals);
    EXPECT_EQ(key.FindSpread(c.price, nullptr), c.step);
  }
}

TEST_F(SpreadTableTest, FindSpread1ReportsTheBand) {
  CStockAttr key = MakeKey({.decimal = 3, .spreadType = 1});
  long upper = NO_VALUE, lower = NO_VALUE;
  int dec = -1;
  EXPECT_EQ(key.FindSpread1(10000, upper, lower, &dec), 50);
  EXPECT_EQ(lower, 10000);  // 1000 in the entry's scale
  EXPECT_EQ(upper, 50000);
  EXPECT_EQ(dec, 2);

  CStockAttr fixed = MakeKey({.decimal = 2, .spreadType = 5});
  upper = NO_VALUE;
  lower = NO_VALUE;
  EXPECT_EQ(fixed.FindSpread1(1234, upper, lower, nullptr), 100);
  EXPECT_EQ(upper, NO_VALUE);
  EXPECT_EQ(lower, NO_VALUE);

  // An unmatched walk ends on band 15, all zero.
  CStockAttr ladder = MakeKey({.decimal = 3, .spreadType = 101});
  upper = NO_VALUE;
  lower = NO_VALUE;
  EXPECT_EQ(ladder.FindSpread1(5, upper, lower, nullptr), 1);
  EXPECT_EQ(upper, 0);
  EXPECT_EQ(lower, 0);
}

TEST_F(SpreadTableTest, StepsUpAndDown) {
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
  struct {
    long price;
    long up;
    long down;
    long checkUp;    // highest grid price not above
    long checkDown;  // lowest grid price not below
  } cases[] = {
      {999, 1000, 998, 999, 999},
      {1000, 1005, 999, 1000, 1000},
      {1003, 1005, 1000, 1000, 1005},
      {1005, 1010, 1000, 1005, 1005},
      {4999, 5000, 4995, 4995, 5000},
      {5000, 5010, 4995, 5000, 5000},
      {0, 1, -500, 0, 0},
      {100000, 100500, 99900, 100000, 100000},
      {100001, 100500, 100000, 100000, 100500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(key.FindUpperPrice(c.price), c.up);
    EXPECT_EQ(key.FindUpperPrice1(c.price), c.up);
    EXPECT_EQ(key.FindUpperPrice2(c.price), c.up);
    EXPECT_EQ(key.FindLowerPrice(c.price), c.down);
    EXPECT_EQ(key.FindLowerPrice1(c.price), c.down);
    EXPECT_EQ(key.FindLowerPrice2(c.price), c.down);
    EXPECT_EQ(key.CheckUpperPrice(c.price), c.checkUp);
    EXPECT_EQ(key.CheckLowerPrice(c.price), c.checkDown);
  }
}

TEST_F(SpreadTableTest, GridAnchoredAtTheBandsLowerBound) {
  // Type 102: one band 0.500 .. 9999.875 by 0.125, anchored at 0.500.
  CStockAttr key = MakeKey({.decimal = 3, .spreadType = 102});
  EXPECT_EQ(key.CheckUpperPrice(700), 625);
  EXPECT_EQ(key.CheckLowerPrice(700), 750);
  EXPECT_EQ(key.CheckLowerPrice(625), 625);
  // A fixed step rounds plainly, from zero.
  CStockAttr fixed = MakeKey({.decimal = 2, .spreadType = 56});  // 0.25
  EXPECT_EQ(fixed.CheckUpperPrice(1030), 1025);
  EXPECT_EQ(fixed.CheckLowerPrice(1030), 1050);
  EXPECT_EQ(fixed.FindUpperPrice(-30), -25);
  EXPECT_EQ(fixed.FindLowerPrice(-30), -50);
  EXPECT_EQ(fixed.FindLowerPrice(-25), -50);
}

TEST_F(SpreadTableTest, StepOneLeavesPricesOnTheGrid) {
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 999});
  for (long p : {-7L, 0L, 1L, 1003L, 99999L}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(key.CheckUpperPrice(p), p);
    EXPECT_EQ(key.CheckLowerPrice(p), p);
    EXPECT_EQ(key.FindUpperPrice(p), p + 1);
    EXPECT_EQ(key.FindLowerPrice(p), p - 1);
  }
}

}  // namespace

// A key remembers the bands its last prices fell in. Walked in an order
// that jumps between bands, every answer must be the one a key without
// memos gives, over the built-in ladders and over an engine table whose
// bands overlap, leave gaps and hold an empty band before the open one.
TEST_F(SpreadTableTest, RememberedBandsAnswerAsTheWalk) {
  struct Answer {
    long step, upper, lower;
    int decimals;
    bool operator==(const Answer&) const = default;
  };
  const auto ask = [](const CStockAttr& key, long price) {
    Answer a{0, NO_VALUE, NO_VALUE, -1};
    a.step = key.FindSpread1(price, a.upper, a.lower, &a.decimals);
    return a;
  };
  std::vector<long> prices;
  for (long p = -600; p <= 12000000; p = p < 3000 ? p + 7 : p * 11 / 10 + 3) prices.push_back(p);
  const size_t n = prices.size();
  for (size_t i = 0; i < n; i += 3) prices.push_back(prices[(i * 7919) % n]);  // jumps back and forth
  prices.insert(prices.end(), {INT32_MIN + 1L, INT32_MAX, 0, 1, 999, 1000, 4999, 5000, 9999, 10000});

  const auto walk = [&](const KeyShape& shape) {
    CStockAttr key = MakeKey(shape);
    for (long price : prices) {
      const CStockAttr fresh(key);  // a copy starts without memos
      ASSERT_EQ(ask(key, price), ask(fresh, price))
          << "type " << shape.spreadType << " dp " << shape.decimal << " price " << price;
    }
  };
  for (int type : {1, 2, 3, 9, 10, 13, 101, 105})
    for (int dp : {0, 1, 2, 3, 5}) walk({.decimal = dp, .spreadType = type});

  SpreadInfo odd{};
  odd.Type = 1;
  odd.DP = 2;
  odd.Rule[0] = {1000, 5000, 5, 0};
  odd.Rule[1] = {0, 2000, 1, 0};       // overlaps the first band below it
  odd.Rule[2] = {8000, 9000, 20, 0};   // a gap from 5000 to 8000
  odd.Rule[3] = {0, 0, 0, 0};          // empty
  odd.Rule[4] = {9500, -1, 100, 0};    // open: takes every price left, whatever its Min
  vq::Market::Get().SetSpreadRules({odd});
  CStockAttr::SetSpreadInfo();
  for (int dp : {1, 2, 3}) walk({.decimal = dp, .spreadType = 1});
}
