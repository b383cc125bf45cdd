// The 64 info-table slots: users, the ring, loading and row lookups.
#include <string>
#include <vector>

#include "info/InfoFixture.h"

namespace {

using zutest::InfoTest;

// The type written into the document is independent of the type it is later served under, so a
// test can make the two disagree.
std::string InfoXml(int type, const std::string& items) {
  return "<?xml version=\"1.0\"?><Result><Data InfoType=\"" + std::to_string(type) + "\">" + items +
         "</Data></Result>";
}

// A null row comes out as an empty list, the same as a row without columns. A test that must tell
// the two apart has to check the pointer as well.
std::vector<std::string> Row(const CStringArray* row) {
  std::vector<std::string> out;
  if (row)
    for (const CString& s : *row) out.push_back(s.str());
  return out;
}

class InfoDataSlotsTest : public InfoTest {
 protected:
  // Serves a document whose inner type agrees with its table type. It must run before AddInfoData,
  // because the first add loads the rows.
  void Feed(int type, const std::string& items = R"(<I V1="a"/>)") { market().SetInfoData(type, InfoXml(type, items)); }
};

// Only the first user makes the engine register and load the table; the second just raises the
// count to 2. The engine is told to remove the table when the count falls back to zero, not at the
// first RemoveInfoData.
TEST_F(InfoDataSlotsTest, SecondUserKeepsTheTableUntilItLeaves) {
  Feed(12, R"(<I V1="TX" V2="100"/><I V1="MTX" V2="25"/>)");
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(12)), 1);
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(12)), 1);
  EXPECT_EQ(Calls("VQAddInfoData"), 1);
  EXPECT_EQ(Calls("VQGetInfoData"), 1);
  ZUInfoData* slot = CStockKey::GetInfoData(InfoType(12));
  ASSERT_NE(slot, nullptr);
  // The first new type is expected in slot 0, so the test relies on the ring starting there.
  EXPECT_EQ(slot, &CStockKey::m_aryInfoData1[0]);
  EXPECT_EQ(slot->m_nRefCount, 2);
  ASSERT_EQ(slot->m_arrRecords.GetSize(), 2);
  // Rows are held as untyped pointers to CStringArray, hence the cast. Columns keep the order V1,
  // V2.
  EXPECT_EQ(Row(static_cast<CStringArray*>(slot->m_arrRecords[1])), (std::vector<std::string>{"MTX", "25"}));
  EXPECT_EQ(CStockKey::GetInfoArray(InfoType(12)), &slot->m_arrRecords);

  CStockKey::RemoveInfoData(InfoType(12));
  EXPECT_NE(CStockKey::GetInfoData(InfoType(12)), nullptr);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 0);
  CStockKey::RemoveInfoData(InfoType(12));
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(12)), nullptr);
  EXPECT_EQ(CStockKey::GetInfoArray(InfoType(12)), nullptr);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 1);
  // The slot is an element of a static array, so the pointer can still be read after the table is
  // freed; only its content has been reset.
  EXPECT_EQ(slot->m_nInfoType, INFO_NONE);
  EXPECT_TRUE(slot->m_arrRecords.IsEmpty());
  CStockKey::RemoveInfoData(InfoType(12));  // no user left: nothing
  EXPECT_EQ(Calls("VQRemoveInfoData"), 1);
}

// The slots form a ring: a new type takes the free slot at the current position, and the slot
// after it is emptied, whatever its user count. One slot therefore stays free and at most 63
// tables are held at once.
TEST_F(InfoDataSlotsTest, SixtyFourthTypeEvictsSlotZeroEvenWithUsers) {
  for (int t = 1; t <= 64; ++t) Feed(100 + t);
  for (int t = 1; t <= 63; ++t) ASSERT_EQ(CStockKey::AddInfoData(InfoType(100 + t)), 1) << t;
  for (int t = 1; t <= 63; ++t) EXPECT_EQ(CStockKey::GetInfoData(InfoType(100 + t)), &CStockKey::m_aryInfoData1[t - 1]);
  // After 63 types, slots 0 to 62 are in use and slot 63 is the free one, so nothing had to be
  // dropped yet.
  EXPECT_EQ(CStockKey::m_aryInfoData1[63].m_nInfoType, INFO_NONE);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 0);

  EXPECT_EQ(CStockKey::AddInfoData(InfoType(164)), 1);
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(164)), &CStockKey::m_aryInfoData1[63]);
  // Type 101 still had a count of 1. Its user is not told and from now on gets null, so a caller
  // must not keep assuming that an added table is there.
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(101)), nullptr);  // slot 0 dropped with its user
  EXPECT_EQ(CStockKey::m_aryInfoData1[0].m_nInfoType, INFO_NONE);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 1);

  // The ring goes on: the next new type takes slot 0 and drops slot 1.
  Feed(165);
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(165)), 1);
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(165)), &CStockKey::m_aryInfoData1[0]);
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(102)), nullptr);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 2);

  // Slot 1 is the empty one by now, so 63 tables are left to free. With the two evictions that
  // makes 65 removals in all.
  CStockKey::FreeInfoData();
  for (const ZUInfoData& slot : CStockKey::m_aryInfoData1) EXPECT_EQ(slot.m_nInfoType, INFO_NONE);
  EXPECT_EQ(Calls("VQRemoveInfoData"), 2 + 63);
}

// The document is served for type 14 but declares type 15. Its rows are refused, yet the add
// succeeds and the user is counted, so a return of 1 does not mean that there are rows.
TEST_F(InfoDataSlotsTest, MismatchingInfoTypeLeavesNoRowsButCounts) {
  market().SetInfoData(14, InfoXml(15, R"(<I V1="a"/>)"));
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(14)), 1);
  ZUInfoData* slot = CStockKey::GetInfoData(InfoType(14));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_nRefCount, 1);
  EXPECT_TRUE(slot->m_arrRecords.IsEmpty());
}

// A refused add leaves the slot assigned to its type with a count of 0. The next try finds that
// slot again instead of moving the ring on, which would evict another table.
TEST_F(InfoDataSlotsTest, EngineRefusalKeepsTheSlotForALaterTry) {
  Feed(29);
  market().FailCall("VQAddInfoData");
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(29)), 0);
  ZUInfoData* slot = CStockKey::GetInfoData(InfoType(29));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_nRefCount, 0);
  market().FailCall("VQAddInfoData", false);
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(29)), 1);
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(29)), slot);
  EXPECT_EQ(slot->m_nRefCount, 1);
  EXPECT_EQ(slot->m_arrRecords.GetSize(), 1);
  // A slot the engine never served is freed without telling the engine.
  market().FailCall("VQAddInfoData");
  EXPECT_EQ(CStockKey::AddInfoData(InfoType(30)), 0);
  // Taken before the removal, so that the comparison below shows this one call adds nothing to the
  // count.
  long removes = Calls("VQRemoveInfoData");
  CStockKey::RemoveInfoData(InfoType(30));
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(30)), nullptr);
  EXPECT_EQ(Calls("VQRemoveInfoData"), removes);
}

// A reload swaps the rows only after the new document has been read and accepted. The array
// pointer is fetched once, before the loop, and must still show the current rows after each
// reload.
TEST_F(InfoDataSlotsTest, ReloadReplacesRowsOnlyWhenTheDocumentIsGood) {
  Feed(4, R"(<I V1="old"/>)");
  ASSERT_EQ(CStockKey::AddInfoData(InfoType(4)), 1);
  CPtrArray* rows = CStockKey::GetInfoArray(InfoType(4));
  ASSERT_NE(rows, nullptr);

  // The cases build on each other: "new" from the first one has to survive the four failures until
  // "newer" replaces it. The truncated document ends after 30 characters, just behind the opening
  // bracket of the Data element.
  const struct {
    const char* name;
    std::string xml;
    bool engineFails;
    std::string want;
  } cases[] = {
      {"good document", InfoXml(4, R"(<I V1="new"/>)"), false, "new"},
      {"engine failure", InfoXml(4, R"(<I V1="unused"/>)"), true, "new"},
      {"other type", InfoXml(5, R"(<I V1="other"/>)"), false, "new"},
      {"truncated", InfoXml(4, R"(<I V1="cut"/>)").substr(0, 30), false, "new"},
      {"empty", "", false, "new"},
      {"second good document", InfoXml(4, R"(<I V1="newer"/>)"), false, "newer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    market().SetInfoData(4, c.xml);
    market().FailCall("VQGetInfoData", c.engineFails);
    CStockKey::SetInfoData(InfoType(4));
    market().FailCall("VQGetInfoData", false);
    // Still one row after a good reload: the old rows are replaced, not added to.
    ASSERT_EQ(rows->GetSize(), 1);
    EXPECT_EQ(Row(static_cast<CStringArray*>(rows->GetAt(0))), std::vector<std::string>{c.want});
  }
  // Reloading a type nobody added does not claim a slot for it.
  CStockKey::SetInfoData(InfoType(77));  // no slot: nothing
  EXPECT_EQ(CStockKey::GetInfoData(InfoType(77)), nullptr);
}

// INFO_NONE is also the mark of a free slot, so a search for it would match an empty one. It is
// therefore refused on every path, and before the engine is called.
TEST_F(InfoDataSlotsTest, TypeZeroIsNoTable) {
  Feed(0);
  EXPECT_EQ(CStockKey::AddInfoData(INFO_NONE), 0);
  EXPECT_EQ(CStockKey::GetInfoData(INFO_NONE), nullptr);
  EXPECT_EQ(CStockKey::GetInfoArray(INFO_NONE), nullptr);
  EXPECT_EQ(Calls("VQAddInfoData"), 0);
}

TEST_F(InfoDataSlotsTest, GetInfoStringArrayFindsTheFirstMatchingRow) {
  Feed(30, R"(<I V1="W1" V2="2330" V3="x"/>)"
           R"(<I V1="W1" V2="2317" V3="y"/>)"
           R"(<I V1="W2" V2="1101"/>)"
           R"(<I V1="w1" V2="9999"/>)"
           R"(<I/>)"
           R"(<I V1="A.B" V2="a.b.c"/>)");
  ASSERT_EQ(CStockKey::AddInfoData(InfoType(30)), 1);
  // "2317." and a suffix: cut at the dot when shorter than 260 characters.
  const std::string longText = "2317." + std::string(255, 'X');
  // 5 characters plus 254 make 259, the longest text that is still cut to "2317". With 255 the
  // text has 260 characters, stays whole and is contained in no column.
  const std::string justShort = "2317." + std::string(254, 'X');
  // Columns count from 0, so column 1 is V2. The key has to match exactly, while the text, cut at
  // its last dot, need only be contained in the column: "a.b.TW" becomes "a.b" and is found in
  // "a.b.c". A row too short for the column matches on its key alone; a negative column matches
  // nothing.
  const struct {
    const char* name;
    const char* key;
    const char* text;
    int column;
    std::vector<std::string> want;  // empty: no row
  } cases[] = {
      {"key only", "W1", nullptr, 1, {"W1", "2330", "x"}},
      {"empty text", "W1", "", 1, {"W1", "2330", "x"}},
      {"text cut at its last dot", "W1", "2317.TW", 1, {"W1", "2317", "y"}},
      {"text without a dot", "W1", "2330", 1, {"W1", "2330", "x"}},
      {"text contained in the column", "W1", "31", 1, {"W1", "2317", "y"}},
      {"column beyond the row", "W2", "nothing", 5, {"W2", "1101"}},
      {"column 5 on three columns", "W1", "nothing", 5, {"W1", "2330", "x"}},
      {"no row contains the text", "W1", "1234.TW", 1, {}},
      {"key compares exactly", "w2", nullptr, 1, {}},
      {"unknown key", "ZZ", nullptr, 1, {}},
      {"text of 260 characters never matches", "W1", longText.c_str(), 1, {}},
      {"text of 259 characters", "W1", justShort.c_str(), 1, {"W1", "2317", "y"}},
      {"several dots", "A.B", "a.b.TW", 1, {"A.B", "a.b.c"}},
      {"negative column", "W1", "2330", -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-null start value shows that the call itself writes null when no row is found.
    CStringArray* out = reinterpret_cast<CStringArray*>(1);
    CStockKey::GetInfoStringArray(InfoType(30), c.key, &out, c.text, c.column);
    EXPECT_EQ(Row(out), c.want);
    if (c.want.empty()) {
      EXPECT_EQ(out, nullptr);
    }
  }
  // The answer is the slot's own row.
  CStringArray* out = nullptr;
  CStockKey::GetInfoStringArray(InfoType(30), "W2", &out, nullptr, 0);
  // The caller gets a pointer into the table, not a copy, so it does not own the row and must not
  // use it once the rows are replaced or freed.
  EXPECT_EQ(out, CStockKey::GetInfoArray(InfoType(30))->GetAt(2));

  const struct {
    const char* name;
    int type;
    const char* key;
  } empties[] = {{"null key", 30, nullptr}, {"empty key", 30, ""}, {"table not held", 31, "W1"}};
  for (const auto& c : empties) {
    SCOPED_TRACE(c.name);
    CStringArray* none = reinterpret_cast<CStringArray*>(1);
    CStockKey::GetInfoStringArray(InfoType(c.type), c.key, &none, nullptr, 0);
    EXPECT_EQ(none, nullptr);
  }
  CStockKey::GetInfoStringArray(InfoType(30), "W1", nullptr, nullptr, 0);  // null out: nothing
}

// A document of the right type without items is a valid, empty table: the add succeeds, and a
// lookup still has to reset the out pointer.
TEST_F(InfoDataSlotsTest, TableWithoutRowsAnswersNoRow) {
  Feed(12, "");
  ASSERT_EQ(CStockKey::AddInfoData(InfoType(12)), 1);
  CStringArray* out = reinterpret_cast<CStringArray*>(1);
  CStockKey::GetInfoStringArray(InfoType(12), "TX", &out, nullptr, 0);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
