// Quote lists, thread-use keys and the notification fan-out of the pool.
#include <gtest/gtest.h>

#include <cstring>

#include "PoolFixture.h"

namespace {

using zutest::PoolTest;

LONG AsLParam(const std::vector<uint8_t>& record) { return LONG(reinterpret_cast<uintptr_t>(record.data())); }

// A list holds one use per id of its text, compared as whole ids: an id
// inside another ("23" in "2330.TW", "30.TW" in "2330.TW") is no member.
TEST_F(PoolTest, ListUpdateTakesAndGivesBackWholeIds) {
  struct {
    const char* from;
    const char* to;
    const char* other;  // held by another owner meanwhile, or empty
    std::vector<std::pair<const char*, long>> uses;  // after the update
  } cases[] = {
      {"2330.TW", "23.TW", "", {{"23.TW", 1}, {"2330.TW", 0}}},
      {"2330.TW", "23", "", {{"23", 1}, {"2330.TW", 0}}},
      {"30.TW", "2330.TW", "", {{"2330.TW", 1}, {"30.TW", 0}}},
      {"2330.TW", "2330.TW,30.TW", "30.TW", {{"2330.TW", 1}, {"30.TW", 2}}},
      {"2330.TW,2330.TW", "2330.TW", "", {{"2330.TW", 1}}},
      {"2330.TW", "0050.TW,2330.TW,0050.TW", "", {{"2330.TW", 1}, {"0050.TW", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    if (*c.other) {
      ASSERT_TRUE(pool.AddPoolStockKey(c.other, false, true, false, false));
    }
    const unsigned long list = pool.AddQuoteListWithData(c.from, true, true, false);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(pool.UpdateQuoteListWithData(list, c.to, false, true));
    EXPECT_EQ(market().QuoteLists()[list].ids, c.to);
    for (const auto& [id, n] : c.uses) EXPECT_EQ(Uses(id), n) << id;
    // Removing the list gives back exactly its uses: only the other
    // owner's key is left.
    EXPECT_TRUE(pool.RemoveQuoteListWithData(list));
    for (const char* id : {"2330.TW", "23.TW", "23", "30.TW", "0050.TW"})
      EXPECT_EQ(Uses(id), std::string(id) == c.other ? 1 : 0) << id;
    EXPECT_TRUE(market().QuoteLists().empty());
    pool.ClearPoolStockKey();
  }
}

TEST_F(PoolTest, ListRefusalsChangeNothing) {
  EXPECT_FALSE(pool.RemoveQuoteListWithData(42));
  EXPECT_FALSE(pool.UpdateQuoteListWithData(42, "2330.TW", true, true));
  EXPECT_EQ(Calls("VQRemoveQuote"), 0);
  EXPECT_EQ(Calls("VQUpdateQuote"), 0);

  // An engine that refuses the list: no handle 0 list, no uses taken.
  market().FailCall("VQAddQuote");
  EXPECT_EQ(pool.AddQuoteListWithData("2330.TW,0050.TW", true, true, true), 0u);
  EXPECT_EQ(Uses("2330.TW"), 0);
  EXPECT_FALSE(pool.RemoveQuoteListWithData(0));
  market().FailCall("VQAddQuote", false);

  const unsigned long list = pool.AddQuoteListWithData("2330.TW,0050.TW", true, true, true);
  market().FailCall("VQUpdateQuote");
  EXPECT_FALSE(pool.UpdateQuoteListWithData(list, "9958.TW", true, true));
  EXPECT_EQ(Uses("2330.TW"), 1);
  EXPECT_EQ(Uses("9958.TW"), 0);
  EXPECT_TRUE(pool.RemoveQuoteListWithData(list));
  EXPECT_EQ(Uses("2330.TW"), 0);
  EXPECT_EQ(Uses("0050.TW"), 0);

  // An empty member cannot be deleted: the removal reports it, and still
  // gives back the uses of the other members.
  for (const char* ids : {"2330.TW,,0050.TW", ",2330.TW", "2330.TW,"}) {
    SCOPED_TRACE(ids);
    const unsigned long holed = pool.AddQuoteListWithData(ids, true, true, true);
    ASSERT_NE(holed, 0u);
    EXPECT_EQ(Uses("2330.TW"), 1);
    EXPECT_FALSE(pool.RemoveQuoteListWithData(holed));
    EXPECT_EQ(Uses("2330.TW"), 0);
    EXPECT_EQ(Uses("0050.TW"), 0);
    EXPECT_TRUE(market().QuoteLists().empty());
  }
}

// A list's use of an entry that was cleared is not given back to the
// entry made later for the same id by another owner.
TEST_F(PoolTest, ListDoesNotGiveBackAUseOfALaterEntry) {
  const unsigned long list = pool.AddQuoteListWithData("2330.TW", true, true, true);
  pool.ClearPoolStockKey();
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));
  EXPECT_TRUE(pool.RemoveQuoteListWithData(list));
  EXPECT_EQ(Uses("2330.TW"), 1);
}

TEST_F(PoolTest, ThreadUseTakesAndReturns) {
  boost::shared_ptr<CStockKey> a = pool.AddThreadUseStockkey("2330.TW");
  boost::shared_ptr<CStockKey> b = pool.AddThreadUseStockkey("2330.TW");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Uses("2330.TW"), 2);
  EXPECT_TRUE(pool.RemoveThreadUseStockkey("2330.TW"));
  pool.ClearUnuseThradUseStockkey();
  EXPECT_EQ(Uses("2330.TW"), 1);
  EXPECT_FALSE(pool.AddThreadUseStockkey("NONE.TW"));

  // An id never taken: returning it gives back nobody's use.
  ASSERT_TRUE(pool.AddPoolStockKey("0050.TW", false, true, false, false));
  EXPECT_TRUE(pool.RemoveThreadUseStockkey("0050.TW"));
  pool.ClearUnuseThradUseStockkey();
  EXPECT_EQ(Uses("0050.TW"), 1);

  // Every take is given back once: two takes, two returns, one clean-up.
  pool.AddThreadUseStockkey("9958.TW");
  pool.AddThreadUseStockkey("9958.TW");
  pool.RemoveThreadUseStockkey("9958.TW");
  pool.RemoveThreadUseStockkey("9958.TW");
  pool.RemoveThreadUseStockkey("9958.TW");  // one more than taken
  pool.ClearUnuseThradUseStockkey();
  EXPECT_EQ(pool.GetPoolStockKey("9958.TW"), nullptr);

  // The last take of 2330.TW; a key not yet returned stays.
  pool.ClearUnuseThradUseStockkey();
  EXPECT_EQ(Uses("2330.TW"), 1);
  pool.RemoveThreadUseStockkey("2330.TW");
  pool.ClearUnuseThradUseStockkey();
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(Quotes("2330.TW"), 1);  // still held by the worker's pointer
  a.reset();
  b.reset();
  EXPECT_EQ(Quotes("2330.TW"), 0);
}

TEST_F(PoolTest, NotificationsRenewAndFanOut) {
  pool.AddPoolStockKeys("2330.TW,0050.TW,TX202108.TF,MTX202108.TF", false);
  std::map<std::string, CStockKey*> before;
  for (const char* id : {"2330.TW", "0050.TW", "TX202108.TF", "MTX202108.TF"}) before[id] = pool.GetPoolStockKey(id);
  auto renewed = [&](const char* id) { return pool.GetPoolStockKey(id) != before[id]; };

  EXPECT_EQ(pool.DoVQSDataNotify(1, AsLParam(vq::notify::Exchange(2))), 1);
  EXPECT_TRUE(renewed("TX202108.TF"));
  EXPECT_TRUE(renewed("MTX202108.TF"));
  EXPECT_FALSE(renewed("2330.TW"));
  EXPECT_FALSE(renewed("0050.TW"));
  before["TX202108.TF"] = pool.GetPoolStockKey("TX202108.TF");
  before["MTX202108.TF"] = pool.GetPoolStockKey("MTX202108.TF");

  EXPECT_EQ(pool.DoVQSDataNotify(2, AsLParam(vq::notify::SymbolList({"0050.TW", "NONE.TW"}, 1))), 1);
  EXPECT_TRUE(renewed("0050.TW"));
  EXPECT_FALSE(renewed("2330.TW"));
  EXPECT_EQ(pool.GetPoolStockKey("NONE.TW"), nullptr);
  before["0050.TW"] = pool.GetPoolStockKey("0050.TW");

  struct {
    unsigned code;
    std::vector<uint8_t> record;
  } refused[] = {
      {2, vq::notify::SymbolList({"2330.TW"}, 1, 11)},
      {2, vq::notify::SymbolList({"2330.TW"}, 1, 0)},
      {3, vq::notify::Symbol("NONE.TW")},
  };
  for (const auto& c : refused) EXPECT_EQ(pool.DoVQSDataNotify(c.code, AsLParam(c.record)), 0) << c.code;
  EXPECT_EQ(pool.DoVQSDataNotify(1, 0), 0);
  EXPECT_EQ(pool.DoVQSDataNotify(2, 0), 0);
  for (const auto& [id, key] : before) EXPECT_FALSE(renewed(id.c_str())) << id;

  // Any other code answers 0 and leaves the record to the key's own
  // dispatch, which then still sees the change.
  SetVersion("2330.TW", 9);
  const std::vector<uint8_t> quote = vq::notify::Symbol("2330.TW");
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(quote)), 0);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("2330.TW")), 1);
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW")->OnVQSDataNotify(3, AsLParam(quote)), 1);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("2330.TW")), 9);

  // With the key fan-out on, such a record goes to the key it names, and a
  // copy of the pool keeps the setting.
  SetVersion("2330.TW", 10);
  pool.SetKeyFanOut(true);
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(quote)), 1);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("2330.TW")), 10);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("0050.TW")), 1);
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(vq::notify::Symbol("NONE.TW"))), 0);
  EXPECT_TRUE(CStockkeyPoolMgr(pool).GetKeyFanOut());
  // Each code's record is read by its own layout: codes 13 and 14 name a
  // key (which answers 1); a two-byte exchange record (codes 31, 33) names
  // none and is not read past its end.
  std::vector<uint8_t> everyKey(20, 0);
  std::memcpy(everyKey.data(), "2330.TW", 7);
  EXPECT_EQ(pool.DoVQSDataNotify(13, AsLParam(everyKey)), 1);
  EXPECT_EQ(pool.DoVQSDataNotify(14, AsLParam(everyKey)), 1);
  const std::vector<uint8_t> exchange = vq::notify::Exchange(1);
  ASSERT_EQ(exchange.size(), 2u);
  EXPECT_EQ(pool.DoVQSDataNotify(31, AsLParam(exchange)), 0);
  EXPECT_EQ(pool.DoVQSDataNotify(33, AsLParam(exchange)), 0);

  pool.UpdateStocksData(2, "2330.TW,0050.TW");
  EXPECT_EQ(market().RegistrationLog().back(), "VQUpdateData(2330.TW,0050.TW,2,)");
}

}  // namespace

// A copy shares the entries: a key renewed (and its old object destroyed)
// through one pool is the key the other's fan-out reaches, and both see
// the key changes that hosts keeping raw pointers watch.
TEST_F(PoolTest, FanOutOfACopyReachesTheKeyRenewedThroughTheOther) {
  pool.SetKeyFanOut(true);
  pool.AddPoolStockKeys("2330.TW,0050.TW", false);
  CStockkeyPoolMgr copy(pool);
  const std::vector<uint8_t> quote = vq::notify::Symbol("2330.TW");
  SetVersion("2330.TW", 6);
  EXPECT_EQ(copy.DoVQSDataNotify(3, AsLParam(quote)), 1);  // the copy's index in use before the renewal

  const unsigned long changes = pool.GetKeyChanges();
  EXPECT_EQ(copy.GetKeyChanges(), changes);
  pool.GetPoolStockKey("2330.TW");
  pool.DoVQSDataNotify(3, AsLParam(quote));
  EXPECT_EQ(pool.GetKeyChanges(), changes);  // reads and notifications change no key

  ASSERT_TRUE(pool.RenewPoolStockKey("2330.TW"));
  EXPECT_GT(copy.GetKeyChanges(), changes);
  SetVersion("2330.TW", 7);
  EXPECT_EQ(copy.DoVQSDataNotify(3, AsLParam(quote)), 1);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("2330.TW")), 7);

  // And the other way round, the renewal through the copy.
  ASSERT_TRUE(copy.RenewPoolStockKey("2330.TW"));
  SetVersion("2330.TW", 8);
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(quote)), 1);
  EXPECT_EQ(VersionOf(copy.GetPoolStockKey("2330.TW")), 8);

  const unsigned long beforeDrop = pool.GetKeyChanges();
  pool.DelPoolStockKey("0050.TW");
  EXPECT_GT(pool.GetKeyChanges(), beforeDrop);
}

// The fan-out hands a record to the key the index names without a second
// comparison of the id only when it is the key's own: a pooled key set up
// again for another symbol by its host answers by its own id.
TEST_F(PoolTest, FanOutComparesTheIdOfAKeySetUpAgain) {
  pool.SetKeyFanOut(true);
  pool.AddPoolStockKeys("2330.TW,0050.TW", false);
  CStockKey* key = pool.GetPoolStockKey("2330.TW");
  ASSERT_TRUE(key->Setup("0050.TW", 1, nullptr, "zutest", 1, false));
  SetVersion("0050.TW", 5);
  SetVersion("2330.TW", 6);
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(vq::notify::Symbol("2330.TW"))), 0);
  EXPECT_EQ(VersionOf(key), -1);  // not refreshed: no quote read since its new set-up
  EXPECT_EQ(pool.DoVQSDataNotify(3, AsLParam(vq::notify::Symbol("0050.TW"))), 1);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("0050.TW")), 5);
}
