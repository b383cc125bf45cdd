// Loading the tick-size table: the engine's rules first, the built-in
// resource as the fallback.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "AttrFixture.h"
#include "vqproxy/Market.h"
#include "zustock/StockAttr.h"
#include "zustock/platform/Resource.h"

namespace {

using zutest::MakeKey;
using zutest::SpreadTableTest;

// Puts another text in place of the built-in table for one test.
class ReplacedDefaultTable {
 public:
  // The text is copied into a member because the registrar is handed a pointer into it, so the
  // bytes stay alive for as long as the replacement stands.
  explicit ReplacedDefaultTable(const std::string& text) : m_text(text) {
    // The current text must be looked up before the next line registers the new one under the same
    // name and id; afterwards the lookup could no longer give the text to put back.
    ZuFindResource("TEXTFILE", 1001, &m_saved, &m_savedSize);
    ZuResourceRegistrar("TEXTFILE", 1001, m_text.data(), m_text.size());
  }
  // Runs before m_text is destroyed, so the registry is pointed back at the saved text while the
  // replacement's bytes still exist.
  ~ReplacedDefaultTable() { ZuResourceRegistrar("TEXTFILE", 1001, m_saved, m_savedSize); }

 private:
  std::string m_text;
  const char* m_saved = nullptr;
  size_t m_savedSize = 0;
};

// Walks the whole table, since its entries are not sorted by type. Gives null for an unknown type
// or an empty table. The pointer goes into the table's own array, so the next load or free ends
// its life.
const SpreadInfo* EntryOf(int type) {
  for (int i = 0; i < CStockAttr::m_nSpreadCount; ++i) {
    if (CStockAttr::m_pSpreadInfo[i].Type == type) return &CStockAttr::m_pSpreadInfo[i];
  }
  return nullptr;
}

TEST_F(SpreadTableTest, BuiltInTableIsTheShippedOne) {
  ASSERT_EQ(CStockAttr::m_nSpreadCount, 30);
  const int order[] = {510, 102, 51, 17, 14, 11, 8,  56,  5,  53, 2,  101, 16, 13,  10,
                       211, 7,   55, 4,  103, 52, 1, 15, 12, 9, 57, 6, 105, 54, 3};
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CStockAttr::m_pSpreadInfo[i].Type, order[i]);
    EXPECT_EQ(CStockAttr::m_pSpreadInfo[i].Base, 0);
  }
  const SpreadInfo* t1 = EntryOf(1);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->DP, 2);
  EXPECT_EQ(t1->Step, 0);
  // Numbers are in units of the entry's DP: with DP 2, 1000 means 10.00. Each Max equals the next
  // Min, and a price on the border belongs to the upper band: 999 steps by 1, 1000 by 5.
  const SpreadRule want1[] = {{0, 1000, 1, 0},        {1000, 5000, 5, 0},     {5000, 10000, 10, 0},
                              {10000, 50000, 50, 0},  {50000, 100000, 100, 0}, {100000, SPREAD_OPEN_MAX, 500, 0}};
  // All 16 slots are compared, so the ten behind the six used bands must be zero rather than
  // leftovers of the loader.
  for (int j = 0; j < 16; ++j) {
    SCOPED_TRACE(j);
    SpreadRule want = j < 6 ? want1[j] : SpreadRule{0, 0, 0, 0};
    EXPECT_EQ(t1->Rule[j].Min, want.Min);
    EXPECT_EQ(t1->Rule[j].Max, want.Max);
    EXPECT_EQ(t1->Rule[j].Step, want.Step);
  }
  const SpreadInfo* t101 = EntryOf(101);
  ASSERT_NE(t101, nullptr);
  // This ladder ends in a closed band at index 10. Slot 11 being zero shows that no open band
  // follows, so a price of 9995000 or more matches nothing.
  EXPECT_EQ(t101->Rule[10].Min, 5000000);
  EXPECT_EQ(t101->Rule[10].Max, 9995000);
  EXPECT_EQ(t101->Rule[10].Step, 5000);
  EXPECT_EQ(t101->Rule[11].Max, 0);
  const SpreadInfo* t54 = EntryOf(54);
  ASSERT_NE(t54, nullptr);
  EXPECT_EQ(t54->DP, 5);
  // A fixed step of 125 at five decimals, which is 0.00125.
  EXPECT_EQ(t54->Step, 125);
}

// A loaded entry's bands written as the rule tables write them:
// "Min-Max: Step" joined by "; ", an open top band with no Max.
std::string BandsText(const SpreadInfo& e) {
  std::string text;
  for (const SpreadRule& band : e.Rule) {
    // A slot counts as unused only when all three numbers are zero; a first band with Min 0 is
    // still written, as {0, 1000, 1} gives "0-1000: 1". An entry with a fixed step has no bands
    // and gives an empty text.
    if (band.Min == 0 && band.Max == 0 && band.Step == 0) continue;
    if (!text.empty()) text += "; ";
    // The open marker is written as nothing: {20000, SPREAD_OPEN_MAX, 200} gives "20000-: 200".
    text += std::to_string(band.Min) + "-" + (band.Max == SPREAD_OPEN_MAX ? "" : std::to_string(band.Max)) +
            ": " + std::to_string(band.Step);
  }
  return text;
}

TEST_F(SpreadTableTest, BuiltInTableHoldsEveryShippedNumber) {
  // The shipped tick-size rules, in resource order; all Base values are 0.
  struct {
    // An entry has either a fixed step or bands, not both: a step other than 0 goes with empty
    // bands, and step 0 with a list. Type 5, for example, has dp 2 and step 100, a fixed 1.00.
    int type, dp, step;
    const char* bands;
  } cases[] = {
      {510, 0, 1, ""},
      {102, 3, 0, "500-9999875: 125"},
      {51, 1, 250, ""},
      {17, 1, 0, "0-200: 2; 200-1000: 10; 1000-10000: 20; 10000-20000: 100; 20000-: 200"},
      {14, 2, 0, "0-200: 2; 200-1000: 10; 1000-10000: 20; 10000-20000: 100; 20000-: 200"},
      {11, 3, 10, ""},
      {8, 2, 10, ""},
      {56, 2, 25, ""},
      {5, 2, 100, ""},
      {53, 4, 25, ""},
      {2, 2, 0, "0-500: 1; 500-1000: 5; 1000-5000: 10; 5000-10000: 50; 10000-50000: 100; 50000-: 500"},
      {101, 3, 0,
       "10-250: 1; 250-500: 5; 500-10000: 10; 10000-20000: 20; 20000-100000: 50; 100000-200000: 100; "
       "200000-500000: 200; 500000-1000000: 500; 1000000-2000000: 1000; 2000000-5000000: 2000; "
       "5000000-9995000: 5000"},
      {16, 1, 5, ""},
      {13, 3, 0, "0-500: 5; 500-2500: 25; 2500-25000: 50; 25000-50000: 250; 50000-: 500"},
      {10, 3, 0,
       "0-5000: 10; 5000-15000: 50; 15000-50000: 100; 50000-150000: 500; 150000-1000000: 1000; 1000000-: 5000"},
      {211, 4, 1, ""},
      {7, 2, 5, ""},
      {55, 3, 25, ""},
      {4, 2, 0, "0-5000: 1; 5000-: 5"},
      {103, 3, 0, "500-9999950: 50"},
      {52, 4, 25, ""},
      {1, 2, 0, "0-1000: 1; 1000-5000: 5; 5000-10000: 10; 10000-50000: 50; 50000-100000: 100; 100000-: 500"},
      {15, 1, 50, ""},
      {12, 3, 5, ""},
      {9, 1, 0, "0-100: 1; 100-500: 5; 500-5000: 10; 5000-10000: 50; 10000-: 100"},
      {57, 6, 25, ""},
      {6, 2, 20, ""},
      {105, 3, 0,
       "10-1000: 1; 1000-5000: 2; 5000-10000: 5; 10000-20000: 10; 20000-100000: 20; 100000-200000: 50; "
       "200000-500000: 100; 500000-1000000: 200; 1000000-2000000: 500; 2000000-9999000: 1000"},
      {54, 5, 125, ""},
      {3, 2, 0, "0-15000: 5; 15000-100000: 100; 100000-: 500"},
  };
  // Must stop the test on a mismatch, because the loop below runs to the table's count and would
  // index past the end of cases if the table were longer.
  ASSERT_EQ(CStockAttr::m_nSpreadCount, int(std::size(cases)));
  for (int i = 0; i < CStockAttr::m_nSpreadCount; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + " type " + std::to_string(cases[i].type));
    const SpreadInfo& e = CStockAttr::m_pSpreadInfo[i];
    EXPECT_EQ(e.Type, cases[i].type);
    EXPECT_EQ(e.DP, cases[i].dp);
    EXPECT_EQ(e.Step, cases[i].step);
    EXPECT_EQ(e.Base, 0);
    EXPECT_EQ(BandsText(e), cases[i].bands);
  }
}

TEST_F(SpreadTableTest, EngineRulesWin) {
  SpreadInfo row{};
  row.Type = 1;
  row.DP = 2;
  row.Rule[0] = {0, 1000, 2, 0};
  // The engine marks an open top band with Max -1, which loading turns into SPREAD_OPEN_MAX; an
  // ordinary Max such as 1000 is kept.
  row.Rule[1] = {1000, -1, 7, 0};
  vq::Market::Get().SetSpreadRules({row});
  // Setting the rules changes only what the engine will answer; the table follows when it is
  // loaded again.
  CStockAttr::SetSpreadInfo();
  ASSERT_EQ(CStockAttr::m_nSpreadCount, 1);
  EXPECT_EQ(CStockAttr::m_pSpreadInfo[0].Rule[1].Max, SPREAD_OPEN_MAX);
  EXPECT_EQ(CStockAttr::m_pSpreadInfo[0].Rule[0].Max, 1000);
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
  EXPECT_EQ(key.FindSpread(500, nullptr), 2);
  EXPECT_EQ(key.FindSpread(-5, nullptr), 7);  // open top band matches any price
}

// A key remembers its entry of the table; a new table (also one that the
// allocator places where the old one was), a freed table or a new spread
// type of the key must not answer with the old entry.
TEST_F(SpreadTableTest, RememberedEntryFollowsTheTableAndTheKey) {
  SpreadInfo row{};
  row.Type = 1;
  row.DP = 2;
  // A fixed step with no bands, so the price plays no part and the answer shows directly which
  // table the key has read.
  row.Step = 3;
  vq::Market::Get().SetSpreadRules({row});
  CStockAttr::SetSpreadInfo();
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
  // This lookup comes before any reload so that the key already holds an entry which the later
  // tables make stale.
  EXPECT_EQ(key.FindSpread(500, nullptr), 3);
  ASSERT_NE(key.GetSpreadEntry(), nullptr);

  // Each step differs from the one before it (3, 4, 6), so an answer from the previous table would
  // show.
  for (int16_t step : {4, 6}) {
    SCOPED_TRACE(step);
    row.Step = step;
    vq::Market::Get().SetSpreadRules({row});
    CStockAttr::SetSpreadInfo();  // frees the old array, then adopts a same-sized one
    EXPECT_EQ(key.FindSpread(500, nullptr), step);
  }

  CStockAttr::FreeSpreadInfo();
  EXPECT_EQ(key.GetSpreadEntry(), nullptr);
  // With no entry to consult the step is 1, not the 6 of the freed table.
  EXPECT_EQ(key.FindSpread(500, nullptr), 1);

  CStockAttr::LoadDefSpreadInfo();
  EXPECT_EQ(key.FindSpread(1000, nullptr), 5);  // the built-in type 1
  // The spread type is changed by assigning a whole attribute record to the key, and that
  // assignment has to drop the remembered entry too.
  BaseAttr attr = key.m_baseAttr;
  attr.m_nSpreadType = 5;
  key = attr;
  EXPECT_EQ(key.FindSpread(1000, nullptr), 100);  // type 5: a fixed step of 1.00
  // Symbol type 0 means the key has no attributes: it gets no entry, although its spread type is
  // still 5 and the table still holds that type.
  attr.m_nSymbolType = 0;
  key = attr;
  EXPECT_EQ(key.GetSpreadEntry(), nullptr);
}

TEST_F(SpreadTableTest, EmptyOrFailingEngineFallsBackToBuiltIn) {
  vq::Market::Get().SetSpreadRules({});
  CStockAttr::SetSpreadInfo();
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 30);

  SpreadInfo row{};
  row.Type = 1;
  row.Step = 3;
  vq::Market::Get().SetSpreadRules({row});
  // The engine holds a rule here but the call for it fails, so the built-in 30 entries must come
  // in place of the single row.
  vq::Market::Get().FailCall("VQGetSpreadRule");
  CStockAttr::SetSpreadInfo();
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 30);
  vq::Market::Get().FailCall("VQGetSpreadRule", false);
  // The row was never withdrawn, so once the call works again a plain reload finds it.
  CStockAttr::SetSpreadInfo();
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 1);
  // A floor of one engine call for each of the three loads in this test; no exact number is
  // pinned.
  EXPECT_GE(vq::Market::Get().CallCount("VQGetSpreadRule"), 3);
}

TEST_F(SpreadTableTest, FreeEmptiesTheTable) {
  CStockAttr::FreeSpreadInfo();
  EXPECT_EQ(CStockAttr::m_pSpreadInfo, nullptr);
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 0);
  // A second free meets a null array and must do nothing.
  CStockAttr::FreeSpreadInfo();
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
  int dec = -1;
  // The built-in type 1 would give 500 with 0 decimals at this price. Without a table the step is
  // 1 and the decimals are the key's own 2.
  EXPECT_EQ(key.FindSpread(100000, &dec), 1);
  EXPECT_EQ(dec, 2);
}

TEST_F(SpreadTableTest, MissingOrBrokenResourceLeavesAnEmptyTable) {
  const char* cases[] = {
      "",                                                          // no resource text
      "<Result><SpreadTable>",                                     // does not parse
      "<Result><Other/></Result>",                                 // no table
      "<Result><SpreadTable></SpreadTable></Result>",              // no entries
      "<Other><SpreadTable><Spread Type='1'/></SpreadTable></Other>",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Lives for one pass of the loop, so the built-in text is back before the next case and before
    // the load after the loop.
    ReplacedDefaultTable replaced(text);
    CStockAttr::SetSpreadInfo();
    // A failed load through SetSpreadInfo leaves an empty table and does not keep the earlier one,
    // unlike LoadDefSpreadInfo called alone.
    EXPECT_EQ(CStockAttr::m_pSpreadInfo, nullptr);
    EXPECT_EQ(CStockAttr::m_nSpreadCount, 0);
    CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
    EXPECT_EQ(key.FindSpread(100000, nullptr), 1);
  }
  CStockAttr::SetSpreadInfo();
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 30);
}

TEST_F(SpreadTableTest, LoaderKeepsSixteenRulesAndReadsMissingAsMinusOne) {
  std::string xml = "<Result Expires='x'><SpreadTable><Spread Type='7' DP='2' Step='0' Base='3'>";
  // Writes 18 rules, two more than an entry has slots. Rule j runs from 10j to 10j + 10 with step
  // j + 1, so the last one kept, j = 15, has Min 150 and Step 16.
  for (int j = 0; j < 18; ++j) {
    xml += "<Rule Min='" + std::to_string(j * 10) + "' Max='" + std::to_string(j * 10 + 10) + "' Step='" +
           std::to_string(j + 1) + "'/>";
  }
  xml += "</Spread><Spread Type='8'><Rule Min='5'/></Spread></SpreadTable></Result>";
  ReplacedDefaultTable replaced(xml);
  CStockAttr::SetSpreadInfo();
  ASSERT_EQ(CStockAttr::m_nSpreadCount, 2);
  const SpreadInfo& e = CStockAttr::m_pSpreadInfo[0];
  EXPECT_EQ(e.Base, 3);
  EXPECT_EQ(e.Rule[15].Min, 150);
  EXPECT_EQ(e.Rule[15].Step, 16);
  const SpreadInfo& m = CStockAttr::m_pSpreadInfo[1];
  // The entry after the overlong one must come out whole: the two surplus rules may not spill into
  // it.
  EXPECT_EQ(m.Type, 8);
  EXPECT_EQ(m.DP, -1);
  EXPECT_EQ(m.Step, -1);
  // The missing Base is also read as -1, but the field holds it as an unsigned 16-bit number,
  // 65535.
  EXPECT_EQ(m.Base, 0xFFFF);
  EXPECT_EQ(m.Rule[0].Min, 5);
  EXPECT_EQ(m.Rule[0].Max, SPREAD_OPEN_MAX);  // a missing Max reads as -1: open
  // Only Max gives -1 a meaning of its own; a missing Step stays -1.
  EXPECT_EQ(m.Rule[0].Step, -1);
}

TEST_F(SpreadTableTest, LoadingTheBuiltInTableAgainReplacesIt) {
  CStockAttr::LoadDefSpreadInfo();  // on a loaded table: the old array is released (the leak check sees it)
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 30);
  {
    ReplacedDefaultTable replaced("");
    CStockAttr::LoadDefSpreadInfo();  // no text: the table stays as it was
  }
  EXPECT_EQ(CStockAttr::m_nSpreadCount, 30);
  EXPECT_NE(CStockAttr::m_pSpreadInfo, nullptr);
}

TEST_F(SpreadTableTest, LoadResCopiesWithANul) {
  EXPECT_EQ(CStockAttr::LoadRes(nullptr, 1001), nullptr);
  EXPECT_EQ(CStockAttr::LoadRes(ZuGetModuleInstance(), 4242), nullptr);
  char* text = CStockAttr::LoadRes(ZuGetModuleInstance(), 1001);
  ASSERT_NE(text, nullptr);
  // Building the string reads up to the NUL, so it relies on the terminator that LoadRes adds. It
  // has to happen before the delete[], since the caller owns the returned array.
  std::string s(text);
  delete[] text;
  EXPECT_NE(s.find("<Result Expires=\"20210529-070000\">"), std::string::npos);
  // Finding the closing tag as well as the opening one shows that the copy was not cut short.
  EXPECT_NE(s.find("</Result>"), std::string::npos);
}

}  // namespace
