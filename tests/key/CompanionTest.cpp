#include <cstring>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;

namespace {

class CompanionTest : public zutest::MarketTest {
 protected:
  void AddFutures(bool withCloseMonth) {
    BaseAttr a = MakeAttr("TXF.TF", 5);
    if (withCloseMonth) std::strcpy(a.m_szReadID, "TXF08.TF");
    market().AddSymbol(a);
  }
};

TEST_F(CompanionTest, ReadIdGivesCloseMonthCompanion) {
  AddFutures(true);
  market().AddSymbol(MakeAttr("TXF08.TF", 5));
  CStockKey key;
  ASSERT_EQ(key.Setup("TXF.TF"), 1);
  ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  EXPECT_STREQ(key.GetRelatedStockKey()->m_szSetupID, "TXF08.TF");
  EXPECT_EQ(key.IsCloseMonthKey(), 1);
}

TEST_F(CompanionTest, FailedCloseMonthCompanionFailsSetup) {
  AddFutures(true);  // TXF08.TF is unknown to the engine
  CStockKey key;
  EXPECT_EQ(key.Setup("TXF.TF"), 0);
  EXPECT_EQ(key.GetRelatedStockKey(), nullptr);
  EXPECT_EQ(key.m_hSymbol, 0u);
}

TEST_F(CompanionTest, ReleaseClearsTheCloseMonthMark) {
  AddFutures(true);
  market().AddSymbol(MakeAttr("TXF08.TF", 5));
  BaseAttr stock = MakeAttr("1101.TW", 3);
  stock.m_cSubExchange = 'T';
  market().AddSymbol(stock);
  market().AddSymbol(MakeAttr("TSE.TW", 10));
  CStockKey key;
  ASSERT_EQ(key.Setup("TXF.TF"), 1);
  ASSERT_EQ(key.IsCloseMonthKey(), 1);
  ASSERT_EQ(key.Setup("1101.TW"), 1);
  ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  EXPECT_STREQ(key.GetRelatedStockKey()->m_szSetupID, "TSE.TW");
  EXPECT_EQ(key.IsCloseMonthKey(), 0);
}

TEST_F(CompanionTest, FundFlowCompanionBySubExchange) {
  market().AddSymbol(MakeAttr("TSE.TW", 10));
  market().AddSymbol(MakeAttr("OTC.TW", 10));
  struct {
    char subExchange;
    int symbolType;
    const char* want;  // null: no companion
  } cases[] = {
      {'T', 3, "TSE.TW"}, {'O', 3, "OTC.TW"}, {'O', 4, "OTC.TW"}, {'X', 3, nullptr}, {'T', 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.subExchange) + std::to_string(c.symbolType));
    BaseAttr a = MakeAttr("5483.TW", c.symbolType);
    a.m_cSubExchange = c.subExchange;
    market().AddSymbol(a);
    CStockKey key;
    ASSERT_EQ(key.Setup("5483.TW"), 1);
    if (c.want) {
      ASSERT_NE(key.GetRelatedStockKey(), nullptr);
      EXPECT_STREQ(key.GetRelatedStockKey()->m_szSetupID, c.want);
    } else {
      EXPECT_EQ(key.GetRelatedStockKey(), nullptr);
    }
    EXPECT_EQ(key.IsCloseMonthKey(), 0);
  }
}

TEST_F(CompanionTest, SpotCompanionOnRequestAndItsFailureIsIgnored) {
  BaseAttr warrant = MakeAttr("03001X.TW", 3);
  warrant.m_cSubExchange = 'O';
  std::strcpy(warrant.m_szSpotID, "2330.TW");
  market().AddSymbol(warrant);
  market().AddSymbol(MakeAttr("OTC.TW", 10));
  CStockKey key;
  // Spot symbol unknown: its failure is ignored and the fund-flow rule applies.
  ASSERT_EQ(key.Setup("03001X.TW", 1, nullptr, "", 1), 1);
  ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  EXPECT_STREQ(key.GetRelatedStockKey()->m_szSetupID, "OTC.TW");

  market().AddSymbol(MakeAttr("2330.TW", 2));
  ASSERT_EQ(key.Setup("03001X.TW", 1, nullptr, "", 1), 1);
  ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  EXPECT_STREQ(key.GetRelatedStockKey()->m_szSetupID, "2330.TW");
}

TEST_F(CompanionTest, OwnIdGivesNoCompanion) {
  market().AddSymbol(MakeAttr("2330.TW"));
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  EXPECT_EQ(key.SetupOtherStockKey("2330.TW", 1, ""), 1);
  EXPECT_EQ(key.GetRelatedStockKey(), nullptr);
  EXPECT_EQ(key.SetupOtherStockKey(nullptr, 1, ""), 0);
}

TEST_F(CompanionTest, TickRegistrationReachesTheCompanionToo) {
  AddFutures(true);
  market().AddSymbol(MakeAttr("TXF08.TF", 5, {{3, 1, 20, false}}));
  CStockKey key;
  ASSERT_EQ(key.Setup("TXF.TF"), 1);
  // The key itself has no slot for tick 3; its companion does.
  EXPECT_EQ(key.AddTickID(3), -1);
  EXPECT_EQ(key.GetRelatedStockKey()->IsTickIDAdded(3), 1);
  EXPECT_EQ(Calls("VQSymbolAddTick"), 1);
  EXPECT_EQ(key.RemoveTickID(3), 0);
  EXPECT_EQ(key.GetRelatedStockKey()->IsTickIDAdded(3), 0);
}

}  // namespace

// Which series a companion registers: every one its owner registers, or
// only those read through it. A lookup on the owner registers its own
// series again and must not pull the underlying's into the companion.
TEST_F(CompanionTest, CompanionRegistersTheSeriesOfItsMode) {
  market().AddSymbol(MakeAttr("TXO.TF", 9, {{1, 1, 20, false}, {3, 1, 20, false}}));
  market().AddSymbol(MakeAttr("TX.TF", 5, {{1, 1, 20, false}}));
  const struct {
    CompanionTicks ticks;
    int registeredWithOwner;  // the companion's tick 1 after the owner's AddTickID and lookups
  } cases[] = {{CompanionTicks::Registered, 1}, {CompanionTicks::OnRead, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.ticks));
    CStockKey key;
    ASSERT_EQ(key.Setup("TXO.TF"), 1);
    ASSERT_EQ(key.SetupOtherStockKey("TX.TF", 1, "", c.ticks), 1);
    CStockKey* companion = key.GetRelatedStockKey();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(key.AddTickID(1), 0);
    EXPECT_EQ(key.GetTickCurrentIndex(1), 0);
    EXPECT_EQ(key.IsTickUpdated(3), 0);  // the companion has no slot for 3
    EXPECT_EQ(companion->IsTickIDAdded(1), c.registeredWithOwner);
    // Reading the underlying's trades through the companion registers them.
    EXPECT_EQ(key.IsInnerValueTickUpdated(), 0);
    EXPECT_EQ(companion->IsTickIDAdded(1), 1);
  }
  // A lookup on the owner, its own series registered already, still
  // registers the series with a companion that lost it.
  {
    CStockKey key;
    ASSERT_EQ(key.Setup("TXO.TF"), 1);
    ASSERT_EQ(key.SetupOtherStockKey("TX.TF", 1, ""), 1);
    EXPECT_EQ(key.AddTickID(1), 0);
    ASSERT_EQ(key.GetRelatedStockKey()->RemoveTickID(1), 1);
    EXPECT_EQ(key.GetTickIndexInBaseAttr(1, 1), 0);
    EXPECT_EQ(key.GetRelatedStockKey()->IsTickIDAdded(1), 1);
  }
  // A companion set up again, or by Setup, follows its owner's series.
  CStockKey key;
  ASSERT_EQ(key.Setup("TXO.TF"), 1);
  ASSERT_EQ(key.SetupOtherStockKey("TX.TF", 1, "", CompanionTicks::OnRead), 1);
  ASSERT_EQ(key.SetupOtherStockKey("TX.TF", 1, ""), 1);
  EXPECT_EQ(key.AddTickID(1), 0);
  EXPECT_EQ(key.GetRelatedStockKey()->IsTickIDAdded(1), 1);
}
