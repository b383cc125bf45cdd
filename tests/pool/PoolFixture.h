#pragma once
// A pool over a small market: symbols of exchange 1 and 2 with a quote
// header of 64 bytes whose bytes name the symbol and a version.
#include <cstring>
#include <string>
#include <vector>

#include "MarketFixture.h"
#include "zustock/StockkeyPoolMgr.h"

namespace zutest {

class PoolTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    for (const char* id : {"2330.TW", "23.TW", "30.TW", "0050.TW", "23", "9958.TW"}) AddSymbol(id, 1);
    for (const char* id : {"TX202108.TF", "MTX202108.TF"}) AddSymbol(id, 2);
    ASSERT_TRUE(pool.Init("zutest"));
  }
  void TearDown() override {
    pool.ClearPoolStockKey();
    MarketTest::TearDown();
  }

  void AddSymbol(const char* id, int exch) {
    BaseAttr a = MakeAttr(id);
    a.m_nExchID = int16_t(exch);
    std::memset(a.m_szName, 0, sizeof a.m_szName);
    std::memcpy(a.m_szName, id, std::min<size_t>(std::strlen(id), 19));
    market().AddSymbol(a);
    SetVersion(id, 1);
  }
  // The quote header: the version in its first 4 bytes, the id after.
  void SetVersion(const char* id, int32_t version) {
    uint8_t header[64] = {};
    std::memcpy(header, &version, 4);
    std::memcpy(header + 4, id, std::strlen(id));
    market().SetQuote(id, header, 64);
  }
  static int32_t VersionOf(const CStockKey* key) {
    if (!key || !key->GetQuoteMember().m_pQuote) return -1;
    int32_t v;
    std::memcpy(&v, key->GetQuoteMember().m_pQuote, 4);
    return v;
  }
  long Uses(const char* id) {
    CStockKey* key = pool.GetPoolStockKey(id);
    return key ? pool.UseCount(key) : 0;
  }
  int Quotes(const char* id) { return market().RegistrationCount(id, "quote"); }

  CStockkeyPoolMgr pool{8};
};

}  // namespace zutest
