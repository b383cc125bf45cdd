// Every engine call the pool makes, made to fail in turn: once everything
// taken is given back, no entry, use or registration is left.
#include <gtest/gtest.h>

#include "PoolFixture.h"

namespace {

using zutest::PoolTest;

LONG AsLParam(const std::vector<uint8_t>& record) { return LONG(reinterpret_cast<uintptr_t>(record.data())); }

const char* const kIds[] = {"2330.TW", "23.TW", "30.TW", "0050.TW", "23", "9958.TW", "TX202108.TF", "MTX202108.TF"};

TEST_F(PoolTest, EveryFailingEngineCallLeavesThePoolConsistent) {
  const char* const failing[] = {"VQGetSymbol",      "VQGetSymbolBaseAttr", "VQSymbolAddQuote", "VQGetSymbolQuote",
                                 "VQSymbolRemoveQuote", "VQReleaseSymbol", "VQAddQuote",       "VQUpdateQuote",
                                 "VQRemoveQuote",    "VQGetBaseAttrs",      "VQGetQuote",       "VQUpdateData"};
  pool.SetKeyFanOut(true);
  for (const char* function : failing) {
    SCOPED_TRACE(function);
    market().FailCall(function);
    const bool keys = pool.AddPoolStockKeys("2330.TW,0050.TW", false);
    const unsigned long list = pool.AddQuoteListWithData("9958.TW,23.TW", true, true, true);
    pool.UpdateQuoteListWithData(list, "23.TW,30.TW", true, true);
    const bool batch = pool.UpdatePoolStockKeys("TX202108.TF,MTX202108.TF", false);
    boost::shared_ptr<CStockKey> taken[] = {pool.AddThreadUseStockkey("2330.TW"), pool.AddThreadUseStockkey("23")};
    pool.DoVQSDataNotify(1, AsLParam(vq::notify::Exchange(1)));
    pool.DoVQSDataNotify(2, AsLParam(vq::notify::SymbolList({"0050.TW", "TX202108.TF"}, 1)));
    pool.DoVQSDataNotify(3, AsLParam(vq::notify::Symbol("2330.TW")));
    pool.UpdateStocksData(1, "2330.TW");
    market().FailCall(function, false);

    // What succeeded is given back; a failed take has nothing to give back.
    for (const auto& [id, key] : {std::pair{"2330.TW", taken[0]}, std::pair{"23", taken[1]}})
      if (key) pool.RemoveThreadUseStockkey(id);
    pool.ClearUnuseThradUseStockkey();
    if (list != 0) {
      EXPECT_TRUE(pool.RemoveQuoteListWithData(list));
    }
    if (keys) {
      pool.DelPoolStockKey("2330.TW");
      pool.DelPoolStockKey("0050.TW");
    } else {
      // Some of the two may have been added: give back what is pooled.
      for (const char* id : {"2330.TW", "0050.TW"})
        if (pool.GetPoolStockKey(id)) pool.DelPoolStockKey(id);
    }
    if (batch) {
      pool.DelPoolStockKey("TX202108.TF");
      pool.DelPoolStockKey("MTX202108.TF");
    }
    for (const char* id : kIds) EXPECT_EQ(pool.GetPoolStockKey(id), nullptr) << id;
    for (auto& key : taken) key.reset();
    // A removal the engine refused stays registered there; the pool holds nothing.
    if (std::string(function) != "VQSymbolRemoveQuote") {
      for (const char* id : kIds) EXPECT_EQ(Quotes(id), 0) << id;
    }
    if (std::string(function) != "VQRemoveQuote") {
      EXPECT_TRUE(market().QuoteLists().empty());
    }
    pool.ClearPoolStockKey();
    SetUp();
  }
}

}  // namespace
