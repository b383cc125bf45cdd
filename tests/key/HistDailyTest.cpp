// A key's past day: registration, the day and TA blobs and their values
// and texts by field.
#include <gtest/gtest.h>

#include <cstring>

#include "HistoryFixture.h"
#include "history/HistDaily.h"
#include "vqproxy/Market.h"

namespace zutest {
namespace {

// Checks a key's past day from registration to text. A test gives the market a blob for one
// symbol, frequency and date, the key registers that day, an update unpacks the blob, and the
// values are then read by field, by bar index or as text. The registration has to come first: an
// update on a key without one returns false. Day bars and TA values come from separate blobs with
// separate updates, so one can be present without the other. The two unpack functions are also
// called directly, with damaged blobs.
constexpr long kDate = 20210726;
constexpr FreqType kFreq = FreqType(2);
// Passed as the first argument of the tick getters to read the TA values; the day's own bars are
// read with 1.
constexpr int kTA = 55;

using vq::blob::DayBar;

class HistDailyTest : public HistoryTest {
 protected:
  // The symbol bound here has to be the "D.TF" under which the tests store their blobs, or an
  // update finds nothing.
  void SetUp() override {
    HistoryTest::SetUp();
    SetUpKey(FuturesAttr("D.TF", {15000500, 8451345}));
  }
  // Registers the day and unpacks the blob.
  bool Load(const std::vector<uint8_t>& blob) {
    // The && stops at a failed registration, so true means that the day was registered and its
    // blob accepted. A second Load in one test replaces the blob of the same day.
    market().SetHistDailyBlob("D.TF", kFreq, kDate, blob);
    return key.AddHistDailyDataRequest(kFreq, kDate) && key.UpdateHistDailyData();
  }
  // Drops the numeric result and keeps the text. The mode shapes the change ratio: 0 gives sign
  // and percent mark, 1 leaves out the sign, 2 the percent mark, and 3 yields "--".
  std::string Text(Field f, int mode = 0) {
    CString t;
    key.GetHistDailyFieldString(f, t, mode);
    return t.GetString();
  }
};

// Overwrites sizeof(T) bytes in place, so callers name T to fix the field's width:
// Put<uint16_t>(b, 74, 40) changes two bytes, where a plain 40 would change four. Nothing checks
// the range; at + sizeof(T) must stay within the vector. The memcpy also permits unaligned offsets
// such as 70 for a 32-bit value.
template <class T>
void Put(std::vector<uint8_t>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

TEST(HistDailyBlobTest, OnlyExactBlobsUnpack) {
  using zustock::detail::UnpackDayBlob;
  // Two records of 48 bytes follow a header of 78. The record size 40 case cuts 16 bytes, exactly
  // 2 x 8, so its length agrees with its own false header. In the wrapping case 268435456 x 48 is
  // 3 x 2^32, which leaves 0 in 32 bits.
  const std::vector<uint8_t> good = vq::blob::Day(100, 0, 0, {{kDate, 90137, 1, 2, 1, 2, 3}, {kDate, 90200, 2, 2, 2, 2, 1}});
  struct {
    const char* what;
    std::vector<uint8_t> blob;
    bool ok;
  } cases[] = {
      {"as made", good, true},
      {"one byte short", {good.begin(), good.end() - 1}, false},
      {"one byte long", [&] { auto b = good; b.push_back(0); return b; }(), false},
      {"header size", [&] { auto b = good; Put<uint32_t>(b, 0, 77); return b; }(), false},
      // A header record size smaller than the layout's passed the length
      // check for a shorter blob and the records were read past its end.
      {"record size 40", [&] { auto b = std::vector<uint8_t>(good.begin(), good.end() - 16); Put<uint16_t>(b, 74, 40); return b; }(), false},
      // count x 48 wraps to 0 in 32 bits: a header with one byte after it.
      {"count wraps", [&] { auto b = std::vector<uint8_t>(good.begin(), good.begin() + 79); Put<uint32_t>(b, 70, 268435456u); return b; }(), false},
      {"undated layout", vq::blob::Day(0, 0, 0, {{0, 90000, 1, 1, 1, 1, 1}}, false), true},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so ticks of an accepted blob cannot linger into a refused one.
    HistDailyData day;
    EXPECT_EQ(UnpackDayBlob(c.blob.data(), c.blob.size(), 2, kDate, day), c.ok);
    EXPECT_EQ(day.m_nDate, kDate);  // the request stays, also when refused
    if (!c.ok) {
      EXPECT_TRUE(day.m_vecTick.empty());
    }
  }
  const std::vector<uint8_t> ta = vq::blob::TA({{kDate, 90000, 5}});
  HistDailyTAData values;
  EXPECT_TRUE(zustock::detail::UnpackTABlob(ta.data(), ta.size(), 2, kDate, values));
  auto negative = ta;
  // Changes a copy, because the intact blob is needed again for the length check below.
  Put<int32_t>(negative, 34, -1);
  EXPECT_FALSE(zustock::detail::UnpackTABlob(negative.data(), negative.size(), 2, kDate, values));
  EXPECT_FALSE(zustock::detail::UnpackTABlob(ta.data(), ta.size() - 1, 2, kDate, values));
}

TEST_F(HistDailyTest, DayValuesAndBars) {
  // The first bar has no volume: the day opens at the first bar with volume.
  ASSERT_TRUE(Load(vq::blob::Day(17000, 4.5, 5.5,
                                 {{20210723, 150000, 16990, 16995, 16990, 16995, 0},
                                  {20210724, 10137, 17000, 17250, 16980, 17100, 3},
                                  {kDate, 90137, 17100, 17300, 17050, 17209, 2}})));
  // The high and low span the bars: 17300 comes from the last and 16980 from the second. The first
  // bar's range lies inside these, so the results do not tell whether a bar without volume counts
  // for them.
  EXPECT_EQ(key.GetHistDailyField(FIELD_OPEN), 17000);
  EXPECT_EQ(key.GetHistDailyField(FIELD_HIGH), 17300);
  EXPECT_EQ(key.GetHistDailyField(FIELD_LOW), 16980);
  EXPECT_EQ(key.GetHistDailyField(FIELD_LAST_PRICE), 17209);
  EXPECT_EQ(key.GetHistDailyField(FIELD_REF_PRICE), 17000);
  EXPECT_EQ(key.GetHistDailyField(FIELD_CHANGE), 209);
  // The sum over the bars: 0 + 3 + 2.
  EXPECT_EQ(key.GetHistDailyField(FIELD_VOLUME), 5);
  EXPECT_EQ(key.GetHistDailyField(FIELD_TICK_TIME), 90137);
  EXPECT_EQ(key.GetHistDailyField(FIELD_10), 5);  // 4.5 rounded away from zero
  EXPECT_EQ(key.GetHistDailyField(FIELD_11), 6);
  EXPECT_EQ(key.GetHistDailyField(FIELD_TRADE_TIME), LocalTime(kDate));
  EXPECT_EQ(key.GetHistDailyField(FIELD_CHANGE_RATIO), 1);  // 1.229 % x 10^0
  EXPECT_EQ(key.GetHistDailyField(FIELD_BID_PRICE1), NO_VALUE);
  // The ratio's text does not depend on the decimals (it showed 0.01 %).
  EXPECT_EQ(Text(FIELD_CHANGE_RATIO), "+1.23%");
  EXPECT_EQ(Text(FIELD_CHANGE_RATIO, 1), "1.23%");
  EXPECT_EQ(Text(FIELD_CHANGE_RATIO, 2), "+1.23");
  EXPECT_EQ(Text(FIELD_CHANGE_RATIO, 3), "--");
  EXPECT_EQ(Text(FIELD_TICK_TIME), "09:01:37");
  EXPECT_EQ(Text(FIELD_LAST_PRICE), "17209");

  // This is the number of bars, one more than the last valid index; index 3 below therefore has no
  // value.
  ASSERT_EQ(key.GetHistDailyTickCurrentIndex(1), 3);
  struct {
    int index;
    Field field;
    // Bar times are seconds since midnight with the seconds of the minute cut off, so 01:01:37
    // becomes 3660, while the day's own tick time above stays 90137. FIELD_VOLUME runs up through
    // the day (3, then 5) and FIELD_TICK_BAR_VOLUME is the bar's own. The change is the bar's
    // close less the reference: 16995 - 17000 = -5.
    long want;
  } bars[] = {{2, FIELD_TICK_TIME, 9 * 3600 + 60},  // 09:01:37 kept as 09:01:00
              {1, FIELD_TICK_TIME, 3600 + 60},
              {1, FIELD_VOLUME, 3},
              {2, FIELD_VOLUME, 5},
              {2, FIELD_TICK_SEQ, 3},
              {0, FIELD_TICK_OPEN, 16990},
              {1, FIELD_TICK_HIGH, 17250},
              {1, FIELD_TICK_LOW, 16980},
              {1, FIELD_TICK_CLOSE, 17100},
              {2, FIELD_TICK_BAR_VOLUME, 2},
              {2, FIELD_517, 2},
              {0, FIELD_CHANGE, -5},
              {2, FIELD_LAST_PRICE, 17209},
              {3, FIELD_TICK_CLOSE, NO_VALUE},
              {-1, FIELD_TICK_CLOSE, NO_VALUE}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.index);
    EXPECT_EQ(key.GetHistDailyTickField(1, b.index, b.field), b.want);
  }
  CString text;
  // -5 / 17000 is -0.029 %, which rounds to 0 as a number with no decimals, while the text keeps
  // two places.
  EXPECT_EQ(key.GetHistDailyTickFieldString(1, 0, FIELD_CHANGE_RATIO, text, 0), 0);
  EXPECT_STREQ(text, "-0.03%");
  EXPECT_EQ(key.GetHistDailyTickFieldString(1, 5, FIELD_TICK_CLOSE, text, 0), NO_VALUE);
  EXPECT_STREQ(text, "--");
}

TEST_F(HistDailyTest, NoVolumeAndNoReference) {
  // With no volume in either bar the open falls back to the first bar. The reference of 0 counts
  // as none, so change and ratio have no value instead of being worked out against 0.
  ASSERT_TRUE(Load(vq::blob::Day(0, 0, 0, {{kDate, 90000, 17100, 17100, 17100, 17100, 0},
                                           {kDate, 90100, 17200, 17200, 17200, 17200, 0}})));
  EXPECT_EQ(key.GetHistDailyField(FIELD_OPEN), 17100);
  EXPECT_EQ(key.GetHistDailyField(FIELD_REF_PRICE), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyField(FIELD_CHANGE), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyField(FIELD_CHANGE_RATIO), NO_VALUE);
  EXPECT_EQ(Text(FIELD_CHANGE_RATIO), "--");
  EXPECT_EQ(key.GetHistDailyTickField(1, 0, FIELD_CHANGE_RATIO), NO_VALUE);
  // A day without bars is still a valid blob: the load succeeds and the earlier bars are gone.
  ASSERT_TRUE(Load(vq::blob::Day(0, 0, 0, {})));
  EXPECT_EQ(key.GetHistDailyField(FIELD_OPEN), NO_VALUE);
  EXPECT_EQ(Text(FIELD_TICK_TIME), "--:--:--");
}

// A blob's double beyond 32 bits has no long (its conversion was undefined).
TEST_F(HistDailyTest, ValuesBeyondThirtyTwoBitsHaveNoValue) {
  // Only the high and the volume are too large. The close of the same bar must still be readable,
  // so one bad value does not spoil the rest.
  ASSERT_TRUE(Load(vq::blob::Day(17000, 0, 0, {{kDate, 90000, 17000, 1e300, 16990, 17001, 5e12}})));
  EXPECT_EQ(key.GetHistDailyField(FIELD_HIGH), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyField(FIELD_VOLUME), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyTickField(1, 0, FIELD_TICK_HIGH), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyTickField(1, 0, FIELD_TICK_BAR_VOLUME), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyField(FIELD_LAST_PRICE), 17001);
  EXPECT_EQ(Text(FIELD_HIGH), "--");
}

TEST_F(HistDailyTest, TAValues) {
  // The second record holds INT32_MIN, which counts as no value. It still adds to the count of 2,
  // but the day's FIELD_77 goes back to the 1234 before it.
  market().SetHistDailyTABlob("D.TF", kFreq, kDate, vq::blob::TA({{kDate, 90137, 1234}, {kDate, 90237, uint32_t(INT32_MIN)}}));
  ASSERT_TRUE(key.AddHistDailyDataRequest(kFreq, kDate));
  EXPECT_FALSE(key.UpdateHistDailyData());  // no day blob
  ASSERT_TRUE(key.UpdateHistDailyTAData());
  EXPECT_EQ(key.GetHistDailyTickCurrentIndex(kTA), 2);
  // Unlike the day's bars, TA times keep their seconds: 09:01:37 is 32497.
  EXPECT_EQ(key.GetHistDailyTickField(kTA, 0, FIELD_TICK_TIME), 9 * 3600 + 60 + 37);
  EXPECT_EQ(key.GetHistDailyTickField(kTA, 0, FIELD_TRADE_TIME), kDate);
  EXPECT_EQ(key.GetHistDailyTickField(kTA, 0, FIELD_77), 1234);
  EXPECT_EQ(key.GetHistDailyTickField(kTA, 2, FIELD_77), NO_VALUE);
  EXPECT_EQ(key.GetHistDailyTickField(kTA, 0, FIELD_LAST_PRICE), NO_VALUE);
  // The last value with a value.
  EXPECT_EQ(key.GetHistDailyField(FIELD_77), 1234);
  EXPECT_EQ(Text(FIELD_77), "1234");
  CString text;
  EXPECT_EQ(key.GetHistDailyTickFieldString(kTA, 0, FIELD_77, text, 0), 1234);
  EXPECT_STREQ(text, "1234");
}

TEST_F(HistDailyTest, RegistrationsOfOneDayAtATime) {
  // A key never bound to a symbol must answer every getter here with its empty result.
  CStockKey fresh;
  EXPECT_EQ(fresh.GetHistDailyField(FIELD_OPEN), NO_VALUE);
  EXPECT_FALSE(fresh.UpdateHistDailyData());
  EXPECT_FALSE(fresh.IsAccrossHistDateData());
  EXPECT_TRUE(fresh.GetHistDailyTimeSection().empty());
  CString text;
  EXPECT_EQ(fresh.GetHistDailyFieldString(FIELD_OPEN, text, 0), NO_VALUE);
  EXPECT_STREQ(text, "--");

  // A failed day registration is a failed request, whatever the TA one did.
  market().FailCall("VQSymbolAddHistDailyTickData");
  // A call set to fail keeps failing until it is switched back with false, so each of the two
  // registrations is broken alone.
  EXPECT_FALSE(key.AddHistDailyDataRequest(kFreq, kDate));
  market().FailCall("VQSymbolAddHistDailyTickData", false);
  market().FailCall("VQSymbolAddHistDailyTickTAData");
  EXPECT_FALSE(key.AddHistDailyDataRequest(kFreq, kDate));
  market().FailCall("VQSymbolAddHistDailyTickTAData", false);

  // Asked again, the same day stays registered once; another day replaces it.
  ASSERT_TRUE(key.AddHistDailyDataRequest(kFreq, kDate));
  ASSERT_TRUE(key.AddHistDailyDataRequest(kFreq, kDate));
  EXPECT_EQ(market().RegistrationCount("D.TF", "daily:2,20210726"), 1);
  EXPECT_EQ(market().RegistrationCount("D.TF", "dailyta:2,20210726"), 1);
  ASSERT_TRUE(key.AddHistDailyDataRequest(kFreq, 20210727));
  EXPECT_EQ(market().RegistrationCount("D.TF", "daily:2,20210726"), 0);
  EXPECT_EQ(market().RegistrationCount("D.TF", "daily:2,20210727"), 1);
  // Releasing the key has to give back both registrations, the day's and the TA one.
  key.Release();
  EXPECT_EQ(market().RegistrationCount("D.TF", "daily:2,20210727"), 0);
  EXPECT_EQ(market().RegistrationCount("D.TF", "dailyta:2,20210727"), 0);
}

TEST_F(HistDailyTest, ClearKeepsTheRegistration) {
  ASSERT_TRUE(Load(vq::blob::Day(17000, 0, 0, {{kDate, 90000, 1, 1, 1, 1, 1}})));
  // Clearing drops the unpacked values only. As the day stays registered, the update below brings
  // the bar back without a new request.
  key.ClearHistDailyData();
  EXPECT_EQ(key.GetHistDailyTickCurrentIndex(1), 0);
  EXPECT_EQ(key.GetHistDailyField(FIELD_REF_PRICE), NO_VALUE);
  EXPECT_EQ(market().RegistrationCount("D.TF", "daily:2,20210726"), 1);
  EXPECT_TRUE(key.UpdateHistDailyData());
  EXPECT_EQ(key.GetHistDailyTickCurrentIndex(1), 1);
}

}  // namespace
}  // namespace zutest
