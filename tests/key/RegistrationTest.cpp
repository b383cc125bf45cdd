#include <cstring>

#include "MarketFixture.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;

namespace {

class RegistrationTest : public zutest::MarketTest {
 protected:
  // The symbol must be in the market before Setup binds the key to it. A failed ASSERT here keeps
  // the test body from running on an unbound key.
  void SetUp() override {
    MarketTest::SetUp();
    // Series 5 sits at index 1, which is the 1 the index lookups expect. Ids 9 and 0 are used as
    // unknown because they are missing here.
    BaseAttr a = MakeAttr("2330.TW", 2, {{1, 1, 20, true}, {5, 3, 16, false}});
    a.m_nFixPageCount = 1;
    // With 3 rows of 4 bytes, a default buffer for this page takes 3 * 4 = 12 bytes.
    a.m_aFixPageAttr[0] = {77, 3, 4};
    market().AddSymbol(a);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
  }
  CStockKey key;
};

TEST_F(RegistrationTest, TickIdsAreIdempotentAndUnknownIdsCallNothing) {
  EXPECT_EQ(key.AddTickID(5), 1);
  EXPECT_EQ(key.AddTickID(5), 1);
  EXPECT_EQ(Calls("VQSymbolAddTick"), 1);
  EXPECT_EQ(key.IsTickIDAdded(5), 1);
  EXPECT_EQ(key.AddTickID(9), -1);
  EXPECT_EQ(key.AddTickID(0), -1);
  EXPECT_EQ(Calls("VQSymbolAddTick"), 1);
  EXPECT_EQ(key.RemoveTickID(5), 1);
  // The second removal finds the flag clear and returns 0, so the engine's remove count stays at
  // 1.
  EXPECT_EQ(key.RemoveTickID(5), 0);
  EXPECT_EQ(Calls("VQSymbolRemoveTick"), 1);
}

TEST_F(RegistrationTest, TickIndexLookup) {
  EXPECT_EQ(key.GetTickIndexInBaseAttr(0, 0), -1);
  EXPECT_EQ(key.GetTickIndexInBaseAttr(9, 1), -1);
  EXPECT_EQ(key.GetTickIndexInBaseAttr(5, 0), 1);
  // The lookup with 0 as its second argument found the index but left the series unregistered.
  EXPECT_EQ(key.IsTickIDAdded(5), 0);
  EXPECT_EQ(key.GetTickIndexInBaseAttr(5, 1), 1);  // registers as a side effect
  EXPECT_EQ(key.GetTickIndexInBaseAttr(5, 1), 1);
  EXPECT_EQ(Calls("VQSymbolAddTick"), 1);
  // A lookup that finds the series registered does nothing more; once the
  // series is removed, the next lookup registers it again.
  EXPECT_EQ(key.RemoveTickID(5), 1);
  EXPECT_EQ(key.GetTickIndexInBaseAttr(5, 1), 1);
  EXPECT_EQ(key.IsTickIDAdded(5), 1);
  EXPECT_EQ(Calls("VQSymbolAddTick"), 2);
  // A released key has no handle: the lookup cannot register.
  key.Release();
  EXPECT_EQ(key.GetTickIndexInBaseAttr(5, 1), -1);
}

// The failure value depends on the method: -1 for ticks and pages, 0 for history and database
// types. The latter must not be tested with "< 0".
TEST_F(RegistrationTest, FailedEngineRegistrationLeavesFlagClear) {
  market().FailCall("VQSymbolAddTick");
  EXPECT_EQ(key.AddTickID(5), -1);
  EXPECT_EQ(key.IsTickIDAdded(5), 0);
  market().FailCall("VQSymbolAddFixPage");
  EXPECT_EQ(key.AddFixPage(0, 0), -1);
  market().FailCall("VQSymbolAddHistData");
  EXPECT_EQ(key.AddHistDataType(FrequencyType(2)), 0);
  EXPECT_EQ(key.IsHistDataTypeAdded(FreqType(2)), 0);
  market().FailCall("VQSymbolAddDBData");
  EXPECT_EQ(key.AddDBDataType(DBType(3), ""), 0);
  EXPECT_EQ(key.IsDBDataTypeAdded(DBType(3)), 0);
}

TEST_F(RegistrationTest, FixedPages) {
  EXPECT_EQ(key.AddFixPage(1, 0), -1);  // the symbol has one page
  EXPECT_EQ(key.AddFixPage(-1, 0), -1);
  // Here 0 means the page was registered, whereas AddHistDataType returns 0 for failure.
  EXPECT_EQ(key.AddFixPage(0, 0), 0);
  EXPECT_EQ(key.AddFixPage(0, 0), 0);
  EXPECT_EQ(Calls("VQSymbolAddFixPage"), 1);
  // A second argument of 0 registers the page without giving it a buffer.
  EXPECT_EQ(key.m_keyGuide.m_aFixPage[0].m_pData, nullptr);
  EXPECT_EQ(key.RemoveFixPage(0), 1);
  EXPECT_EQ(key.RemoveFixPage(0), 1);  // the flag need not be set
}

TEST_F(RegistrationTest, FixedPageWithDefaultBufferReadsThePage) {
  const uint8_t page[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  market().SetFixPage("2330.TW", 0, page, 12);
  ASSERT_EQ(key.AddFixPage(0, 1), 0);
  const KeyGuideFixPage& fp = key.m_keyGuide.m_aFixPage[0];
  ASSERT_NE(fp.m_pData, nullptr);
  EXPECT_EQ(fp.m_nSize, 12);
  EXPECT_EQ(std::memcmp(fp.m_pData, page, 12), 0);
  // The count is already 1 because AddFixPage itself read the page; the test asks for no update.
  EXPECT_EQ(fp.m_nUpdateCount, 1);
}

// Zero rows give 0 * 4 = 0 bytes: the page registers with a non-null buffer of size 0, so the
// pointer alone does not promise readable bytes. With -1 rows the add is refused and no buffer is
// left.
TEST_F(RegistrationTest, DefaultBufferFollowsThePageDescriptor) {
  struct {
    const char* id;
    int rows;
    int want;  // AddFixPage(0, 1)
  } cases[] = {{"EMPTY.TW", 0, 0}, {"BROKEN.TW", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    BaseAttr a = MakeAttr(c.id);
    a.m_nFixPageCount = 1;
    a.m_aFixPageAttr[0] = {78, c.rows, 4};
    market().AddSymbol(a);
    CStockKey other;
    ASSERT_EQ(other.Setup(c.id), 1);
    EXPECT_EQ(other.AddFixPage(0, 1), c.want);
    EXPECT_EQ(other.m_keyGuide.m_aFixPage[0].m_pData != nullptr, c.want == 0);
    EXPECT_EQ(other.m_keyGuide.m_aFixPage[0].m_nSize, 0);
  }
}

TEST_F(RegistrationTest, HistoryFrequencies) {
  struct {
    int publicFreq;
    int want;
    int engineFreq;
  } cases[] = {{2, 1, 2}, {17, 1, 23}, {26, 1, 23}, {25, 0, 0}, {0, 0, 0}, {33, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.publicFreq);
    EXPECT_EQ(key.AddHistDataType(FrequencyType(c.publicFreq)), c.want);
    // Refused rows have no engine frequency; their 0 merely fills the column.
    if (c.want) {
      EXPECT_EQ(key.IsHistDataTypeAdded(FreqType(c.engineFreq)), 1);
    }
  }
  // 17 and 26 share engine frequency 23: one engine call for both.
  EXPECT_EQ(Calls("VQSymbolAddHistData"), 2);
  EXPECT_EQ(key.RemoveHistDataType(FrequencyType(26)), 1);
  // Removing 26 cleared the flag of engine frequency 23, so nothing is left for 17. Two public
  // frequencies that share an engine one are not counted separately.
  EXPECT_EQ(key.RemoveHistDataType(FrequencyType(17)), 0);
}

TEST_F(RegistrationTest, DatabaseTypes) {
  EXPECT_EQ(key.AddDBDataType(DBType(0), ""), 0);
  // 51 is refused and 50 accepted, which pins the upper bound; 0 is refused at the lower end.
  EXPECT_EQ(key.AddDBDataType(DBType(51), ""), 0);
  EXPECT_EQ(key.AddDBDataType(DBType(50), "x"), 1);
  EXPECT_EQ(key.AddDBDataType(DBType(50), "x"), 1);
  EXPECT_EQ(Calls("VQSymbolAddDBData"), 1);
  EXPECT_EQ(key.RemoveDBDataType(DBType(50)), 1);
  EXPECT_EQ(key.RemoveDBDataType(DBType(50)), 0);
}

TEST_F(RegistrationTest, UnboundKeyRegistersNothing) {
  CStockKey unbound;
  EXPECT_EQ(unbound.AddTickID(1), -1);
  EXPECT_EQ(unbound.AddFixPage(0, 0), -1);
  EXPECT_EQ(unbound.AddHistDataType(FrequencyType(2)), 0);
  EXPECT_EQ(unbound.AddDBDataType(DBType(1), ""), 0);
  EXPECT_EQ(unbound.AddTADataType(TADataType(1), FrequencyType(2), "", nullptr), 0);
  EXPECT_EQ(unbound.IsTADataTypeSupported(TADataType(1), FrequencyType(2), nullptr), 0);
}

TEST_F(RegistrationTest, HousekeepingReachesTheEngine) {
  key.ClearBuffer(5);
  key.UpdateData(6);
  auto log = market().RegistrationLog();
  // Indexing from the end skips whatever SetUp logged, and relies on the two calls above having
  // added one entry apiece, in this order.
  EXPECT_EQ(log[log.size() - 2], "VQSymbolClearBuffer(2330.TW,5,)");
  EXPECT_EQ(log.back(), "VQSymbolUpdateData(2330.TW,6,)");
  EXPECT_FALSE(key.PassiveUpdate());
}

TEST_F(RegistrationTest, RelationId) {
  CString out = "unchanged";
  EXPECT_EQ(key.GetRelationID(out), 0);
  // Without a relation the output string keeps its old content, so callers have to look at the
  // return value.
  EXPECT_EQ(out, "unchanged");
  market().SetRelation("2330.TW", "2330F.TW");
  EXPECT_EQ(key.GetRelationID(out), 1);
  EXPECT_EQ(out, "2330F.TW");
  market().FailCall("VQGetSymbolRelation");
  EXPECT_EQ(key.GetRelationID(out), 0);
}

}  // namespace
