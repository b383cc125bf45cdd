/*
 * Takes a key through its life against the reference engine: binding to a symbol, reading the
 * quote, copying and release. Symbols are added to the market before Setup, and failures are
 * switched on per engine function with FailCall. The tests then compare the key's state with the
 * engine's call counts or registration log, so that what a key registered is also taken back. A
 * zero m_hSymbol is the sign of an unbound key throughout.
 */
#include <unistd.h>

#include <cstring>
#include <string>

#include "MarketFixture.h"
#include "engine/StockStores.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;

namespace {

class LifecycleTest : public zutest::MarketTest {};

TEST_F(LifecycleTest, SetupRefusesNullAndEmptyIds) {
  CStockKey key;
  EXPECT_EQ(key.Setup(nullptr), 0);
  EXPECT_EQ(key.Setup(""), 0);
  EXPECT_EQ(key.m_hSymbol, 0u);
}

// The setup id keeps 19 characters. The 25 letters A to Y are cut after S, and the lookup uses the
// cut id, otherwise it would not find the symbol.
TEST_F(LifecycleTest, LongIdBindsToItsFirst19Characters) {
  market().AddSymbol(MakeAttr("ABCDEFGHIJKLMNOPQRS"));
  CStockKey key;
  ASSERT_EQ(key.Setup("ABCDEFGHIJKLMNOPQRSTUVWXY"), 1);
  EXPECT_STREQ(key.m_szSetupID, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_NE(key.m_hSymbol, 0u);
  EXPECT_EQ(key.m_keyGuide.m_bQuoteAdded, 1);
}

TEST_F(LifecycleTest, UnknownSymbolFailsAndLeavesKeyReleased) {
  CStockKey key;
  EXPECT_EQ(key.Setup("NOPE.TW"), 0);
  EXPECT_EQ(key.m_hSymbol, 0u);
  EXPECT_EQ(Calls("VQSymbolAddQuote"), 0);
}

// The given attributes say type 7 and the engine's say 2, so the answer 7 shows that the given
// ones are used without asking the engine. No handle exists until the first UpdateQuote.
TEST_F(LifecycleTest, GivenAttributesAnswerAtOnceButRegistrationWaitsForBinding) {
  market().AddSymbol(MakeAttr("2330.TW", 2, {{1, 1, 20, true}}));
  BaseAttr attr = MakeAttr("2330.TW", 7, {{1, 1, 20, true}});
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW", 1, &attr), 1);
  EXPECT_EQ(key.GetSymbolType(), 7);
  EXPECT_EQ(key.m_hSymbol, 0u);
  EXPECT_EQ(key.m_keyGuide.m_bQuoteAdded, 0);
  // Without a handle there is nothing to register the tick series on, so the call fails with -1;
  // after binding the same call returns index 0.
  EXPECT_EQ(key.AddTickID(1), -1);
  key.UpdateQuote();  // binds lazily
  EXPECT_NE(key.m_hSymbol, 0u);
  EXPECT_EQ(key.AddTickID(1), 0);
}

TEST_F(LifecycleTest, EngineFailuresFailSetup) {
  market().AddSymbol(MakeAttr("2330.TW"));
  for (const char* fn : {"VQGetSymbol", "VQSymbolAddQuote", "VQGetSymbolBaseAttr"}) {
    SCOPED_TRACE(fn);
    // Fails one engine call per round and is switched off again at the end of it, so each round
    // tests a single point of failure. Whatever the point, the key must end up unbound and without
    // a quote registration.
    market().FailCall(fn);
    CStockKey key;
    EXPECT_EQ(key.Setup("2330.TW"), 0);
    EXPECT_EQ(key.m_hSymbol, 0u);
    EXPECT_EQ(key.m_keyGuide.m_bQuoteAdded, 0);
    market().FailCall(fn, false);
  }
  // A failed attribute read after the quote was registered removes it again.
  EXPECT_EQ(Calls("VQSymbolRemoveQuote"), 1);
}

// Release may take back only what this key registered, so without a quote registration it must not
// send a quote removal.
TEST_F(LifecycleTest, SetupWithoutQuoteRegistersNoQuote) {
  market().AddSymbol(MakeAttr("2330.TW"));
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW", 0), 1);
  EXPECT_EQ(Calls("VQSymbolAddQuote"), 0);
  key.Release();
  EXPECT_EQ(Calls("VQSymbolRemoveQuote"), 0);
}

// The first release clears the key's marks of what it registered, so the second finds nothing to
// undo and each engine count stays at 1.
TEST_F(LifecycleTest, ReleaseTwiceIsHarmless) {
  market().AddSymbol(MakeAttr("2330.TW", 1, {{1, 1, 20, false}}));
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW", 1, nullptr, "app"), 1);
  ASSERT_EQ(key.AddTickID(1), 0);
  key.Release();
  key.Release();
  EXPECT_EQ(Calls("VQSymbolRemoveTick"), 1);
  EXPECT_EQ(Calls("VQSymbolRemoveQuote"), 1);
  EXPECT_EQ(Calls("VQReleaseSymbol"), 1);
  // Setup id, application id and attributes survive the release.
  EXPECT_STREQ(key.m_szSetupID, "2330.TW");
  EXPECT_EQ(key.GetAppID(), "app");
}

TEST_F(LifecycleTest, ReleaseUndoesRegistrationsInItsFixedOrder) {
  BaseAttr attr = MakeAttr("2330.TW", 1, {{1, 1, 20, false}, {7, 2, 12, false}});
  attr.m_nFixPageCount = 1;
  attr.m_aFixPageAttr[0] = {11, 2, 8};
  market().AddSymbol(attr);
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.AddFixPage(0, 0), 0);
  // The result is the index in the symbol's tick list: id 7 is its second entry, hence 1.
  ASSERT_EQ(key.AddTickID(7), 1);
  ASSERT_EQ(key.AddHistDataType(FrequencyType(3)), 1);
  ASSERT_EQ(key.AddDBDataType(DBType(4), "p"), 1);
  // The log already holds the registrations made above; only what comes after this position
  // belongs to Release.
  const size_t before = market().RegistrationLog().size();
  key.Release();
  auto log = market().RegistrationLog();
  std::vector<std::string> tail(log.begin() + long(before), log.end());
  // The whole list is compared, so an extra, lost or reordered removal fails the test. The two
  // daily tick removals are sent although this test added no such data.
  const std::vector<std::string> want = {
      "VQSymbolRemoveDBData(2330.TW,4)",
      "VQSymbolRemoveHistData(2330.TW,3)",
      "VQSymbolRemoveTick(2330.TW,7,1)",
      "VQSymbolRemoveFixPage(2330.TW,0,1)",
      "VQSymbolRemoveQuote(2330.TW,1)",
      "VQSymbolRemoveHistDailyTickData(2330.TW,0,0)",
      "VQSymbolRemoveHistDailyTickTAData(2330.TW,0,0)",
  };
  EXPECT_EQ(tail, want);
}

// The return value 0 refers to the binding only. The application id and passive mode are still
// taken over, which allows them to be set before a symbol is known.
TEST_F(LifecycleTest, EmptyIdStillTakesApplicationIdAndPassiveMode) {
  CStockKey key;
  EXPECT_EQ(key.Setup("", 1, nullptr, "app", 0, true), 0);
  EXPECT_EQ(key.GetAppID(), "app");
  EXPECT_TRUE(key.IsPassive());
}

TEST_F(LifecycleTest, FixPageSetupBindsAndReadsAttributesOnly) {
  BaseAttr attr = MakeAttr("TXF.TF", 5, {{1, 1, 20, true}});
  std::strcpy(attr.m_szReadID, "TXF08.TF");  // no companion even so
  market().AddSymbol(attr);
  {
    // The same name gets 1 in the symbol's store and 2 in the type's store, so the value read
    // later tells which of them the key loaded.
    CzuUndefData stock, type;  // a value in each store
    zustock::detail::LoadSymbolStore(stock, "TXF.TF");
    zustock::detail::LoadSymbolTypeStore(type, 5);
    stock.fnSetInt("k", 1);
    type.fnSetInt("k", 2);
    stock.fnUpdateData();
    type.fnUpdateData();
  }
  CStockKey key;
  // Passive mode is switched on beforehand to show that SetupFixPage, which has no argument for
  // it, leaves it as it is.
  ASSERT_EQ(key.Setup("", 1, nullptr, "", 0, true), 0);  // passive from here on
  EXPECT_EQ(key.SetupFixPage(nullptr, "app"), 0);
  EXPECT_EQ(key.SetupFixPage("", "app"), 0);
  ASSERT_EQ(key.SetupFixPage("TXF.TF", "app"), 1);
  EXPECT_NE(key.m_hSymbol, 0u);
  EXPECT_EQ(key.GetSymbolType(), 5);
  EXPECT_EQ(key.GetAppID(), "app");
  EXPECT_TRUE(key.IsPassive());
  EXPECT_EQ(key.m_keyGuide.m_bQuoteAdded, 0);
  EXPECT_EQ(Calls("VQSymbolAddQuote"), 0);
  EXPECT_EQ(key.GetRelatedStockKey(), nullptr);
  EXPECT_EQ(key.m_keyGuide.m_aTickDesc[0].m_nTickID, 1);
  EXPECT_EQ(key.m_keyGuide.m_aTickDesc[0].m_nTickSize, 20);
  int v = 0;
  EXPECT_EQ(key.m_stockData.fnGetInt("k", v), 0);  // the symbol's store is not loaded
  EXPECT_NE(key.m_symbolTypeData.fnGetInt("k", v), 0);
  EXPECT_EQ(v, 2);
}

// Creates the key through the runtime class table, as code that knows only the class name would.
// The object comes from the heap and belongs to the caller, hence the delete.
TEST_F(LifecycleTest, KeyIsCreatableByClassName) {
  CRuntimeClass* rc = CRuntimeClass::FromName("CStockKey");
  ASSERT_NE(rc, nullptr);
  CObject* object = rc->CreateObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CStockAttr)));
  delete object;
}

// The copy gets its own quote buffer and the application id, but neither handle nor registration,
// so its release cannot take back anything of the source's.
TEST_F(LifecycleTest, DupCopyTakesASnapshotIntoAFreshKeyOnly) {
  market().AddSymbol(MakeAttr("2330.TW"));
  uint8_t header[64] = {1, 2, 3};
  market().SetQuote("2330.TW", header, 64);
  CStockKey src;
  ASSERT_EQ(src.Setup("2330.TW", 1, nullptr, "app"), 1);
  ASSERT_EQ(src.UpdateQuote(), 1);

  CStockKey copy;
  ASSERT_EQ(copy.fnDupCopy(src), 1);
  EXPECT_EQ(copy.m_hSymbol, 0u);
  ASSERT_NE(copy.m_keyGuide.m_pQuote, nullptr);
  EXPECT_NE(copy.m_keyGuide.m_pQuote, src.m_keyGuide.m_pQuote);
  EXPECT_EQ(copy.m_keyGuide.m_nQuoteLen, 64);
  EXPECT_EQ(copy.m_keyGuide.m_pQuote[2], 3);
  EXPECT_EQ(copy.m_keyGuide.m_bQuoteAdded, 0);
  EXPECT_EQ(copy.GetAppID(), "app");

  // A bound key refuses the copy. It has not read a quote of its own, so the null pointer proves
  // that nothing was taken over before the refusal.
  CStockKey bound;
  ASSERT_EQ(bound.Setup("2330.TW"), 1);
  EXPECT_EQ(bound.fnDupCopy(src), 0);
  EXPECT_EQ(bound.m_keyGuide.m_pQuote, nullptr);
}

// UpdateQuote answers 0 both for an unchanged record and for a failed read, so a caller cannot
// tell them apart. In both cases the last good record stays readable.
TEST_F(LifecycleTest, FailedQuoteReadKeepsThePreviousRecord) {
  market().AddSymbol(MakeAttr("2330.TW"));
  uint8_t header[64] = {9};
  market().SetQuote("2330.TW", header, 64);
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  ASSERT_EQ(key.UpdateQuote(), 1);
  EXPECT_EQ(key.UpdateQuote(), 0);  // unchanged
  market().FailCall("VQGetSymbolQuote");
  EXPECT_EQ(key.UpdateQuote(), 0);
  ASSERT_NE(key.m_keyGuide.m_pQuote, nullptr);
  EXPECT_EQ(key.m_keyGuide.m_pQuote[0], 9);
}

}  // namespace
