/*
 * Checks that a CStockKey registers TA data only where a support table allows it, and that it
 * tracks registrations by type, engine frequency and parameter text. SetUp serves two table rows
 * through the market, loads them into CStockKey's static table and then binds a key. Callers pass
 * public frequencies to add and remove, while the flag query and the engine log use engine
 * frequencies.
 */
#include <algorithm>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;

namespace {

// A TA data type row: supported for symbol type 2 and engine frequencies 2
// and 23, with two values per record.
TADataInfo Row(int type) {
  TADataInfo r{};
  r.m_anValue[0] = type;
  r.m_anValue[2] = 1;
  // Frequency flags start at offset 42, so engine frequency 2 is element 44 and 23 is element 65.
  // Elements left at zero mean unsupported.
  r.m_anValue[42 + 2] = 1;
  r.m_anValue[42 + 23] = 1;
  r.m_nValueCount = 2;
  return r;
}

class TARegistrationTest : public zutest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    market().SetTADataInfo({Row(5), Row(83)});
    // The table is loaded from the market's rows, so they have to be set first.
    ASSERT_EQ(CStockKey::SetTADataInfo(), 1);
    market().AddSymbol(MakeAttr("2330.TW", 2));
    ASSERT_EQ(key.Setup("2330.TW"), 1);
  }
  void TearDown() override {
    key.Release();
    // The table is static and would otherwise outlive this test. One test frees it itself, so a
    // second free must do no harm.
    CStockKey::FreeTADataInfo();
    MarketTest::TearDown();
  }
  CStockKey key;
};

TEST_F(TARegistrationTest, SupportFollowsTheTable) {
  struct {
    int type;
    int freq;  // public frequency
    int want;
  } cases[] = {
      {5, 2, 1},   // 1-minute bars
      {5, 17, 1},  // 20-minute bars = engine 23
      {5, 26, 1},  // converts like 17
      {5, 3, 0},   // engine 3 not supported
      {6, 2, 0},   // no row
      {84, 2, 0},  // out of range before the table is read
      {0, 2, 0},
      {5, 25, 0},  // no engine counterpart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.freq));
    int info = -1;
    EXPECT_EQ(key.IsTADataTypeSupported(TADataType(c.type), FrequencyType(c.freq), &info), c.want);
    if (c.want) {
      EXPECT_EQ(info, 2);
    }
  }
}

TEST_F(TARegistrationTest, AddRemoveByTypeFrequencyAndParameter) {
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "MA,5", nullptr), 1);
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "MA,5", nullptr), 1);
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "MA,10", nullptr), 1);
  // Three adds make two engine calls: the repeated "MA,5" is already registered, while "MA,10"
  // counts as a registration of its own.
  EXPECT_EQ(Calls("VQSymbolAddTAData"), 2);
  EXPECT_EQ(key.IsTADataTypeAdded(TADataType(5), FreqType(2), "MA,5"), 1);
  EXPECT_EQ(key.IsTADataTypeAdded(TADataType(5), FreqType(2), "MA,20"), 0);
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(3), "", nullptr), 0);
  EXPECT_EQ(key.RemoveTADataType(TADataType(5), FrequencyType(2), "MA,5"), 1);
  EXPECT_EQ(key.RemoveTADataType(TADataType(5), FrequencyType(2), "MA,5"), 0);
  EXPECT_EQ(key.IsTADataTypeAdded(TADataType(5), FreqType(2), "MA,5"), 0);
}

TEST_F(TARegistrationTest, ReleaseRemovesEveryRegistrationWithItsParameter) {
  ASSERT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "a,b,c", nullptr), 1);
  ASSERT_EQ(key.AddTADataType(TADataType(83), FrequencyType(17), "", nullptr), 1);
  key.Release();
  EXPECT_EQ(Calls("VQSymbolRemoveTAData"), 2);
  auto log = market().RegistrationLog();
  // The commas in "a,b,c" belong to one parameter, which must come back whole on removal.
  // Searching the log leaves the order of removals open.
  EXPECT_NE(std::find(log.begin(), log.end(), "VQSymbolRemoveTAData(2330.TW,5,2,a,b,c)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "VQSymbolRemoveTAData(2330.TW,83,23,)"), log.end());
  EXPECT_EQ(key.m_mapTAData.GetCount(), 0);
}

TEST_F(TARegistrationTest, FailedEngineCallRegistersNothing) {
  market().FailCall("VQSymbolAddTAData");
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "", nullptr), 0);
  // The map entry must not remain after a refused engine call, or the key would report a
  // registration the engine lacks.
  EXPECT_EQ(key.m_mapTAData.GetCount(), 0);
}

TEST_F(TARegistrationTest, WithoutATableNothingIsSupported) {
  CStockKey::FreeTADataInfo();
  EXPECT_EQ(key.IsTADataTypeSupported(TADataType(5), FrequencyType(2), nullptr), 0);
  EXPECT_EQ(key.AddTADataType(TADataType(5), FrequencyType(2), "", nullptr), 0);
  // The add stops at the support check, before any engine call.
  EXPECT_EQ(Calls("VQSymbolAddTAData"), 0);
}

}  // namespace
