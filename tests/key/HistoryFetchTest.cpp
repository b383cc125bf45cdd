// History requests: bars and ticks fetched and converted in place, the
// registrations they make, the pass-throughs and the TA series.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "HistoryFixture.h"

namespace zutest {
namespace {

// Fetches bars, ticks and TA records through a key from data stored in the test market, and checks
// the counts, the converted values and which engine calls were made. A fetch registers the
// frequency it needs, returns the number of records and hands over an array that the caller must
// free; with a result of 0 no array is handed over. The tables for TA kinds and symbol types are
// set and freed through static functions of CStockKey, so the tests that load them also free them.
constexpr long kDate = 20210726;

class HistoryFetchTest : public HistoryTest {
 protected:
  void SetUp() override {
    HistoryTest::SetUp();
    BaseAttr attr = FuturesAttr("H.TF", {8451345});
    // Set before the key is bound. Two decimals mean prices scaled by 100, so 12.346 becomes 1235.
    attr.m_nDecimal = 2;
    SetUpKey(attr);
  }
};

// High and low are repaired from open and close, but a zero open or a negative close does not pull
// the low down: in the first row the low stays 1235 beside a close of -1235. In the third, the
// high of 1490 rises to the open, 1500, and the missing low becomes the close, 1480. A bar of
// zeros stays as it is.
TEST_F(HistoryFetchTest, PricesScaleAndBarsAreCleaned) {
  struct {
    double open, high, low, close;
    int32_t wantOpen, wantHigh, wantLow, wantClose;
  } cases[] = {
      {12.346, 12.346, 12.346, -12.346, 1235, 1235, 1235, -1235},  // half away from zero
      {0, 14.9, 0, 14.8, 0, 1490, 1480, 1480},                      // open 0: only close widens
      {15.0, 14.9, 0, 14.8, 1500, 1500, 1480, 1480},               // low 0 replaced, high widened
      {15.0, 15.2, 14.7, 14.8, 1500, 1520, 1470, 1480},
      {0, 0, 0, 0, 0, 0, 0, 0},
  };
  std::vector<VQHistBar> bars;
  for (const auto& c : cases) bars.push_back(Bar(kDate, kDate, 90000 + int(bars.size()) * 100, c.close, 2, 0, 0, 0));
  for (size_t i = 0; i < bars.size(); ++i) {
    bars[i].m_dOpen = cases[i].open;
    bars[i].m_dHigh = cases[i].high;
    bars[i].m_dLow = cases[i].low;
  }
  market().SetHistBars("H.TF", kEngineMin1, bars);
  ZUHistData* out = nullptr;
  ASSERT_EQ(key.GetNewHistData(kMin1, 0, 10, &out), 5);
  // The array comes from new[], so the owner has to be the array form of unique_ptr.
  std::unique_ptr<ZUHistData[]> owned(out);
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].m_nOpen, cases[i].wantOpen);
    EXPECT_EQ(out[i].m_nHigh, cases[i].wantHigh);
    EXPECT_EQ(out[i].m_nLow, cases[i].wantLow);
    EXPECT_EQ(out[i].m_nClose, cases[i].wantClose);
    EXPECT_EQ(out[i].m_nTime, 90000 + int(i) * 100);
    EXPECT_EQ(out[i].m_dVolume, 2);
  }
  // The registration was made by the fetch.
  EXPECT_EQ(key.IsHistDataTypeAdded(kEngineMin1), 1);
}

TEST_F(HistoryFetchTest, NothingAskedOrNothingWrittenCallsOrKeepsNothing) {
  market().SetHistBars("H.TF", kEngineMin1, MinuteBars(kDate, kDate, 900, 3));
  // A marker address that is compared but never dereferenced; it shows whether a call wrote to the
  // out pointer.
  ZUHistData* out = reinterpret_cast<ZUHistData*>(this);  // must stay untouched
  EXPECT_EQ(key.GetNewHistData(kMin1, 5, 5, &out), 0);
  EXPECT_EQ(key.GetNewHistData(kMin1, kDate, 90000, 0, 0, &out, true, true), 0);
  EXPECT_EQ(key.GetNewHistData(kMin1, 0, 3, nullptr), 0);
  int count = -1;
  EXPECT_EQ(key.GetNewKData(kMin1, 2, 2, count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Calls("VQGetSymbolHistData") + Calls("VQGetSymbolHistDataBefore2"), 0);
  // Byte counts that an int cannot hold are refused, not wrapped into a
  // small buffer the engine then overruns.
  EXPECT_EQ(key.GetNewHistData(kMin1, 0, INT_MAX, &out), 0);
  // The span from INT_MIN + 1 to INT_MAX is 4294967294, so even the record count does not fit an
  // int.
  EXPECT_EQ(key.GetNewHistData(kMin1, INT_MIN + 1, INT_MAX, &out), 0);
  EXPECT_EQ(key.GetNewHistData(kMin1, kDate, 90000, INT_MAX / 40, 0, &out, true, true), 0);
  EXPECT_EQ(Calls("VQGetSymbolHistData") + Calls("VQGetSymbolHistDataBefore2"), 0);
  // The engine writes nothing before the first bar: no buffer is handed over.
  EXPECT_EQ(key.GetNewHistData(kMin1, kDate, 80000, 3, 0, &out, true, true), 0);
  EXPECT_EQ(Calls("VQGetSymbolHistDataBefore2"), 1);
  EXPECT_EQ(out, reinterpret_cast<ZUHistData*>(this));
  // A registration that fails fetches nothing.
  market().FailCall("VQSymbolAddHistData");
  // Uses another frequency because the fetch above already registered kMin1, and the failure can
  // only show where a registration is still to be made.
  EXPECT_EQ(key.GetNewHistData(FrequencyType(3), 0, 3, &out), 0);
  EXPECT_EQ(key.GetHistDataCount(FrequencyType(3)), 0);
  EXPECT_EQ(Calls("VQGetSymbolHistData"), 0);
}

TEST_F(HistoryFetchTest, AnchorsAndPeriods) {
  // Ten bars, one a minute from 09:00 to 09:09.
  market().SetHistBars("H.TF", kEngineMin1, MinuteBars(kDate, kDate, 900, 10));
  ZUHistData* out = nullptr;
  // With both flags true the three bars end at the anchor, 09:05 included; with both false, as
  // below, they start after it at 09:06.
  ASSERT_EQ(key.GetNewHistData(kMin1, kDate, 90500, 3, 0, &out, true, true), 3);
  EXPECT_EQ(out[0].m_nTime, 90300);
  EXPECT_EQ(out[2].m_nTime, 90500);
  delete[] out;
  ASSERT_EQ(key.GetNewHistData(kMin1, kDate, 90500, 2, 0, &out, false, false), 2);
  EXPECT_EQ(out[0].m_nTime, 90600);
  delete[] out;
  // Both ends count, so 09:02 to 09:06 is 5 bars. A reversed period gives 0, and a start before
  // the first bar counts from 09:00, which makes 7.
  EXPECT_EQ(key.GetPeriodDataSize(kMin1, kDate, 0, 90200, 0, kDate, 0, 90600, 0), 5);
  EXPECT_EQ(key.GetPeriodDataSize(kMin1, kDate, 0, 90600, 0, kDate, 0, 90200, 0), 0);
  EXPECT_EQ(key.GetPeriodDataSize(kMin1, kDate, 0, 80000, 0, kDate, 0, 90600, 0), 7);
  EXPECT_EQ(key.GetPeriodDataSize(kMin1, kDate, 0, 80000, 0, kDate, 0, 80000, 0), 0);
  ASSERT_EQ(key.GetNewHistData(kMin1, kDate, 0, 90200, 0, kDate, 0, 90600, 0, &out), 5);
  EXPECT_EQ(out[0].m_nTime, 90200);
  EXPECT_EQ(out[4].m_nTime, 90600);
  delete[] out;
  EXPECT_EQ(key.GetHistDataCount(kMin1), 10);
  market().SetHistAckDate("H.TF", 2, 20210723);
  EXPECT_EQ(key.GetHistAckDate(kMin1), 20210723);
  market().SetLotSize("H.TF", 50);
  EXPECT_EQ(key.GetDBLotSize(kMin1), 50);
  // The last argument picks the engine call: 1 looks before the date, 0 after it.
  EXPECT_EQ(key.GetHistDataDate(kMin1, 0, 0, 0, 0, nullptr, 1), 1);
  EXPECT_EQ(Calls("VQGetSymbolHDBeforeData"), 1);
  EXPECT_EQ(key.GetHistDataDate(kMin1, 0, 0, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(Calls("VQGetSymbolHDAfterData"), 1);
  EXPECT_TRUE(key.IsServerSupport(FrequencyType(25)));
  CStockKey unbound;
  EXPECT_EQ(unbound.GetDBLotSize(kMin1), 0);
}

TEST_F(HistoryFetchTest, TicksAsTicksAndAsBars) {
  // Both ticks share one second and differ by index, 0 and 1; the second has no volume.
  const VQHistTick ticks[] = {{kDate, kDate, 90000, 3, 0, 12.346}, {kDate, kDate, 90000, NO_VALUE_DOUBLE, 1, 12.5}};
  market().SetHistTicks("H.TF", {ticks[0], ticks[1]});
  ZUHistTick* out = nullptr;
  ASSERT_EQ(key.GetNewTickData(0, 2, &out), 2);
  EXPECT_EQ(out[0].m_nPrice, 1235);
  EXPECT_EQ(out[1].m_nIndex, 1);
  EXPECT_EQ(out[1].m_dVolume, NO_VALUE_DOUBLE);
  ZUHistData* bars = nullptr;
  // The 1 returned means success and is not a count, since bars[1] is valid. The conversion
  // consumes the ticks and clears the pointer, so they must not be freed again.
  ASSERT_EQ(key.ConvertToZUHistData(out, bars, 2), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(bars[1].m_nOpen, 1250);
  EXPECT_EQ(bars[1].m_nLow, 1250);
  EXPECT_EQ(bars[1].m_dVolume, 0);  // no-value volume
  delete[] bars;
  int count = 0;
  std::unique_ptr<ZUHistData[]> asBars(key.GetNewKData(FrequencyType(1), 0, 2, count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(asBars[0].m_nClose, 1235);
  // Time alone would not tell the two ticks apart; index 1 in the anchor selects the second.
  ASSERT_EQ(key.GetNewTickData(kDate, 90000, 1, 1, &out, true, true), 1);
  EXPECT_EQ(out[0].m_nPrice, 1250);
  delete[] out;
  // A conversion without ticks consumes nothing and fails.
  ZUHistTick* none = nullptr;
  EXPECT_EQ(key.ConvertToZUHistData(none, bars, 0), 0);
}

TEST_F(HistoryFetchTest, TASeriesOfTheRegisteredKind) {
  TADataInfo row{};
  row.m_anValue[0] = 5;
  row.m_anValue[8] = 1;       // symbol type 8
  row.m_anValue[42 + 2] = 1;  // engine frequency 2
  // Two values per record: this is the kind handed back below, and it tells the caller to read the
  // result as TAData_2.
  row.m_nValueCount = 2;
  market().SetTADataInfo({row});
  ASSERT_EQ(CStockKey::SetTADataInfo(), 1);
  TAData_2 recs[] = {{{20210722}, {1, 2}}, {{20210723}, {3, 4}}};
  market().SetTAData("H.TF", 5, 2, "p", recs, sizeof(TAData_2), 2);
  TAData* out = nullptr;
  int kind = 0;
  ASSERT_EQ(key.GetNewTAData(TADataType(5), kMin1, "p", 20210723, 5, &out, &kind, 1), 2);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(static_cast<TAData_2*>(out)[1].m_dValue[1], 4);
  // The buffer has to be freed as the bytes it was allocated as, not through the TAData type.
  delete[] reinterpret_cast<uint8_t*>(out);
  EXPECT_EQ(key.GetNewTAData(TADataType(5), kMin1, "p", 20210723, 0, &out, &kind, 1), 0);
  // Frequency 3 is not marked in the table row, so nothing is fetched.
  EXPECT_EQ(key.GetNewTAData(TADataType(5), FrequencyType(3), "p", 20210723, 5, &out, &kind, 1), 0);
  EXPECT_EQ(key.GetNewTAData(TADataType(5), kMin1, "p", 20210801, 5, &out, &kind, 0), 0);
  CStockKey::FreeTADataInfo();
}

TEST_F(HistoryFetchTest, AdjustedDataFollowsTheSymbolTypeTable) {
  EXPECT_EQ(key.IsAdjustDataAvailable(), 0);  // no table
  SymbolTypeInfo futures{}, unit{};
  // Both types are marked as adjusted, so the different answers below come from the exchange rule
  // and not from the table.
  futures.m_nSymbolType = 8;
  futures.m_bAdjustedHistory = 1;
  unit.m_nSymbolType = 16;
  unit.m_bAdjustedHistory = 1;
  market().SetSymbolTypeInfo({futures, unit});
  ASSERT_EQ(CStockKey::SetSymbolTypeInfo(), 1);
  EXPECT_EQ(key.IsAdjustDataAvailable(), 1);
  BaseAttr typed = FuturesAttr("U.TF", {8451345}, 12);
  typed.m_nSymbolType = 16;
  market().AddSymbol(typed);
  // Binds the same key to another symbol; the answer has to follow the new symbol's type.
  ASSERT_EQ(key.Setup("U.TF"), 1);
  EXPECT_EQ(key.IsAdjustDataAvailable(), 0);  // type 16 outside exchanges 7-9
  CStockKey::FreeSymbolTypeInfo();
}

}  // namespace
}  // namespace zutest
