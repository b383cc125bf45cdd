// Keys of one symbol against the reference engine's registrations.
#include <gtest/gtest.h>

#include <memory>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

namespace {

using zutest::MakeAttr;

class KeyEngineRegistrationsTest : public zutest::MarketTest {};

// Releasing one of two keys of a symbol takes back only its own
// registrations; the other key's quote and tick series stay registered.
TEST_F(KeyEngineRegistrationsTest, TwoKeysOfOneSymbolHoldTheirOwnRegistrations) {
  market().AddSymbol(MakeAttr("2330.TW", 1, {{1, 1, 32, true}}));
  auto first = std::make_unique<CStockKey>();
  auto second = std::make_unique<CStockKey>();
  ASSERT_EQ(first->Setup("2330.TW", 1), 1);
  ASSERT_EQ(second->Setup("2330.TW", 1), 1);
  ASSERT_GE(first->AddTickID(1), 0);
  ASSERT_GE(second->AddTickID(1), 0);
  EXPECT_EQ(market().RegistrationCount("2330.TW", "quote"), 2);
  EXPECT_EQ(market().RegistrationCount("2330.TW", "tick:1"), 2);

  first.reset();
  EXPECT_EQ(market().RegistrationCount("2330.TW", "quote"), 1);
  EXPECT_EQ(market().RegistrationCount("2330.TW", "tick:1"), 1);
  second->Release();
  EXPECT_EQ(market().RegistrationCount("2330.TW", "quote"), 0);
  EXPECT_EQ(market().RegistrationCount("2330.TW", "tick:1"), 0);
  // A remove with nothing left to take back does not go below zero.
  EXPECT_EQ(VQSymbolRemoveQuote(VQGetSymbol("2330.TW"), 1), 1);
  EXPECT_EQ(market().RegistrationCount("2330.TW", "quote"), 0);
}

}  // namespace
