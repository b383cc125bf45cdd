// The engine tables of CStockKey and the TA support lookup.
#include <cstring>
#include <vector>

#include "info/InfoFixture.h"

namespace {

using zutest::InfoTest;

// Filling the whole row with one tag lets a test recognise a row from any single byte of it.
ExchInfo Exch(uint8_t tag) {
  ExchInfo e{};
  std::memset(e.m_data, tag, sizeof e.m_data);
  return e;
}

SymbolTypeInfo SymbolType(int16_t type) {
  SymbolTypeInfo s{};
  s.m_nSymbolType = type;
  return s;
}

// A TA data record supporting the given symbol types and engine frequencies.
TADataInfo TAData(int type, std::vector<int> symbolTypes, std::vector<int> freqs, int kind) {
  // One array holds everything: slot 0 the type, slot s the flag of symbol type s, slot 42 + f the
  // flag of engine frequency f. Frequency 2 is slot 44 and 23 is slot 65. Symbol types passed here
  // must stay within 1 to 42, or they would overwrite the type or read as frequencies.
  TADataInfo t{};
  t.m_anValue[0] = type;
  for (int s : symbolTypes) t.m_anValue[s] = 1;
  for (int f : freqs) t.m_anValue[42 + f] = 1;
  t.m_nValueCount = int16_t(kind);
  return t;
}

class ReferenceTablesTest : public InfoTest {};

TEST_F(ReferenceTablesTest, SetTakesANewTableAndKeepsTheOldOneOnFailure) {
  EXPECT_EQ(CStockKey::SetExchInfo(), 0);  // engine has none
  // The tables are static members of CStockKey, so one load or free is seen through every key.
  EXPECT_EQ(CStockKey::m_pExchInfo, nullptr);
  EXPECT_EQ(CStockKey::m_nExchInfoCount, 0);

  market().SetExchInfo({Exch(1), Exch(2)});
  EXPECT_EQ(CStockKey::SetExchInfo(), 1);
  ExchInfo* table = nullptr;
  EXPECT_EQ(CStockKey::GetExchInfo(&table), 2);
  ASSERT_EQ(table, CStockKey::m_pExchInfo);
  EXPECT_EQ(table[1].m_data[0], 2);
  // The out pointer is optional; with null the call just gives the row count.
  EXPECT_EQ(CStockKey::GetExchInfo(nullptr), 2);

  // A failing engine call and an empty answer are separate paths, and neither may drop the two
  // rows already loaded.
  market().FailCall("VQGetExch");
  EXPECT_EQ(CStockKey::SetExchInfo(), 0);
  market().FailCall("VQGetExch", false);
  market().SetExchInfo({});  // no rows: the table in place stays
  EXPECT_EQ(CStockKey::SetExchInfo(), 0);
  EXPECT_EQ(CStockKey::GetExchInfo(&table), 2);
  EXPECT_EQ(table[0].m_data[0], 1);

  market().SetExchInfo({Exch(9)});
  EXPECT_EQ(CStockKey::SetExchInfo(), 1);
  EXPECT_EQ(CStockKey::GetExchInfo(&table), 1);
  // Byte 183 lies far into the row, so this shows that the row was copied well past its start.
  EXPECT_EQ(table[0].m_data[183], 9);

  CStockKey::FreeExchInfo();
  EXPECT_EQ(CStockKey::m_pExchInfo, nullptr);
  EXPECT_EQ(CStockKey::GetExchInfo(&table), 0);
  // After a free the caller's pointer is overwritten with null, so it does not keep the address of
  // the released table.
  EXPECT_EQ(table, nullptr);
  CStockKey::FreeExchInfo();  // twice is harmless
}

TEST_F(ReferenceTablesTest, SymbolTypeAndTADataTablesLoadAndFree) {
  market().SetSymbolTypeInfo({SymbolType(1), SymbolType(3), SymbolType(7)});
  market().SetTADataInfo({TAData(5, {3}, {2}, 2)});
  EXPECT_EQ(CStockKey::SetSymbolTypeInfo(), 1);
  EXPECT_EQ(CStockKey::SetTADataInfo(), 1);
  EXPECT_EQ(CStockKey::m_nSymbolTypeInfoCount, 3);
  EXPECT_EQ(CStockKey::m_pSymbolTypeInfo[2].m_nSymbolType, 7);
  EXPECT_EQ(CStockKey::m_nTADataCount, 1);

  // Both calls fail while tables are loaded, so the counts of 3 and 1 below must come from the
  // earlier load.
  market().FailCall("VQGetSymbolType");
  market().FailCall("VQGetTAData");
  EXPECT_EQ(CStockKey::SetSymbolTypeInfo(), 0);
  EXPECT_EQ(CStockKey::SetTADataInfo(), 0);
  EXPECT_EQ(CStockKey::m_nSymbolTypeInfoCount, 3);
  EXPECT_EQ(CStockKey::m_nTADataCount, 1);

  CStockKey::FreeSymbolTypeInfo();
  CStockKey::FreeTADataInfo();
  EXPECT_EQ(CStockKey::m_pSymbolTypeInfo, nullptr);
  EXPECT_EQ(CStockKey::m_nSymbolTypeInfoCount, 0);
  EXPECT_EQ(CStockKey::m_pTADataInfo, nullptr);
  EXPECT_EQ(CStockKey::m_nTADataCount, 0);
}

TEST_F(ReferenceTablesTest, TADataSupport) {
  // Type 5 for symbol type 3 at engine frequencies 2 and 23 (public 17),
  // four values a record; type 6 for symbol type 3 without frequencies;
  // a second type-5 record is never reached.
  market().SetTADataInfo({TAData(5, {3}, {2, 23}, 4), TAData(6, {3}, {}, 1), TAData(5, {3, 4}, {1, 2, 3}, 3),
                          TAData(83, {3}, {2}, 1), TAData(84, {3}, {2}, 1)});

  // The key is never set up; the test writes the handle and symbol type into it directly, since
  // the lookup depends on those and the static table.
  CStockKey key;
  key.m_baseAttr.m_nSymbolType = 3;
  // Refusals also show that the search ends at the first record of a type. Symbol type 4 with type
  // 5 at frequency 2 is refused by the first type-5 record, although the second one flags both and
  // would have given 1 with kind 3.
  const struct {
    const char* name;
    bool loaded;
    VQHANDLE handle;
    int symbolType;
    int type;
    int freq;  // public FrequencyType
    int want;
    int wantKind;  // -1: left alone
  } cases[] = {
      {"supported", true, 1, 3, 5, 2, 1, 4},
      {"supported through conversion", true, 1, 3, 5, 17, 1, 4},
      {"frequency not flagged", true, 1, 3, 5, 3, 0, -1},
      {"symbol type not flagged", true, 1, 4, 5, 2, 0, -1},
      {"no frequency at all", true, 1, 3, 6, 2, 0, -1},
      {"type 83 is the last", true, 1, 3, 83, 2, 1, 1},
      {"type 84 is never looked up", true, 1, 3, 84, 2, 0, -1},
      {"type 0", true, 1, 3, 0, 2, 0, -1},
      {"type not in the table", true, 1, 3, 7, 2, 0, -1},
      {"frequency without an engine counterpart", true, 1, 3, 5, 25, 0, -1},
      {"frequency out of range", true, 1, 3, 5, 99, 0, -1},
      {"unbound key", true, 0, 3, 5, 2, 0, -1},
      {"table not loaded", false, 1, 3, 5, 2, 0, -1},
      {"symbol type beyond the record", true, 1, 400, 5, 2, 0, -1},
      {"negative symbol type", true, 1, -1, 5, 2, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is loaded or freed anew for each case, so the result does not depend on the case
    // before it.
    if (c.loaded)
      ASSERT_EQ(CStockKey::SetTADataInfo(), 1);
    else
      CStockKey::FreeTADataInfo();
    key.m_hSymbol = c.handle;
    key.m_baseAttr.m_nSymbolType = int16_t(c.symbolType);
    // No record has a value count of -1, so finding it afterwards proves that a refused lookup did
    // not write to the out parameter.
    int kind = -1;
    EXPECT_EQ(key.IsTADataTypeSupported(TADataType(c.type), FrequencyType(c.freq), &kind), c.want);
    EXPECT_EQ(kind, c.wantKind);
    // The kind pointer is optional, and leaving it out must not change the answer.
    EXPECT_EQ(key.IsTADataTypeSupported(TADataType(c.type), FrequencyType(c.freq), nullptr), c.want);
  }
  // The handle was made up by the test and never came from Setup, so it is reset before the key is
  // destroyed.
  key.m_hSymbol = 0;
}

}  // namespace
