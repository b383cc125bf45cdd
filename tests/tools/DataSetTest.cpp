// The bundled data set: what it holds, its prices against the tick-size
// ladders the symbols file gives them, and its record layouts against the
// fields the board shows.
#include <set>

#include "zustock/dataset/DataSet.h"
#include "ToolFixture.h"
#include "wire/RecordReaders.h"
#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

class DataSetTest : public zutest::BundledDataTest {};

TEST_F(DataSetTest, HoldsTheDayOfEverySymbol) {
  const struct {
    const char* id;
    size_t events;  // lines of the exchange file for the series
  } cases[] = {{"TX202108.TF", 95414}, {"TX202109.TF", 668}, {"MTX202108.TF", 199567},
               {"0050.TW", 20},        {"9958.TW", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const int i = data_.Find(c.id);
    ASSERT_GE(i, 0);
    EXPECT_EQ(data_.symbols[size_t(i)].replay.events.size(), c.events);
  }
  // The whole option chain of the month: 84 series, one symbol each, and
  // every line of options.csv in one of them.
  size_t series = 0, lines = 0;
  for (const auto& s : data_.symbols)
    if (s.Id().rfind("TXO202108", 0) == 0) ++series, lines += s.replay.events.size();
  EXPECT_EQ(series, 84u);
  EXPECT_EQ(lines, 47753u);
  EXPECT_EQ(data_.dayStart, 15 * 3600);
  EXPECT_EQ(data_.symbols[size_t(data_.Find("TX202108.TF"))].replay.tradingDate, 20210726);
  EXPECT_EQ(data_.symbols[size_t(data_.Find("TX202108.TF"))].replay.refPrice, 17409);  // night-session open
  EXPECT_EQ(data_.symbols[size_t(data_.Find("9958.TW"))].replay.refPrice, 18450);
}

// Every trade and book price of the files lies on its symbol's ladder of
// the built-in tick-size table.
TEST_F(DataSetTest, EveryPriceLiesOnItsLadder) {
  vq::Market::Get().Reset();
  CStockAttr::SetSpreadInfo();  // the engine has no rules: the built-in table
  ASSERT_GT(CStockAttr::m_nSpreadCount, 0);
  long checked = 0;
  for (const auto& s : data_.symbols) {
    SCOPED_TRACE(s.Id());
    CStockAttr attr;
    attr = s.replay.attr;
    ASSERT_NE(attr.GetSpreadType(), 0);
    auto check = [&](int32_t p) {
      if (p == vq::kReplayNoValue || p == 0) return;
      ++checked;
      EXPECT_EQ(attr.CheckUpperPrice(p), p) << "price " << p;
      EXPECT_EQ(attr.CheckLowerPrice(p), p) << "price " << p;
    };
    for (const vq::ReplayEvent& e : s.replay.events) {
      if (e.trade) check(e.price);
      for (int i = 0; i < 5; ++i) check(e.bid[i]), check(e.ask[i]);
    }
    check(s.replay.refPrice);
  }
  EXPECT_GT(checked, 340000);
  CStockAttr::FreeSpreadInfo();
  vq::Market::Get().Reset();
}

// The ladders are not vacuous: an off-grid price of each kind moves.
TEST_F(DataSetTest, LaddersRejectOffGridPrices) {
  vq::Market::Get().Reset();
  CStockAttr::SetSpreadInfo();
  const struct {
    const char* id;
    long price, snapped;
  } cases[] = {{"TXO202108C17200.TF", 123, 120}, {"TXO202108C17200.TF", 5003, 5000}, {"TXO202108C17200.TF", 10050, 10000},
               {"9958.TW", 18530, 18500},          {"9958.TW", 1003, 1000},           {"0050.TW", 19953, 19950},
               {"0050.TW", 4999, 4999},            {"TX202108.TF", 17203, 17203}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.price));
    CStockAttr attr;
    attr = data_.symbols[size_t(data_.Find(c.id))].replay.attr;
    EXPECT_EQ(attr.CheckUpperPrice(c.price), c.snapped);
  }
  CStockAttr::FreeSpreadInfo();
}

// The fields the board shows are carried by each symbol's quote header or
// by the tick the quote carries, and the header size holds the layout's
// fields that the replay writes.
TEST_F(DataSetTest, LayoutsCarryTheBoardsFields) {
  using namespace zustock::detail;
  const Field shown[] = {FIELD_REF_PRICE, FIELD_OPEN, FIELD_HIGH, FIELD_LOW, FIELD_LAST_PRICE, FIELD_VOLUME,
                         FIELD_BEST_BID_PRICE, FIELD_BEST_ASK_PRICE, FIELD_TICK_TIME};
  std::set<int> headerTypes;
  for (const auto& s : data_.symbols) {
    const BaseAttr& a = s.replay.attr;
    if (!headerTypes.insert(a.m_nHeaderType * 100000 + a.m_nHeaderSize).second) continue;
    SCOPED_TRACE(s.Id());
    ASSERT_GE(int(a.m_nHeaderType), 1);
    ASSERT_LE(int(a.m_nHeaderType), kHeaderTypeCount);
    ASSERT_EQ(int(a.m_anTickID[0]), 1);
    ASSERT_NE(int(a.m_abTickInQuote[0]), 0);
    for (Field f : shown) {
      SCOPED_TRACE(int(f));
      EXPECT_TRUE(s_pfnHeaderHasField[size_t(a.m_nHeaderType)](f) || s_pfnTickHasField[size_t(a.m_anTickType[0])](f));
    }
    int end = 0;
    for (const LayoutRow& row : HeaderLayout(a.m_nHeaderType))
      if (row.kind != FieldKind::Text) end = std::max(end, row.offset + FieldKindWidth(row.kind));
    EXPECT_EQ(int(a.m_nHeaderSize), end);
    int tickEnd = 0;
    for (const LayoutRow& row : TickLayout(a.m_anTickType[0])) tickEnd = std::max(tickEnd, row.offset + FieldKindWidth(row.kind));
    EXPECT_EQ(int(a.m_anTickSize[0]), tickEnd);
  }
}

}  // namespace
