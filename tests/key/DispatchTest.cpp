#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LiveData.h"
#include "wire/NotifyRecords.h"

using namespace zutest;
namespace notify = vq::notify;

namespace {

class DispatchTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    BaseAttr a = MakeAttr("2330.TW", 1, {{1, 1, kTickSize, true}, {5, 1, kTickSize, false}, {30, 1, kTickSize, false}});
    for (int i = 0; i < 3; ++i) a.m_anTickExtent[i] = 1;
    a.m_nFixPageCount = 1;
    a.m_aFixPageAttr[0] = {77, 2, 4};
    market().AddSymbol(a);
    SetHeader(1);
    Feed(1, 1, 2);
    Feed(5, 1, 2);
    Feed(30, 1, 2);
    const uint8_t page[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    market().SetFixPage("2330.TW", 0, page, 8);
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    ASSERT_EQ(key.AddTickID(1), 0);
    ASSERT_EQ(key.AddTickID(5), 1);
    ASSERT_EQ(key.AddTickID(30), 2);
    ASSERT_EQ(key.AddFixPage(0, 1), 0);
    ASSERT_EQ(key.AddHistDataType(FrequencyType(2)), 1);
    ASSERT_EQ(key.UpdateQuote(), 1);
    key.UpdateNotsequenceTick(30);
  }
  void SetHeader(uint8_t first) {
    uint8_t header[64] = {first};
    market().SetQuote("2330.TW", header, 64);
  }
  void Feed(int tickId, int from, int n) {
    std::vector<uint8_t> bytes = MakeTicks(from, n);
    market().AppendTicks("2330.TW", tickId, bytes.data(), n);
  }
  int Notify(unsigned code, const std::vector<uint8_t>& record) { return key.OnVQSDataNotify(code, AsLParam(record)); }

  CStockKey key;
};

// Every observable part of a key that a notification could change.
struct Snapshot {
  std::vector<uint8_t> quote;
  int quoteChanged;
  int marks[25];
  int held[25];
  int dbAdded[50];
  std::vector<uint8_t> page;
  long engineReads;

  static Snapshot Of(const CStockKey& key) {
    Snapshot s{};
    const KeyGuide& g = key.m_keyGuide;
    s.quote.assign(g.m_pQuote, g.m_pQuote + g.m_nQuoteLen);
    s.quoteChanged = g.m_nQuoteChanged;
    for (int i = 0; i < 25; ++i) {
      s.marks[i] = g.m_aTick[i].m_bUpdated;
      s.held[i] = g.m_aTickDesc[i].m_nCurIndex;
    }
    for (int t = 0; t < 50; ++t) s.dbAdded[t] = key.m_abDBAdded[t];
    const KeyGuideFixPage& fp = g.m_aFixPage[0];
    if (fp.m_pData) s.page.assign(fp.m_pData, fp.m_pData + fp.m_nSize);
    vq::Market& m = vq::Market::Get();
    s.engineReads = m.CallCount("VQGetSymbolQuote") + m.CallCount("VQGetSymbolTick") +
                    m.CallCount("VQGetSymbolTickArray") + m.CallCount("VQGetSymbolFixPage") +
                    m.CallCount("VQSymbolAddDBData") + m.CallCount("VQSymbolAddTick");
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return quote == o.quote && quoteChanged == o.quoteChanged && !std::memcmp(marks, o.marks, sizeof marks) &&
           !std::memcmp(held, o.held, sizeof held) && !std::memcmp(dbAdded, o.dbAdded, sizeof dbAdded) &&
           page == o.page && engineReads == o.engineReads;
  }
};

// Records of every code, naming the symbol `id` (exchange `exch`).
struct CodeCase {
  unsigned code;
  std::vector<uint8_t> record;
};

std::vector<CodeCase> EveryCode(const char* id, int exch) {
  return {
      {1, notify::Exchange(exch)},
      {2, notify::SymbolList({id}, exch)},
      {3, notify::Symbol(id)},
      {4, notify::Symbol(id)},
      {5, notify::Ticks(id, {1, 5})},
      {6, notify::Tick(id, 5, 1, 3)},
      {6, notify::Tick(id, 30, 0, 0)},
      {7, notify::Symbol(id)},
      {8, notify::DBData(id, 4)},
      {9, notify::TAData(id, 1, 2, "")},
      {10, notify::HistData(id, 2)},
      {13, notify::Symbol(id)},
      {14, notify::Symbol(id)},
      {21, notify::Symbol(id)},
      {22, notify::Symbol(id)},
      {24, notify::FixPage(id, 0, "")},
      {42, notify::Symbol(id)},
      {46, notify::Symbol(id)},
  };
}

TEST_F(DispatchTest, RecordOfAnotherSymbolNeverChangesTheKey) {
  market().AddSymbol(MakeAttr("9999.TW"));
  // The engine has news for this key too; only a notification naming it
  // may bring them in.
  SetHeader(2);
  Feed(1, 3, 1);
  Feed(5, 3, 1);
  const uint8_t page[8] = {9};
  market().SetFixPage("2330.TW", 0, page, 8);
  for (const CodeCase& c : EveryCode("9999.TW", 2)) {
    SCOPED_TRACE(c.code);
    const Snapshot before = Snapshot::Of(key);
    const int result = Notify(c.code, c.record);
    EXPECT_EQ(result, c.code == 13 || c.code == 14 ? 1 : 0);
    EXPECT_TRUE(Snapshot::Of(key) == before);
  }
}

TEST_F(DispatchTest, PassiveKeyAnswersNothing) {
  CStockKey passive;
  ASSERT_EQ(passive.Setup("2330.TW", 1, nullptr, "", 0, true), 1);
  for (const CodeCase& c : EveryCode("2330.TW", 1)) {
    SCOPED_TRACE(c.code);
    const long reads = Calls("VQGetSymbolQuote");
    EXPECT_EQ(passive.OnVQSDataNotify(c.code, AsLParam(c.record)), 0);
    EXPECT_EQ(Calls("VQGetSymbolQuote"), reads);
  }
  EXPECT_EQ(passive.IsQuoteValid(), 0);
  EXPECT_TRUE(passive.PassiveUpdate());
  EXPECT_EQ(passive.IsQuoteValid(), 1);
}

TEST_F(DispatchTest, RelevanceOnlyCodes) {
  struct {
    unsigned code;
    std::vector<uint8_t> record;
    int want;
  } cases[] = {
      {1, notify::Exchange(1), 1},
      {1, notify::Exchange(2), 0},
      {2, notify::SymbolList({"1101.TW", "2330.TW"}, 1), 1},
      {2, notify::SymbolList({"2330.TW"}, 2), 0},
      {2, notify::SymbolList({"2330.TW"}, 1, 0), 0},
      {2, notify::SymbolList({"2330.TW"}, 1, 11), 0},
      {7, notify::Symbol("2330.TW"), 0},
      {13, notify::Symbol("x"), 1},
      {14, {}, 1},
      {21, notify::Symbol("2330.tw"), 1},
      {22, notify::Symbol("2330.TW"), 1},
      {42, notify::Symbol("2330.TW"), 1},
      {46, notify::Symbol("2330.TW"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const Snapshot before = Snapshot::Of(key);
    EXPECT_EQ(key.OnVQSDataNotify(c.code, c.record.empty() ? 0 : AsLParam(c.record)), c.want);
    EXPECT_TRUE(Snapshot::Of(key) == before);
  }
}

TEST_F(DispatchTest, Code3RefreshesQuoteAndCarriedTicks) {
  HostLoop host(key);
  market().PostQuote("2330.TW");
  EXPECT_EQ(host.last, 0);  // unchanged
  SetHeader(2);
  Feed(1, 3, 1);
  Feed(5, 3, 1);
  market().PostQuote("2330.TW");
  EXPECT_EQ(host.last, 1);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 3);  // every registered sequence series
}

TEST_F(DispatchTest, Code4RefreshesTheQuoteOnly) {
  SetHeader(2);
  Feed(1, 3, 1);
  EXPECT_EQ(Notify(4, notify::Symbol("2330.TW")), 1);
  EXPECT_EQ(key.m_keyGuide.m_pQuote[0], 2);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 2);
  EXPECT_EQ(key.m_keyGuide.m_quoteInfo.m_anTickTotal[0], 3);
}

TEST_F(DispatchTest, Code5UpdatesTheListedSeries) {
  Feed(1, 3, 1);
  Feed(5, 3, 1);
  // The quote changed (its carried record of slot 0), and only tick id 5 is
  // listed; 77 has no slot and 30 is no sequence series.
  EXPECT_EQ(Notify(5, notify::Ticks("2330.TW", {77, 5, 30})), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 3);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 2);
  EXPECT_EQ(key.IsTickUpdated(5), 1);
  EXPECT_EQ(Notify(5, notify::Ticks("2330.TW", {1})), 0);  // the quote is as it was
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
  EXPECT_EQ(key.IsTickUpdated(1), 1);
}

TEST_F(DispatchTest, Code6FetchesTheNamedRange) {
  Feed(5, 3, 3);  // records 3..5
  const long reads = Calls("VQGetSymbolTick");
  EXPECT_EQ(Notify(6, notify::Tick("2330.TW", 5, 3, 3)), 1);
  EXPECT_EQ(Calls("VQGetSymbolTick"), reads + 1);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 5);
  EXPECT_EQ(key.GetTickField(5, 4, FIELD_LAST_PRICE), 105);
  EXPECT_EQ(key.IsTickUpdated(5), 1);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteChanged, 0);  // cleared first
}

TEST_F(DispatchTest, Code6RangeBeyondTheEngineSizesNothingByItself) {
  // The engine holds records 1..5 of tick id 5 (the key 1..2); a
  // notification may name any range: the key reads what the engine holds
  // and sizes its buffer from that, never from the range named.
  Feed(5, 3, 3);
  const struct {
    int start, count;
  } cases[] = {
      {3, 16000000},           // 512 MB of records, a size a buffer can have
      {3, 200000000},          // a huge count
      {1, 2147483647},         // the largest count
      {2147483000, 2147483000},  // a start far past the engine's records
      {1003, 1000},            // a start just past the look-ahead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Notify(6, notify::Tick("2330.TW", 5, c.start, c.count));
    EXPECT_EQ(key.GetTickCurrentIndex(5), 5);
    EXPECT_LE(key.m_keyGuide.m_aTick[1].m_nCapacity, 2000 * kTickSize);
    EXPECT_EQ(key.GetTickField(5, 4, FIELD_LAST_PRICE), 105);
  }
  // Records the engine does hold are read however far they reach past its
  // last reported count.
  Feed(5, 6, 2495);
  EXPECT_EQ(Notify(6, notify::Tick("2330.TW", 5, 3, 2498)), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 2500);
  EXPECT_EQ(key.GetTickField(5, 2499, FIELD_LAST_PRICE), 2600);
}

TEST_F(DispatchTest, Code6NamesTheSeriesSymbolCaseSensitively) {
  // The key takes the notification (ids match ignoring case), but the range
  // read is for the symbol spelled exactly as the key's.
  Feed(5, 3, 1);
  const long reads = Calls("VQGetSymbolTick");
  EXPECT_EQ(Notify(6, notify::Tick("2330.tw", 5, 3, 1)), 0);
  EXPECT_EQ(Calls("VQGetSymbolTick"), reads);
  EXPECT_EQ(key.GetTickCurrentIndex(5), 2);
}

TEST_F(DispatchTest, Code6ForAnUnregisteredSeriesLeavesTheMarks) {
  ASSERT_EQ(key.RemoveTickID(5), 1);
  const Snapshot before = Snapshot::Of(key);
  EXPECT_EQ(Notify(6, notify::Tick("2330.TW", 5, 1, 2)), 0);
  EXPECT_TRUE(Snapshot::Of(key) == before);
}

TEST_F(DispatchTest, Code6ForANonSequenceSeriesReplacesIt) {
  Feed(30, 3, 2);
  EXPECT_EQ(Notify(6, notify::Tick("2330.TW", 30, 0, 0)), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(30), 4);
}

TEST_F(DispatchTest, Code8RegistersAnUnregisteredType) {
  EXPECT_EQ(Notify(8, notify::DBData("2330.TW", 4)), 0);
  EXPECT_EQ(key.IsDBDataTypeAdded(DBType(4)), 1);
  EXPECT_EQ(Notify(8, notify::DBData("2330.TW", 4)), 1);
  EXPECT_EQ(Calls("VQSymbolAddDBData"), 1);
  EXPECT_EQ(Notify(8, notify::DBData("2330.TW", 51)), 0);
}

TEST_F(DispatchTest, Codes9And10AnswerWhetherRegistered) {
  const FreqType ft = CStockKey::beta_From(FrequencyType(2));
  EXPECT_EQ(Notify(10, notify::HistData("2330.TW", ft)), 1);
  EXPECT_EQ(Notify(10, notify::HistData("2330.TW", ft + 1)), 0);
  EXPECT_EQ(Notify(9, notify::TAData("2330.TW", 1, ft, "5")), 0);
}

TEST_F(DispatchTest, Code24RefreshesTheFixedPage) {
  EXPECT_EQ(Notify(24, notify::FixPage("2330.TW", 0, "")), 0);  // identical bytes
  const uint8_t page[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  market().SetFixPage("2330.TW", 0, page, 8);
  EXPECT_EQ(Notify(24, notify::FixPage("2330.TW", 0, "")), 1);
  EXPECT_EQ(key.m_keyGuide.m_aFixPage[0].m_pData[0], 8);
  EXPECT_EQ(Notify(24, notify::FixPage("2330.TW", 1, "")), 0);  // no page 1
  EXPECT_EQ(Notify(24, notify::FixPage("2330.TW", -1, "")), 0);
}

TEST_F(DispatchTest, RecordTextsEndAtTheirRoom) {
  // A page record of the longest size whose change text has no NUL, and a
  // tick record whose id fills its 20 bytes: the reads stop inside the
  // records (AddressSanitizer sees any byte past them).
  std::vector<uint8_t> page = notify::FixPage("2330.TW", 0, "");
  page.resize(zustock::detail::kLongestNotifyRecord, '1');
  const int r = Notify(24, page);
  EXPECT_TRUE(r == 0 || r == 1);
  std::vector<uint8_t> tick = notify::Tick("2330.TW", 5, 1, 1);
  std::memset(tick.data(), 'A', 20);
  EXPECT_EQ(Notify(6, tick), 0);  // another symbol
}

class CompanionDispatchTest : public MarketTest {
 protected:
  void AddFutures() {
    BaseAttr a = MakeAttr("TXF.TF", 5, {{1, 1, kTickSize, true}});
    std::strcpy(a.m_szReadID, "TXF08.TF");
    market().AddSymbol(a);
    market().AddSymbol(MakeAttr("TXF08.TF", 5, {{1, 1, kTickSize, true}}));
  }
};

TEST_F(CompanionDispatchTest, CloseMonthKeyRefreshesItselfOnTheContractsNotification) {
  AddFutures();
  uint8_t header[64] = {1};
  market().SetQuote("TXF.TF", header, 64);
  CStockKey key;
  ASSERT_EQ(key.Setup("TXF.TF"), 1);
  ASSERT_EQ(key.IsCloseMonthKey(), 1);
  EXPECT_EQ(key.OnVQSDataNotify(3, AsLParam(notify::Symbol("TXF08.TF"))), 1);
  ASSERT_TRUE(key.IsQuoteValid());
  EXPECT_EQ(key.m_keyGuide.m_pQuote[0], 1);
  // The result is the key's own: an unchanged quote gives 0 although the
  // companion answered.
  EXPECT_EQ(key.OnVQSDataNotify(3, AsLParam(notify::Symbol("TXF08.TF"))), 0);

  // Its tick notifications name the contract and update the key's series.
  ASSERT_EQ(key.AddTickID(1), 0);
  std::vector<uint8_t> bytes = MakeTicks(1, 3);
  market().AppendTicks("TXF.TF", 1, bytes.data(), 3);
  market().AppendTicks("TXF08.TF", 1, bytes.data(), 3);
  EXPECT_EQ(key.OnVQSDataNotify(6, AsLParam(notify::Tick("TXF08.TF", 1, 1, 3))), 1);
  EXPECT_EQ(key.GetTickCurrentIndex(1), 3);
}

TEST_F(CompanionDispatchTest, OtherCompanionsResultIsJoined) {
  BaseAttr stock = MakeAttr("1101.TW", 3, {{1, 1, kTickSize, true}});
  stock.m_cSubExchange = 'T';
  market().AddSymbol(stock);
  market().AddSymbol(MakeAttr("TSE.TW", 10, {{1, 1, kTickSize, true}}));
  uint8_t header[64] = {1};
  market().SetQuote("TSE.TW", header, 64);
  market().SetQuote("1101.TW", header, 64);
  CStockKey key;
  ASSERT_EQ(key.Setup("1101.TW"), 1);
  ASSERT_EQ(key.UpdateQuote(), 1);
  ASSERT_EQ(key.IsCloseMonthKey(), 0);
  CStockKey* index = key.GetRelatedStockKey();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->IsQuoteUpdated(), 1);
  EXPECT_EQ(key.IsQuoteUpdated(), 1);

  header[0] = 2;
  market().SetQuote("TSE.TW", header, 64);
  const long reads = Calls("VQGetSymbolQuote");
  EXPECT_EQ(key.OnVQSDataNotify(3, AsLParam(notify::Symbol("TSE.TW"))), 1);
  EXPECT_EQ(Calls("VQGetSymbolQuote"), reads + 1);  // the companion's read only
  EXPECT_EQ(key.IsQuoteUpdated(), 1);  // through the companion

  // A tick notification the companion takes clears this key's marks.
  ASSERT_EQ(key.AddTickID(1), 0);
  std::vector<uint8_t> bytes = MakeTicks(1, 2);
  market().AppendTicks("TSE.TW", 1, bytes.data(), 2);
  key.m_keyGuide.m_nQuoteChanged = 1;
  key.m_keyGuide.m_aTick[0].m_bUpdated = 1;
  EXPECT_EQ(key.OnVQSDataNotify(6, AsLParam(notify::Tick("TSE.TW", 1, 1, 2))), 1);
  EXPECT_EQ(key.m_keyGuide.m_nQuoteChanged, 0);
  EXPECT_EQ(key.m_keyGuide.m_aTick[0].m_bUpdated, 0);
  EXPECT_EQ(index->GetTickCurrentIndex(1), 2);
  EXPECT_EQ(key.IsTickUpdated(1), 1);  // the companion's series
  key.ClearTickGd();
  EXPECT_EQ(index->IsTickUpdated(1), 0);
}

}  // namespace
