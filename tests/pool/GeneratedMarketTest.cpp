// A whole exchange in one pool: 20,000 generated symbols set up in one
// batch, fed by their replay through the pool's fan-out and renewed by one
// exchange notification.
#include <gtest/gtest.h>

#include "MarketFixture.h"
#include "vqproxy/GeneratedMarket.h"
#include "zustock/Codes.h"
#include "zustock/Field.h"
#include "zustock/StockkeyPoolMgr.h"

namespace {

class GeneratedMarketTest : public zutest::MarketTest {};

TEST_F(GeneratedMarketTest, TwentyThousandKeysOfOneExchange) {
  constexpr int kCount = 20000;
  vq::Replay replay;
  std::vector<vq::ReplaySymbol> symbols = vq::GenerateSymbols(kCount, EXCHANGE_FUTURES, 1);
  std::string ids;
  for (vq::ReplaySymbol& s : symbols) {
    ids += (ids.empty() ? "" : ",") + std::string(s.attr.m_szID);
    ASSERT_GE(replay.AddSymbol(std::move(s)), 0);
  }
  CStockkeyPoolMgr pool;
  ASSERT_TRUE(pool.Init("zutest"));
  pool.SetKeyFanOut(true);
  ASSERT_TRUE(pool.UpdatePoolStockKeys(ids.c_str(), false));
  EXPECT_EQ(Calls("VQGetQuote"), 1);
  market().SetNotifySink([&](unsigned code, const void* record) {
    pool.DoVQSDataNotify(code, long(reinterpret_cast<uintptr_t>(record)));
  });
  EXPECT_EQ(replay.Play(-1), kCount);

  // Each key shows its own symbol's trade (the generator's price: the
  // reference price one step down).
  const vq::ReplaySymbol& s = replay.Symbol(12345);
  for (int i : {0, 1, 12345, kCount - 1}) {
    const std::string id = vq::GeneratedId(i, EXCHANGE_FUTURES);
    CStockKey* key = pool.GetPoolStockKey(id.c_str());
    ASSERT_NE(key, nullptr) << id;
    EXPECT_EQ(pool.UseCount(key), 1);
    EXPECT_EQ(key->GetField(FIELD_LAST_PRICE), replay.Symbol(i).events[0].price) << id;
  }
  EXPECT_EQ(pool.Search(s.attr.m_szName), pool.GetPoolStockKey(s.attr.m_szID));

  CStockKey* before = pool.GetPoolStockKey(vq::GeneratedId(7, EXCHANGE_FUTURES).c_str());
  EXPECT_EQ(pool.DoVQSDataNotify(NOTIFY_EXCHANGE, long(reinterpret_cast<uintptr_t>(vq::notify::Exchange(2).data()))), 1);
  CStockKey* after = pool.GetPoolStockKey(vq::GeneratedId(7, EXCHANGE_FUTURES).c_str());
  EXPECT_NE(after, before);
  EXPECT_EQ(after->GetField(FIELD_LAST_PRICE), replay.Symbol(7).events[0].price);
  EXPECT_EQ(market().RegistrationCount(vq::GeneratedId(7, EXCHANGE_FUTURES).c_str(), "quote"), 1);
  market().SetNotifySink(nullptr);
}

}  // namespace
