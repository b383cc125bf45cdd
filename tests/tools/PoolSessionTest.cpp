// The whole bundled day in one pool: every symbol's key is pooled once and
// fed by the replay through the pool's fan-out; renewals of an exchange or
// of listed ids in the middle of the day leave the board as it would be.
#include <gtest/gtest.h>

#include <set>

#include "Cells.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Session.h"
#include "ToolFixture.h"
#include "vqproxy/Market.h"

namespace {

using zustock::dataset::Session;

class PoolSessionTest : public zutest::BundledDataTest {
 protected:
  void SetUp() override {
    BundledDataTest::SetUp();
    for (size_t i = 0; i < data_.symbols.size(); ++i) all_.push_back(int(i));
  }
  std::vector<std::vector<std::string>> Board(Session& s) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < s.KeyCount(); ++i) rows.push_back(zustock::tool::RowCells(s.Key(i), columns_));
    return rows;
  }
  // What each derivative's companion holds of its underlying.
  std::vector<std::vector<long>> Companions(Session& s) {
    std::vector<std::vector<long>> out;
    for (int i = 0; i < s.KeyCount(); ++i)
      if (const CStockKey* other = s.Key(i).GetRelatedStockKey())
        out.push_back({other->GetField(FIELD_LAST_PRICE), other->GetField(FIELD_TICK_TIME), other->GetField(FIELD_BID_PRICE1)});
    return out;
  }
  std::vector<int> all_;
  const std::vector<zustock::tool::Column>& columns_ = zustock::tool::DefaultColumns();
};

TEST_F(PoolSessionTest, EverySymbolOfTheDayInOnePool) {
  std::string error;
  std::vector<std::vector<std::string>> plain;
  std::vector<std::vector<long>> companions;
  {
    Session s;
    ASSERT_TRUE(s.Open(data_, all_, error)) << error;
    int txo = 0, futures = 0, stocks = 0;
    std::set<CStockKey*> keys;
    for (int i = 0; i < s.KeyCount(); ++i) {
      CStockKey& key = s.Key(i);
      keys.insert(&key);
      EXPECT_EQ(s.Pool().UseCount(&key), 1);
      const std::string id = data_.symbols[size_t(i)].Id();
      txo += id.rfind("TXO", 0) == 0;
      futures += id.rfind("TX2", 0) == 0 || id.rfind("MTX", 0) == 0;
      stocks += id.size() > 3 && id.compare(id.size() - 3, 3, ".TW") == 0;
    }
    EXPECT_EQ(txo, 84);
    EXPECT_EQ(futures, 3);
    EXPECT_EQ(stocks, 2);
    EXPECT_EQ(keys.size(), size_t(s.KeyCount()));
    EXPECT_GT(s.Replay().Play(10 * 3600), 10000);
    plain = Board(s);
    companions = Companions(s);
  }
  // The same day with the futures exchange renewed at 09:00 and two
  // option series renewed by list at 09:30.
  Session s;
  ASSERT_TRUE(s.Open(data_, all_, error)) << error;
  s.Replay().Play(9 * 3600);
  CStockKey* before = &s.Key(0);
  EXPECT_EQ(s.Pool().DoVQSDataNotify(NOTIFY_EXCHANGE, LONG(reinterpret_cast<uintptr_t>(vq::notify::Exchange(2).data()))), 1);
  EXPECT_NE(&s.Key(0), before);
  s.Replay().Play(9 * 3600 + 1800);
  const auto list = vq::notify::SymbolList({"TXO202108C17200.TF", "TXO202108P17200.TF"}, 2);
  EXPECT_EQ(s.Pool().DoVQSDataNotify(NOTIFY_SYMBOL_LIST, LONG(reinterpret_cast<uintptr_t>(list.data()))), 1);
  s.Replay().Play(10 * 3600);
  EXPECT_EQ(Board(s), plain);
  // The renewed keys hold the trade series again, and the series'
  // companions still follow the underlying.
  for (int i = 0; i < s.KeyCount(); ++i) EXPECT_TRUE(s.Key(i).IsTickIDAdded(vq::kReplayTradeTickId)) << i;
  EXPECT_EQ(Companions(s), companions);
  EXPECT_EQ(companions.size(), 84u);
}

}  // namespace
