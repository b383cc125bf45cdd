// Instant indicator values of CTAStockKey over hand-made quote records.
#include <cmath>
#include <string>
#include <vector>

#include "fields/FieldFixture.h"
#include "zustock/TAStockKey.h"

namespace {

using zutest::FieldTest;
using zutest::FieldValues;
using zutest::HeaderExtent;
using zutest::HeaderRecord;
using zutest::MakeAttr;
using zutest::TickRecord;

// 2021-07-26 10:00:00 in UTC+8 (the tests run with TZ=CST-8).
constexpr long kQuoteTime = 1627264800;
constexpr int32_t kTradeDate = 20210726;
constexpr double kUntouched = -7.0;

class InstantTest : public FieldTest {
 protected:
  // A key of header type 4 (decimals 2) whose quote carries the newest
  // record of trade series 1 (tick type 1); `trades` are all its records.
  // Series 2 is a book series of tick type 20 (time, bid 40, ask 42).
  void Open(CTAStockKey& key, int symbolType, FieldValues header, const std::vector<FieldValues>& trades = {{}}) {
    const std::string id = "I" + std::to_string(serial_++) + ".TW";
    BaseAttr attr = MakeAttr(id.c_str(), symbolType, {{1, 1, 29, true}, {2, 20, 12, false}});
    attr.m_nHeaderType = 4;
    attr.m_nHeaderSize = int16_t(HeaderExtent(4));
    header.push_back({3, double(kQuoteTime)});
    std::vector<BYTE> records;
    for (const FieldValues& t : trades) {
      auto r = TickRecord(1, 29, t);
      records.insert(records.end(), r.begin(), r.end());
    }
    auto record = HeaderRecord(4, attr.m_nHeaderSize, header);
    Serve(key, attr, record, {{1, records}});
    key.UpdateTick(1, 0, 0);
  }
  int serial_ = 0;
};

template <class Record>
Record Untouched() {
  Record r{};
  r.m_nDate = 1;
  for (double& v : r.m_dValue) v = kUntouched;
  return r;
}

TEST_F(InstantTest, SingleValuesFromFieldsAndTexts) {
  struct Case {
    const char* what;
    FieldValues header;
    int (CTAStockKey::*get)(TAData_1&);
    int ok;
    double want;
  } cases[] = {
      {"probability volatility 2500 is 0.25", {{147, 2500}}, &CTAStockKey::GetInstant_ProbVolatility, 1, 0.25},
      {"implied probability volatility", {{148, 1234}}, &CTAStockKey::GetInstant_ProbVolatilityImply, 1, 0.1234},
      {"open interest as its text reads", {{37, 51234}}, &CTAStockKey::GetInstant_OI, 1, 51234},
      {"a futures' traded value is its volume", {{52, 4321}}, &CTAStockKey::GetInstant_StockValue, 1, 4321},
      // Without series 21 the derivative values are not asked.
      {"delta waits for series 21", {}, &CTAStockKey::GetInstant_Delta, 0, kUntouched},
      {"rho waits for series 21", {}, &CTAStockKey::GetInstant_Rho, 0, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTAStockKey key;
    FieldValues header = c.header;
    if (header.empty() || header[0].first != 147) header.push_back({147, NO_VALUE});
    Open(key, 8, header);
    TAData_1 r = Untouched<TAData_1>();
    EXPECT_EQ((key.*c.get)(r), c.ok);
    EXPECT_DOUBLE_EQ(r.m_dValue[0], c.want);
    EXPECT_EQ(r.m_nDate, c.ok ? kTradeDate : 1);
  }
  CTAStockKey key;
  Open(key, 8, {{147, NO_VALUE}});
  TAData_1 r = Untouched<TAData_1>();
  EXPECT_EQ(key.GetInstant_ProbVolatility(r), 0);
  EXPECT_EQ(r.m_nDate, 1);
  EXPECT_EQ(key.GetInstant_TAData1(FIELD_OPEN_INTEREST, r), 0);  // only 66 and 114
}

TEST_F(InstantTest, RelationIsLastOpenHighLowInPriceUnits) {
  {
    CTAStockKey key;
    Open(key, 8, {{7, 1700050}, {8, 1710000}, {9, 1690025}}, {{{47, 36000}, {48, 1705000}}});
    TAData_4 r = Untouched<TAData_4>();
    ASSERT_EQ(key.GetInstant_Relation(r), 1);
    EXPECT_EQ(r.m_nDate, kTradeDate);
    EXPECT_DOUBLE_EQ(r.m_dValue[0], 17050.00);
    EXPECT_DOUBLE_EQ(r.m_dValue[1], 17000.50);
    EXPECT_DOUBLE_EQ(r.m_dValue[2], 17100.00);
    EXPECT_DOUBLE_EQ(r.m_dValue[3], 16900.25);
  }
  {
    // A negative third value fails, the first two stay.
    CTAStockKey key;
    Open(key, 8, {{7, 1700050}, {8, -5}, {9, 1690025}}, {{{47, 36000}, {48, 1705000}}});
    TAData_4 r = Untouched<TAData_4>();
    EXPECT_EQ(key.GetInstant_Relation(r), 0);
    EXPECT_EQ(r.m_nDate, 1);
    EXPECT_DOUBLE_EQ(r.m_dValue[0], 17050.00);
    EXPECT_DOUBLE_EQ(r.m_dValue[1], 17000.50);
    EXPECT_DOUBLE_EQ(r.m_dValue[2], kUntouched);
  }
}

TEST_F(InstantTest, InOutTotalsAndAveragesPerSide) {
  // Symbol type 1 counts its trades by side: three side-1 and one side-2
  // trades, and one without a time that counts for neither.
  const std::vector<FieldValues> trades = {
      {{47, 33000}, {48, 100}, {53, '1'}}, {{47, 33001}, {48, 100}, {53, '1'}}, {{47, 33002}, {48, 100}, {53, '2'}},
      {{47, 0}, {48, 100}, {53, '2'}},     {{47, 33003}, {48, 100}, {53, '1'}},
  };
  CTAStockKey key;
  Open(key, 1, {{14, 300}, {15, 800}}, trades);
  TAData_2 r = Untouched<TAData_2>();
  ASSERT_EQ(key.GetInstant_InOut(r, 11), 1);
  EXPECT_DOUBLE_EQ(r.m_dValue[0], 300);
  EXPECT_DOUBLE_EQ(r.m_dValue[1], 800);
  ASSERT_EQ(key.GetInstant_InOut(r, 12), 1);
  EXPECT_DOUBLE_EQ(r.m_dValue[0], 100);  // 300 over three side-1 trades
  EXPECT_DOUBLE_EQ(r.m_dValue[1], 800);  // 800 over one side-2 trade
  EXPECT_EQ(r.m_nDate, kTradeDate);
}

TEST_F(InstantTest, InOutAverageOverNoTradesOfASideHasNoValue) {
  // Types 2-4 count no trades by side; a type-1 key may have none of one side.
  struct Case {
    const char* what;
    int symbolType;
    std::vector<FieldValues> trades;
  } cases[] = {
      {"type 2 counts no sides", 2, {{{47, 33000}, {48, 100}, {53, '1'}}}},
      {"type 4 counts no sides", 4, {{{47, 33000}, {48, 100}, {53, '2'}}}},
      {"type 1 without a side-2 trade", 1, {{{47, 33000}, {48, 100}, {53, '1'}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTAStockKey key;
    Open(key, c.symbolType, {{14, 300}, {15, 800}}, c.trades);
    TAData_2 r = Untouched<TAData_2>();
    EXPECT_EQ(key.GetInstant_InOut(r, 12), 0);
    EXPECT_EQ(r.m_nDate, 1);
    EXPECT_DOUBLE_EQ(r.m_dValue[0], kUntouched);
    EXPECT_DOUBLE_EQ(r.m_dValue[1], kUntouched);
    ASSERT_EQ(key.GetInstant_InOut(r, 11), 1);  // the totals still are
    EXPECT_DOUBLE_EQ(r.m_dValue[0], 300);
    EXPECT_DOUBLE_EQ(r.m_dValue[1], 800);
  }
}

TEST_F(InstantTest, InOutOfASymbolTypeWithoutTotalsFails) {
  // Types other than 1-4 set neither operand: they start as no value.
  CTAStockKey key;
  Open(key, 8, {{14, 300}, {15, 800}});
  TAData_2 r = Untouched<TAData_2>();
  EXPECT_EQ(key.GetInstant_InOut(r, 11), 0);
  EXPECT_EQ(r.m_nDate, 1);
  EXPECT_DOUBLE_EQ(r.m_dValue[0], kUntouched);
}

TEST_F(InstantTest, BidAskThirdValueBySymbolType) {
  struct Case {
    int symbolType;
    double third;
  } cases[] = {{8, 0}, {6, 4321}, {9, 4321}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbolType);
    CTAStockKey key;
    Open(key, c.symbolType, {{40, 1500}, {42, 1600}, {52, 4321}});
    key.UpdateTick(2, 0, 0);
    TAData_3 r = Untouched<TAData_3>();
    // Series 2 has no record yet.
    EXPECT_EQ(key.GetInstant_BidAsk(r), 0);
    FeedRecords(key.m_baseAttr, 2, TickRecord(20, 12, {{47, 36000}, {40, 1500}, {42, 1600}}));
    key.UpdateQuote();  // as the notice of the new record would
    ASSERT_EQ(key.GetInstant_BidAsk(r), 1);
    EXPECT_DOUBLE_EQ(r.m_dValue[0], 1500);
    EXPECT_DOUBLE_EQ(r.m_dValue[1], 1600);
    EXPECT_DOUBLE_EQ(r.m_dValue[2], c.third);
  }
}

TEST_F(InstantTest, OpenBidAskFromTheFirstBookRecord) {
  CTAStockKey key;
  Open(key, 6, {});
  TAData_2 r = Untouched<TAData_2>();
  EXPECT_EQ(key.GetInstant_OpenBidAsk(r, false), 0);  // no record in series 2
  FeedRecords(key.m_baseAttr, 2, TickRecord(20, 12, {{47, 31500}, {40, 1500}, {42, 1510}}));
  FeedRecords(key.m_baseAttr, 2, TickRecord(20, 12, {{47, 31600}, {40, 1400}, {42, 1410}}));
  key.UpdateQuote();
  ASSERT_EQ(key.GetInstant_OpenBidAsk(r, true), 1);  // adjust counts only for type 2
  EXPECT_DOUBLE_EQ(r.m_dValue[0], 1500);
  EXPECT_DOUBLE_EQ(r.m_dValue[1], 1510);

  CTAStockKey other;
  Open(other, 8, {});
  EXPECT_EQ(other.GetInstant_OpenBidAsk(r, false), 0);  // no series for type 8
}

}  // namespace

namespace {

TEST_F(InstantTest, DerivativeValuesOfAnOptionWaitForSeries21) {
  // An option (symbol type 9) whose quote record (header type 22) carries
  // its greeks; the derivative roads need its underlying as companion.
  BaseAttr underlying = MakeAttr("U.TW", 1);
  market().AddSymbol(underlying);
  BaseAttr attr = MakeAttr("O.TW", 9, {{1, 1, 29, true}, {21, 29, 16, true}});
  attr.m_nHeaderType = 22;
  attr.m_nHeaderSize = int16_t(HeaderExtent(22));
  const auto header = HeaderRecord(22, attr.m_nHeaderSize,
                                   {{3, double(kQuoteTime)}, {137, 0.5123}, {138, 0.0012}, {139, -1.75}, {140, 12.5},
                                    {142, 0.285}, {143, 125.5}, {144, 0.33}});
  CTAStockKey key;
  Serve(key, attr, header, {{1, TickRecord(1, 29, {{47, 36000}, {48, 1255}})}});
  ASSERT_EQ(key.SetupOtherStockKey("U.TW", 1, "test"), 1);
  TAData_1 r = Untouched<TAData_1>();
  // No record of series 21 yet: the greeks wait for one, the theoretical
  // price (a value of the quote) does not.
  EXPECT_EQ(key.GetInstant_Delta(r), 0);
  EXPECT_EQ(r.m_nDate, 1);
  ASSERT_EQ(key.GetInstant_TheoryPrice(r), 1);
  EXPECT_NEAR(r.m_dValue[0], 125.5, 5e-5);
  EXPECT_EQ(r.m_nDate, kTradeDate);
  FeedRecords(attr, 21, TickRecord(29, 16, {{47, 36000}, {141, 2000}}));
  key.UpdateQuote();
  struct Case {
    const char* what;
    int (CTAStockKey::*get)(TAData_1&);
    double want;
  } cases[] = {
      {"delta", &CTAStockKey::GetInstant_Delta, 0.5123},
      {"gamma", &CTAStockKey::GetInstant_Gamma, 0.0012},
      {"theta", &CTAStockKey::GetInstant_Theta, -1.75},
      {"vega", &CTAStockKey::GetInstant_Vega, 12.5},
      {"rho", &CTAStockKey::GetInstant_Rho, 0.33},
      {"theoretical price", &CTAStockKey::GetInstant_TheoryPrice, 125.5},
      {"volatility 20.00 (percent) of series 21", &CTAStockKey::GetInstant_Volatility, 0.20},
      {"implied volatility shown as 28.50 (percent)", &CTAStockKey::GetInstant_VolatilityImply, 0.285},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAData_1 v = Untouched<TAData_1>();
    ASSERT_EQ((key.*c.get)(v), 1);
    EXPECT_NEAR(v.m_dValue[0], c.want, 5e-5);
    EXPECT_EQ(v.m_nDate, kTradeDate);
  }
}

}  // namespace
