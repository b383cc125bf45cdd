// The pool: shared keys, use counts, keep and reclaim, renewal, batched
// set-up and the unused pool's limit.
#include <gtest/gtest.h>

#include "PoolFixture.h"

namespace {

using zutest::PoolTest;

// Each successful AddPoolStockKey takes one use of the entry and DelPoolStockKey gives one back,
// whether called by id or by pointer. The key is destroyed when the count reaches 0, so every add
// needs its own delete.
TEST_F(PoolTest, UsesOfOneKeyAndItsDestruction) {
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));
  CStockKey* key = pool.GetPoolStockKey("2330.TW");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(VersionOf(key), 1);
  SetVersion("2330.TW", 2);
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), key);
  EXPECT_EQ(VersionOf(key), 2);  // a second request refreshes the quote
  EXPECT_EQ(pool.UseCount(key), 2);
  // Two uses, but one engine registration: both requests share the same key object.
  EXPECT_EQ(Quotes("2330.TW"), 1);

  // The first delete takes the count from 2 to 1 and leaves the entry in place. The delete by
  // pointer takes it to 0, and from then on the pointer in key must not be used.
  EXPECT_TRUE(pool.DelPoolStockKey("2330.TW"));
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), key);
  EXPECT_TRUE(pool.DelPoolStockKey(key));
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(Quotes("2330.TW"), 0);  // destroyed: its registration went with it

  struct {
    const char* id;
    bool want;
  } cases[] = {{"9958.TW", true}, {"", false}, {"NONE.TW", true}};
  // Deleting an id that is not pooled still returns true, even for NONE.TW, which cannot be set up
  // at all. Only the empty id is refused, so a true result does not prove that a use was given
  // back.
  for (const auto& c : cases) EXPECT_EQ(pool.DelPoolStockKey(c.id), c.want) << c.id;
  EXPECT_FALSE(pool.DelPoolStockKey(static_cast<CStockKey*>(nullptr)));
  EXPECT_FALSE(pool.AddPoolStockKey("", false, true, false, false));
  // A key whose set-up fails leaves no entry behind, which the lookup below confirms.
  EXPECT_FALSE(pool.AddPoolStockKey("NONE.TW", false, true, false, false));
  EXPECT_EQ(pool.GetPoolStockKey("NONE.TW"), nullptr);
  EXPECT_EQ(pool.GetPoolStockKey(""), nullptr);
  EXPECT_EQ(pool.UseCount(nullptr), 0);
}

TEST_F(PoolTest, KeepSurvivesTheLastUseButNotReclaim) {
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));
  EXPECT_TRUE(pool.SetKeep("2330.TW", true));
  EXPECT_FALSE(pool.SetKeep("NONE.TW", true));
  EXPECT_FALSE(pool.SetKeep("", true));
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));  // false leaves keep set
  ASSERT_TRUE(pool.AddPoolStockKey("0050.TW", false, true, false, false));
  // Two adds were made for this id, so these two deletes bring its count to 0. Without keep the
  // second would have destroyed the key; with it the entry stays in the pool unused.
  pool.DelPoolStockKey("2330.TW");
  pool.DelPoolStockKey("2330.TW");
  ASSERT_NE(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(Uses("2330.TW"), 0);
  // Reclaim goes by the use count alone: an entry at 0 goes even though keep is still set, while
  // one use is enough to hold 0050.TW.
  pool.ReclaimPoolStockKey();
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_NE(pool.GetPoolStockKey("0050.TW"), nullptr);  // still used
  // Unlike reclaim, clearing drops an entry that still has a use.
  pool.ClearPoolStockKey();
  EXPECT_EQ(pool.GetPoolStockKey("0050.TW"), nullptr);
}

TEST_F(PoolTest, NothingIsAddedBeforeInit) {
  CStockkeyPoolMgr fresh;
  // An empty name is refused and leaves the pool uninitialised, so every way of adding a key below
  // must fail without registering anything with the engine.
  EXPECT_FALSE(fresh.Init(""));
  EXPECT_FALSE(fresh.AddPoolStockKey("2330.TW", false, true, false, false));
  EXPECT_FALSE(fresh.AddPoolStockKeys("2330.TW,0050.TW", false));
  EXPECT_FALSE(fresh.UpdatePoolStockKeys("2330.TW,0050.TW", false));
  EXPECT_FALSE(fresh.AddThreadUseStockkey("2330.TW"));
  EXPECT_EQ(fresh.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(Quotes("2330.TW"), 0);
}

TEST_F(PoolTest, ListOfIdsWithAnEmptyTokenAddsTheOthers) {
  // The false result reports the bad list but undoes nothing: the valid ids stay pooled with one
  // use each, and the caller still has to give those back.
  EXPECT_FALSE(pool.AddPoolStockKeys("2330.TW,,0050.TW,", false));
  EXPECT_EQ(Uses("2330.TW"), 1);
  EXPECT_EQ(Uses("0050.TW"), 1);
  // The whole text is registered as a single quote list while the keys are made, then removed
  // again. One add and one remove serve both ids.
  EXPECT_EQ(Calls("VQAddQuote"), 1);
  EXPECT_EQ(Calls("VQRemoveQuote"), 1);
  EXPECT_TRUE(market().QuoteLists().empty());  // the batch registration is gone again
  EXPECT_TRUE(pool.AddPoolStockKeys("2330.TW,9958.TW", true));
  EXPECT_EQ(Uses("2330.TW"), 2);

  // CheckStockkey adds only what is missing.
  pool.CheckStockkey("2330.TW,23.TW", true);
  // AddPoolStockKeys above raised this count from 1 to 2, whereas CheckStockkey leaves a pooled
  // id's count alone and takes a use only for the id it adds.
  EXPECT_EQ(Uses("2330.TW"), 2);
  EXPECT_EQ(Uses("23.TW"), 1);
}

TEST_F(PoolTest, SearchByDisplayName) {
  pool.AddPoolStockKeys("2330.TW,0050.TW", false);
  EXPECT_EQ(pool.Search("0050.TW"), pool.GetPoolStockKey("0050.TW"));
  EXPECT_EQ(pool.Search("0050.tw"), nullptr);  // exact, case included
  // This id can be set up, but the search covers pooled keys only and does not create one.
  EXPECT_EQ(pool.Search("9958.TW"), nullptr);
}

TEST_F(PoolTest, SharedPointerOutlivesItsEntryAndRenewal) {
  // The first flag is keep. It is set here, which is why the entry outlasts its last use further
  // down.
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", true, true, false, false));
  boost::shared_ptr<CStockKey> held = pool.GetSharePtrPoolStockKey("2330.TW");
  ASSERT_TRUE(held);
  EXPECT_FALSE(pool.GetSharePtrPoolStockKey("0050.TW"));

  SetVersion("2330.TW", 7);
  // Renewal puts a newly set-up key in the entry instead of refreshing the old one. Raw pointers
  // fetched earlier no longer match the pool, but a shared pointer keeps the old key alive.
  EXPECT_TRUE(pool.RenewPoolStockKey("2330.TW"));
  EXPECT_FALSE(pool.RenewPoolStockKey("0050.TW"));
  CStockKey* renewed = pool.GetPoolStockKey("2330.TW");
  ASSERT_NE(renewed, held.get());
  EXPECT_EQ(VersionOf(renewed), 7);
  EXPECT_EQ(VersionOf(held.get()), 1);  // the old key is left as it was
  // The use count passes to the new key, so owners who took a use before the renewal can still
  // give it back.
  EXPECT_EQ(pool.UseCount(renewed), 1);
  // The old key, alive through held, and the renewed key each have a registration. Reclaiming the
  // entry takes this from 2 to 1, and resetting held takes it to 0.
  EXPECT_EQ(Quotes("2330.TW"), 2);

  pool.DelPoolStockKey("2330.TW");
  EXPECT_NE(pool.GetPoolStockKey("2330.TW"), nullptr);  // kept
  pool.SetKeep("2330.TW", false);
  pool.ReclaimPoolStockKey();
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(VersionOf(held.get()), 1);
  EXPECT_EQ(Quotes("2330.TW"), 1);
  held.reset();
  EXPECT_EQ(Quotes("2330.TW"), 0);

  // A renewal whose new key cannot be set up leaves the entry alone.
  ASSERT_TRUE(pool.AddPoolStockKey("0050.TW", false, true, false, false));
  CStockKey* before = pool.GetPoolStockKey("0050.TW");
  market().FailCall("VQSymbolAddQuote");
  EXPECT_FALSE(pool.RenewPoolStockKey("0050.TW"));
  EXPECT_EQ(pool.GetPoolStockKey("0050.TW"), before);
}

TEST_F(PoolTest, BatchedSetUpFillsNewKeysWithOneRead) {
  ASSERT_TRUE(pool.AddPoolStockKey("2330.TW", false, true, false, false));
  SetVersion("0050.TW", 5);
  SetVersion("9958.TW", 6);
  // The unknown id is passed over and the result is still true, because other keys were made. When
  // no key at all can be made, as in the last call of this test, the result is false.
  EXPECT_TRUE(pool.UpdatePoolStockKeys("2330.TW,0050.TW,NONE.TW,9958.TW", false));
  EXPECT_EQ(Calls("VQGetQuote"), 1);
  EXPECT_EQ(Uses("2330.TW"), 1);  // already pooled: skipped
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("0050.TW")), 5);
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("9958.TW")), 6);
  EXPECT_EQ(Uses("0050.TW"), 1);
  EXPECT_EQ(Quotes("0050.TW"), 0);  // set up without a quote registration of its own
  EXPECT_EQ(pool.GetPoolStockKey("NONE.TW"), nullptr);

  // Everything pooled already: false, nothing changes.
  EXPECT_FALSE(pool.UpdatePoolStockKeys("2330.TW,0050.TW", true));
  EXPECT_EQ(Uses("0050.TW"), 1);
  EXPECT_EQ(Calls("VQGetQuote"), 1);
  EXPECT_FALSE(pool.UpdatePoolStockKeys("NONE.TW", false));
}

// A batch that fails after its keys were made pools none of them, so the
// next call makes them again instead of skipping them as pooled.
TEST_F(PoolTest, FailedBatchPoolsNoKeyWithoutQuote) {
  market().FailCall("VQGetQuote");
  EXPECT_FALSE(pool.UpdatePoolStockKeys("0050.TW,9958.TW", false));
  EXPECT_EQ(pool.GetPoolStockKey("0050.TW"), nullptr);
  EXPECT_EQ(pool.GetPoolStockKey("9958.TW"), nullptr);
  market().FailCall("VQGetQuote", false);
  EXPECT_TRUE(pool.UpdatePoolStockKeys("0050.TW,9958.TW", false));
  EXPECT_EQ(VersionOf(pool.GetPoolStockKey("0050.TW")), 1);

  // An id without an exchange suffix aborts the whole batch.
  EXPECT_FALSE(pool.UpdatePoolStockKeys("23,23.TW", false));
  EXPECT_EQ(pool.GetPoolStockKey("23"), nullptr);
  EXPECT_EQ(pool.GetPoolStockKey("23.TW"), nullptr);
  EXPECT_EQ(Calls("VQGetQuote"), 2);
}

TEST_F(PoolTest, UnusedPoolLimit) {
  EXPECT_EQ(pool.GetMaxUnusedPoolSize(), 8);
  pool.SetMaxUnusedPoolSize(3);
  EXPECT_EQ(pool.GetMaxUnusedPoolSize(), 3);
  // A default-constructed pool has a limit of 0, not the 8 that the fixture's pool starts with.
  EXPECT_EQ(CStockkeyPoolMgr().GetMaxUnusedPoolSize(), 0);
}

// Copies share entries: a use given back through one is gone in both.
TEST_F(PoolTest, CopiesShareEntriesAndSwapExchangesThem) {
  pool.AddPoolStockKey("2330.TW", false, true, false, false);
  pool.AddPoolStockKey("2330.TW", false, true, false, false);
  CStockkeyPoolMgr copy(pool);
  EXPECT_EQ(copy.GetPoolStockKey("2330.TW"), pool.GetPoolStockKey("2330.TW"));
  copy.DelPoolStockKey("2330.TW");
  EXPECT_EQ(Uses("2330.TW"), 1);

  // The constructor argument is the unused-pool limit. The swap below moves it along with the
  // entries, so pool then reports 4.
  CStockkeyPoolMgr other(4);
  other.Init("other");
  other.AddPoolStockKey("0050.TW", false, true, false, false);
  other.swap(pool);
  EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_NE(pool.GetPoolStockKey("0050.TW"), nullptr);
  EXPECT_EQ(pool.GetMaxUnusedPoolSize(), 4);
  // A key carries the name its pool was initialised with, and keeps it after the swap.
  EXPECT_EQ(pool.GetPoolStockKey("0050.TW")->GetAppID(), "other");
  // The copy still shares the 2330.TW entry from before the swap. Assigning it brings that entry
  // back and replaces what pool held, so 0050.TW is gone.
  pool = copy;
  EXPECT_NE(pool.GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(pool.GetPoolStockKey("0050.TW"), nullptr);
}

}  // namespace
