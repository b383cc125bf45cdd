// Display texts of scaled values: the number helpers, the price, change
// and ratio texts, and the field rules of GetFieldString.
#include <climits>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AttrFixture.h"
#include "attr/InfoSource.h"
#include "attr/ScaledNumber.h"
#include "zustock/StockAttr.h"
#include "zustock/platform/Host.h"

namespace {

using zutest::KeyShape;
using zutest::MakeKey;

// Answers a single string id and reports failure for the rest, leaving out untouched. "MKT" is
// therefore expected wherever a price of 999999999 is turned into text, and seeing it proves the
// text came through the host callback.
bool LoadTestString(UINT id, CString& out) {
  if (id != 40700) return false;
  out = "MKT";
  return true;
}

// Adds a fixed time zone and a host string loader to the loaded tick-size table. Tests of price,
// date or host texts need this fixture; the purely arithmetic ones below use plain TEST.
class FormatTest : public zutest::SpreadTableTest {
 protected:
  void SetUp() override {
    SpreadTableTest::SetUp();
    // POSIX writes the offset with its sign reversed, so CST-8 is eight hours ahead of UTC. Second
    // 57600 is 16:00 UTC on 1 January 1970 and midnight of 2 January here, hence "1970/01/02".
    // Without tzset the C library may go on using the zone it read earlier.
    setenv("TZ", "CST-8", 1);
    tzset();
    // Value-initialised, so the services other than loadString stay empty.
    ZuHostServices services{};
    services.loadString = &LoadTestString;
    zuStockSetHostServices(&services);
  }
  // Undoes SetUp in reverse: the host services go first, then the base class frees the tick table
  // and resets the market.
  void TearDown() override {
    zuStockSetHostServices(nullptr);
    SpreadTableTest::TearDown();
  }
};

// Compares the cutting and the rounding formatter on the same input, then pins down the power
// table and the zero stripping they are used with.
TEST(ScaledNumberTest, CutRoundAndStrip) {
  using namespace zustock::detail;
  // v is an integer with dp implied decimals, shown with dec decimals. 5505 with dp 2 is 55.05:
  // cut to one decimal it is "55.0", rounded it is "55.1". -1 with dp 2 and no decimals cuts to
  // "0" but rounds to "-0". With dp 12 the power is out of range and counts as 1, so rounding
  // shows 5 as "5.00", while the cut has already taken it to zero.
  struct {
    long v;
    int dp;
    int dec;
    const char* truncated;
    const char* rounded;
  } cases[] = {
      {5505, 2, 1, "55.0", "55.1"},   {-5505, 2, 1, "-55.0", "-55.1"}, {123, 0, 2, "123.00", "123.00"},
      {7, 2, 4, "0.0700", "0.0700"},  {-1, 2, 0, "0", "-0"},           {150, 2, 0, "1", "2"},
      {1005, 3, 2, "1.00", "1.01"},   {-1005, 3, 2, "-1.00", "-1.01"}, {5, 12, 2, "0.00", "5.00"},
      {2147483647, 2, 2, "21474836.47", "21474836.47"},
      // Six decimals and more: the nudge stays below the last digit shown.
      {1200000, 6, 6, "1.200000", "1.200000"},  {-1200000, 6, 6, "-1.200000", "-1.200000"},
      {1, 9, 9, "0.000000001", "0.000000001"},   {1234567, 6, 5, "1.23456", "1.23457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + " dp " + std::to_string(c.dp) + " dec " + std::to_string(c.dec));
    CString text;
    FormatScaledTruncated(c.v, c.dp, c.dec, text);
    EXPECT_EQ(text, c.truncated);
    FormatScaledRounded(c.v, c.dp, c.dec, text);
    EXPECT_EQ(text, c.rounded);
  }
  // 9 is the largest exponent expected to give a real power. Exponents outside the range give 1,
  // so a division by the result leaves the value unscaled instead of dividing by zero.
  EXPECT_EQ(PowerOfTen(9), 1000000000);
  EXPECT_EQ(PowerOfTen(10), 1);
  EXPECT_EQ(PowerOfTen(-1), 1);

  // One call drops at most two trailing zeros and leaves texts with two decimals or none alone:
  // "1.2000" becomes "1.20", not "1.2", and "12.30" stays. "1.000" stops at "1.0", so the point
  // never ends the text.
  struct {
    const char* in;
    const char* want;
  } strip[] = {{"12.3400", "12.34"}, {"1.500", "1.5"}, {"12.3450", "12.345"}, {"12.30", "12.30"},
               {"1.000", "1.0"},     {"100", "100"},   {"1.2000", "1.20"},    {"-0.100", "-0.1"}};
  for (const auto& c : strip) {
    SCOPED_TRACE(c.in);
    CString text = c.in;
    StripTrailingZeros(text);
    EXPECT_EQ(text, c.want);
  }
}


// The fast conversion gives printf's own text: the cut, the nudge and
// "%.*f" written out literally, over values near rounding midpoints and
// across the range of a 32-bit price (up to five decimals, where the
// nudge is the plain 0.000001).
TEST(ScaledNumberTest, TextsAreThoseOfPrintf) {
  using namespace zustock::detail;
  // Zero, small values on both sides of it, values ending in 5, and both ends of the 32-bit price
  // range.
  std::vector<long> values = {0, 1, -1, 5, 15, 25, 1005, -1005, 2147483647, -2147483647};
  // Times 7 plus 3 climbs through the magnitudes (1, 10, 73, 514 and on), and v * 10 + 5 ends in
  // 5, which is a midpoint once the last digit is dropped. The largest value, 4237128735, is past
  // a signed 32-bit integer, so the list must hold longs.
  for (long v = 1; v < 2000000000L; v = v * 7 + 3) values.insert(values.end(), {v, -v, v * 10 + 5, -(v * 10 + 5)});
  for (long v : values)
    for (int dp = 0; dp <= 6; ++dp)
      for (int dec = 0; dec <= 5; ++dec) {
        // The reference text is built in the steps that follow. For 5505 with dp 2 and dec 1, n is
        // 10, the cut gives 5500, the division 55.0, and the text is "55.0".
        long cut = v;
        // The 0.0001 keeps a power that comes out just under a whole number from truncating to one
        // less. With more decimals shown than stored, the power is 0.1 or smaller and n becomes 0,
        // which means nothing to cut and must not reach the remainder below.
        const long n = long(std::trunc(std::pow(10.0, dp - dec) + 0.0001));
        // The remainder takes the sign of the dividend, so the cut goes toward zero for negative
        // values too: -5505 by 10 becomes -5500.
        if (n > 0) cut -= cut % n;
        double d = dp == 0 ? double(cut) : double(cut) / double(PowerOfTen(dp));
        // The nudge moves away from zero. A negative value cut to nothing is a plain integer 0 by
        // now, so it takes the positive branch and prints without a minus sign.
        d = d >= 0 ? d + 0.000001 : d - 0.000001;
        char want[128];
        std::snprintf(want, sizeof want, "%.*f", dec, d);
        char got[128];
        // Uses the overload that writes into a character buffer; the test above covers the CString
        // one.
        FormatScaledTruncated(v, dp, dec, got);
        ASSERT_STREQ(got, want) << v << " dp " << dp << " dec " << dec;
      }
}
TEST(ArithmeticTest, RatiosAndAverages) {
  CStockAttr key;
  // The three results scale and round differently. The ratio is a / b times 10000 to the nearest,
  // so 2/3 gives 6667. The average is times 100 with 0.5 added before truncation, also for
  // negatives: -33.33 + 0.5 = -32.83 gives -32. The volume ratio is times 100000 and simply cut,
  // so 2/3 gives 66666. A zero divisor gives 0 in all three, not NO_VALUE.
  struct {
    long a, b, ratio, average, volumeRatio;
  } cases[] = {
      {1, 3, 3333, 33, 33333},     {2, 3, 6667, 67, 66666},  {-1, 3, -3333, -32, -33333},
      {-2, 3, -6667, -66, -66666}, {5, 0, 0, 0, 0},          {100, 10000, 100, 1, 1000},
      // Amounts beyond a long have no value (converting them is undefined).
      {LONG_MAX, 1, NO_VALUE, NO_VALUE, NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
    EXPECT_EQ(key.CalcPriceRatio(c.a, c.b), c.ratio);
    EXPECT_EQ(key.CalcVolumeAverage(c.a, c.b), c.average);
    EXPECT_EQ(key.CalcVolumeRatio(c.a, c.b), c.volumeRatio);
  }
  EXPECT_EQ(key.CalcPriceDiff(1150, 1000), 150);
}

TEST_F(FormatTest, PriceTexts) {
  CStockAttr key = MakeKey({.decimal = 2, .spreadType = 1});
  CString text;
  key.GetPriceString(5505, text);
  EXPECT_EQ(text, "55.0");  // band step 0.10: one decimal, cut not rounded
  // The last argument 1 asks for the key's own two decimals instead of those of the band step.
  key.GetPriceString(5505, text, 1);
  EXPECT_EQ(text, "55.05");
  key.GetPriceString(999999999, text);
  EXPECT_EQ(text, "MKT");
  // A change keeps the key's two decimals, where the same amount shown as a price lost one to the
  // band step.
  key.GetPriceChangeString(-5505, text);
  EXPECT_EQ(text, "-55.05");

  EXPECT_EQ(key.GetPriceChangeString(1150, 1000, text, 0), 150);
  EXPECT_EQ(text, "+1.50");
  // The marker shows that a zero reference or a missing price leaves the caller's text alone, so
  // callers must look at the returned NO_VALUE and not at the text.
  text = "keep";
  EXPECT_EQ(key.GetPriceChangeString(1150, 0, text, 0), NO_VALUE);
  EXPECT_EQ(key.GetPriceChangeString(NO_VALUE, 1000, text, 0), NO_VALUE);
  EXPECT_EQ(text, "keep");

  CString base;
  // The value has three decimals and two are shown: -12.345 is cut to "-12.34", not rounded away
  // from zero.
  CStockAttr::GetBaseDifString(-12345, base, 3, 2);
  EXPECT_EQ(base, "-12.34");
}

TEST_F(FormatTest, ChangeRatioTexts) {
  CStockAttr key = MakeKey({});
  // The result is the change over the reference in hundredths of a percent: 100 / 10000 gives 100,
  // shown as 1.00%. Mode 0 shows sign and percent, mode 2 drops the percent, and mode 1 drops the
  // sign from the text only, so -100 is still returned. Mode 5 returns the ratio but writes no
  // text. A zero price, or a reference that is zero or missing, returns NO_VALUE and writes
  // nothing.
  struct {
    long price, reference;
    int mode;
    const char* want;
    long result;
  } cases[] = {
      {10100, 10000, 0, "+1.00%", 100},   {10100, 10000, 2, "+1.00", 100}, {10100, 10000, 1, "1.00%", 100},
      {9900, 10000, 0, "-1.00%", -100},   {9900, 10000, 1, "1.00%", -100}, {10000, 10000, 0, "0.00%", 0},
      {1000001, 1000000, 0, "+0.00%", 0},  // the sign follows the change, not the rounded ratio
      {10100, 10000, 5, "keep", 100},      {10100, 0, 0, "keep", NO_VALUE}, {0, 10000, 0, "keep", NO_VALUE},
      {10100, NO_VALUE, 0, "keep", NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.price) + " vs " + std::to_string(c.reference) + " mode " +
                 std::to_string(c.mode));
    CString text = "keep";
    EXPECT_EQ(key.GetPriceChangeRatioString(c.price, c.reference, text, c.mode), c.result);
    EXPECT_EQ(text, c.want);
  }
}

// 16-byte record text fields, passed to the rules by address.
struct RecordTexts {
  // The three fields end in different ways: abc is padded with blanks and has no NUL, seven is
  // padded with NULs, and twelve is full to its last byte. A rule must therefore stop at the width
  // it allows, as nothing inside abc or twelve stops it.
  char abc[16];
  char seven[16];
  char twelve[16];
  // Copied by memcpy because a literal of 16 characters also carries a NUL, and C++ rejects 17
  // characters as the initialiser of a char[16].
  RecordTexts() {
    std::memcpy(abc, "ABC             ", 16);
    std::memcpy(seven, "ABCDEFG\0\0\0\0\0\0\0\0\0", 16);
    std::memcpy(twelve, "123456789012XYZW", 16);
  }
};
// Kept in static storage because kFieldCases stores the addresses of these arrays as numbers and
// the tests read through them later.
const RecordTexts kTexts;
// Text fields travel as a long holding an address, which needs a long as wide as a pointer.
long Addr(const char* p) { return reinterpret_cast<long>(p); }

// One call of GetFieldString: the key it is made on, the raw value and mode passed in, and the
// exact text expected back.
struct FieldCase {
  KeyShape key;
  int field;
  long value;
  int mode;
  const char* want;
};

// Keys: type 1 with 2 decimals and the type-1 ladder, unless stated.
const KeyShape kPlain{};
// With sub type 1 a price of zero or below is a real price: 0 shows "0.00", where kPlain shows
// "--".
const KeyShape kType6Sub1{.symbolType = 6, .subType = 1};
const KeyShape kType6{.symbolType = 6};
const KeyShape kType10{.symbolType = 10};
const KeyShape kExch12Dp4{.decimal = 4, .spreadType = 53, .exchID = 12};  // 4 display decimals
const KeyShape kExch12Dp6{.decimal = 6, .spreadType = 57, .exchID = 12};  // 6 display decimals
// Three stored decimals leave a digit for field 77 to round away: 1005 is 1.005 and shows as
// "1.01".
const KeyShape kDp3{.decimal = 3};

// Missing values differ by rule: some show "--", others an empty text, so a new row should state
// which. Field 80 rounds by adding 5 and dividing by 10: 123456 becomes 12346, shown as 123.46%,
// and mode 1 shows 100% less that, -23.46%. The unsigned count takes the low 32 bits, so -1 shows
// as 4294967295. Record texts are cut per field: the same seven letters give "ABCDEFG" for field
// 264 but "ABCD" for field 99.
const FieldCase kFieldCases[] = {
    // price
    {kPlain, 48, 5505, 0, "55.0"},
    {kPlain, 48, 5505, 1, "55.05"},
    {kPlain, 48, 999, 0, "9.99"},
    {kPlain, 48, 100000, 0, "1000"},
    {kPlain, 48, 0, 0, "--"},
    {kPlain, 48, -5, 0, "--"},
    {kPlain, 48, NO_VALUE, 0, "--"},
    {kPlain, 941, 1000, 0, "10.00"},
    {kType6Sub1, 48, 0, 0, "0.00"},
    {kType6Sub1, 48, -150, 0, "-1"},  // the open top band's step 5.00 cuts to whole units
    {kType6, 17, 999999999, 0, "MKT"},
    {kType6, 18, 999999999, 0, "MKT"},
    {kType6, 17, 0, 0, "--"},
    {kExch12Dp4, 48, 123400, 0, "12.34"},
    {kExch12Dp4, 48, 123450, 0, "12.345"},
    {kExch12Dp4, 48, 123000, 0, "12.30"},
    // change
    {kPlain, 78, 150, 0, "+1.50"},
    {kPlain, 78, -150, 0, "-1.50"},
    {kPlain, 78, -150, 1, "1.50"},
    {kPlain, 78, 0, 0, "0.00"},
    {kPlain, 78, 150, 2, "1.50"},
    {kPlain, 863, 5505, 0, "+55.05"},
    {kPlain, 479, NO_VALUE, 0, "--"},
    {kExch12Dp6, 78, 1200000, 0, "+1.20"},  // stripped twice: 1.200000 -> 1.2000 -> 1.20
    // change, rounded
    {kDp3, 77, 1005, 0, "1.01"},
    {kDp3, 77, -1005, 0, "-1.01"},
    {kDp3, 77, 0, 0, "--"},
    {kDp3, 77, NO_VALUE, 0, ""},
    // ratio
    {kPlain, 80, 123456, 0, "123.46%"},
    {kPlain, 80, 123456, 1, "-23.46%"},
    {kPlain, 80, NO_VALUE, 0, ""},
    {kPlain, 80, -25, 0, "-0.02%"},
    {kPlain, 80, -14, 0, "0.00%"},  // (-14 + 5) / 10 is 0: no sign
    // unsigned count
    {kPlain, 13, 42, 0, "42"},
    {kPlain, 860, -1, 0, "4294967295"},
    {kPlain, 52, NO_VALUE, 0, ""},
    // lots
    {kPlain, 22, 12345, 0, "12345"},
    {kPlain, 22, 12345, 1, "123.45"},
    {kPlain, 689, 0, 1, "0"},
    {kPlain, 163, -250, 2, "-2.50"},
    {kPlain, 72, NO_VALUE, 1, ""},
    {kPlain, 22, -5, 1, "-0.05"},
    // time of day
    {kPlain, 45, 9 * 3600 + 30 * 60, 0, "09:30:00"},
    {kPlain, 45, 9 * 3600 + 30 * 60 + 7, 1, "09:30"},
    {kPlain, 862, 13 * 3600 + 5, 2, "13:00:05"},
    {kPlain, 70, 0, 0, "--"},
    {kPlain, 47, NO_VALUE, 0, "--"},
    {kPlain, 45, 100 * 3600 - 1, 0, "99:59:59"},
    {kPlain, 45, 100 * 3600, 0, "100:00:00"},  // hours of three digits
    {kPlain, 45, 100 * 3600 + 60, 1, "100:01"},
    // date from a time value (local time CST-8)
    {kPlain, 3, 1704067200, 0, "2024/01/01"},
    {kPlain, 124, 1704067200, 1, "20240101"},
    {kPlain, 125, 57600, 0, "1970/01/02"},
    {kPlain, 3, 57599, 0, "--"},
    {kPlain, 3, 0, 0, "--"},
    {kPlain, 3, NO_VALUE, 0, "--"},
    // two decimals, by symbol type
    {kPlain, 66, 1234, 0, "12.34"},
    {kType10, 518, 1234, 0, "--"},
    {kPlain, 861, NO_VALUE, 0, "--"},
    {kPlain, 117, 1234, 0, "12.34"},
    {kType10, 120, 1234, 0, "--"},
    {kPlain, 118, NO_VALUE, 0, "--"},
    {kType10, 147, -1234, 0, "-12.34"},
    {kPlain, 167, NO_VALUE, 0, "--"},
    // positive, two decimals
    {kPlain, 142, 5, 0, "0.05"},
    {kPlain, 148, 0, 0, "--"},
    {kPlain, 185, 0, 1, "0.00"},
    {kPlain, 142, -1, 1, "--"},
    {kPlain, 142, NO_VALUE, 1, "--"},
    {kType10, 141, 5, 1, "--"},
    {kType10, 141, 5, 3, "--"},
    {kType10, 141, 5, 0, "0.05"},
    {kType10, 141, 0, 2, "--"},
    {kPlain, 141, 5, 1, "0.05"},
    // four decimals
    {kPlain, 137, 12345, 0, "1.2345"},
    {kPlain, 146, NO_VALUE, 0, "--"},
    {kPlain, 145, 12345, 0, "1.2345"},
    {kType10, 145, 12345, 0, "--"},
    {kType10, 144, 12345, 0, "1.2345"},
    {kPlain, 137, -1, 0, "-0.0001"},
    // thousandths
    {kPlain, 143, 12345, 0, "12.34"},
    {kPlain, 143, 12345, 1, "12.345"},
    {kPlain, 143, NO_VALUE, 0, ""},
    // character
    {kPlain, 5, 'A', 0, "A"},
    {kPlain, 473, NO_VALUE, 0, ""},
    // record texts by address
    {kPlain, 105, Addr(kTexts.abc), 0, "ABC"},
    {kPlain, 264, Addr(kTexts.seven), 0, "ABCDEFG"},
    {kPlain, 219, 0, 0, ""},
    {kPlain, 219, NO_VALUE, 0, ""},
    {kPlain, 108, Addr(kTexts.abc), 0, ""},
    {{.symbolType = 21}, 108, Addr(kTexts.abc), 0, "ABC"},
    {{.symbolType = 17}, 99, Addr(kTexts.seven), 0, "ABCD"},
    {kPlain, 99, Addr(kTexts.seven), 0, ""},
    {{.symbolType = 27}, 68, Addr(kTexts.twelve), 0, "123456789012"},
    {{.symbolType = 12}, 68, Addr(kTexts.twelve), 0, "123456789012"},
    {kPlain, 68, Addr(kTexts.twelve), 0, ""},
    // default
    {kPlain, 4, 77, 0, "77"},
    {kPlain, 4, -77, 0, "-77"},
    {kPlain, 4, NO_VALUE, 0, ""},
    {kPlain, 5000, 9, 0, "9"},
    {kPlain, 4, LONG_MIN, 0, "-9223372036854775808"},
};

TEST_F(FormatTest, FieldRulesOfValues) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE("field " + std::to_string(c.field) + " value " + std::to_string(c.value) + " mode " +
                 std::to_string(c.mode) + " type " + std::to_string(c.key.symbolType));
    CStockAttr key = MakeKey(c.key);
    // Starts non-empty so that a rule expecting "" must really clear the text and cannot pass by
    // leaving it alone.
    CString text = "stale";
    key.GetFieldString(Field(c.field), c.value, text, c.mode);
    EXPECT_EQ(text, c.want);
  }
}

// The record starts zeroed, so texts copied without a terminator still end in a NUL where room
// remains. The name has trailing blanks, which the expected "ACME CORP" shows being trimmed.
BaseAttr AttributeRecord() {
  BaseAttr a{};
  std::memcpy(a.m_szID, "1234.XY", 7);
  a.m_nSymbolType = 1;
  a.m_nDecimal = 2;
  std::memcpy(a.m_szName, "ACME CORP   ", 12);
  std::memcpy(a.m_szAttr155, "LONG NAME", 9);
  std::memcpy(a.m_szAttr136, "ABCD", 4);
  a.m_szAttr136[4] = 'Z';  // beyond the 4 used
  std::memcpy(a.m_szProductCode, "PRODCD", 6);
  std::memcpy(a.m_szCurrency, "USD", 3);
  a.m_nDate182 = 20240315;
  a.m_nDate183 = 0;
  a.m_nAttr172 = 55;
  return a;
}

TEST_F(FormatTest, FieldRulesOfAttributes) {
  BaseAttr full = AttributeRecord();
  BaseAttr blank = AttributeRecord();
  // A name of blanks only counts as missing. Field 2 then falls back to the id, without its market
  // in mode 0 ("1234") and with it in mode 3 ("1234.XY").
  std::memset(blank.m_szName, ' ', 48);
  std::memset(blank.m_szAttr155, 0, sizeof blank.m_szAttr155);
  // A zero in this date shows "", while a zero in m_nDate183, which the full record has, shows
  // "--".
  blank.m_nDate182 = 0;
  blank.m_nDate183 = 20240102;
  blank.m_nAttr172 = int32_t(NO_VALUE);
  BaseAttr wide = AttributeRecord();  // a five-digit year, a year 1 with no month or day
  // Dates are year * 10000 + month * 100 + day. 100000102 splits into year 10000 and 0102, and the
  // 10000 on the next line into year 1 with month and day 00, which are printed as they are and
  // not refused.
  wide.m_nDate182 = 100000102;
  wide.m_nDate183 = 10000;
  struct {
    const BaseAttr* attr;
    int field;
    int mode;
    const char* want;
  } cases[] = {
      {&full, 1, 0, "1234"},         {&full, 1, 1, "1234.XY"},        {&full, 2, 0, "ACME CORP"},
      {&blank, 2, 0, "1234"},        {&blank, 2, 3, "1234.XY"},       {&full, 155, 1, "LONG NAME"},
      {&full, 157, 1, "ACME CORP"},  {&blank, 155, 1, "1234"},        {&blank, 164, 0, "1234"},
      {&full, 136, 0, "ABCD"},       {&full, 184, 0, "PRODCD"},       {&full, 81, 0, "USD"},
      {&full, 182, 0, "2024/03/15"}, {&full, 183, 0, "--"},           {&blank, 182, 0, ""},
      {&blank, 183, 0, "2024/01/02"}, {&full, 172, 0, "55"},          {&blank, 172, 0, ""},
      {&wide, 182, 0, "10000/01/02"}, {&wide, 183, 0, "0001/00/00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.field) + " mode " + std::to_string(c.mode));
    CStockAttr key;
    key = *c.attr;
    CString text = "stale";
    // These fields come from the key's attributes: the 12345 passed as the value appears in none
    // of the expected texts.
    key.GetFieldString(Field(c.field), 12345, text, c.mode);
    EXPECT_EQ(text, c.want);
  }
}

TEST_F(FormatTest, DoubleVolumes) {
  // The value is divided by the divisor and shown with the given decimals: 12345.0 / 1000 gives
  // "12.345". Type 12 with sub type 602 ignores the decimals and cuts to whole units, so 12999.7 /
  // 1000 = 12.9997 shows "12". A zero divisor or a field that is not a volume leaves the text as
  // it was.
  struct {
    KeyShape key;
    int field;
    long divisor;
    int decimals;
    double value;
    const char* want;
  } cases[] = {
      {{}, 22, 1000, 3, 12345.0, "12.345"},
      {{}, 858, 1000, 0, 12000.0, "12"},
      {{}, 229, 1000, 3, 0.0, "0"},
      {{.symbolType = 12, .subType = 602}, 13, 1000, 3, 12999.7, "12"},
      {{}, 48, 1000, 3, 12345.0, "keep"},  // not a volume field
      {{}, 22, 0, 3, 12345.0, "keep"},     // no unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.field));
    CStockAttr key = MakeKey(c.key);
    CString text = "keep";
    key.GetFieldString(Field(c.field), c.divisor, c.decimals, c.value, text);
    EXPECT_EQ(text, c.want);
  }
}

TEST_F(FormatTest, EmergingStockFormats) {
  CStockAttr emerging = MakeKey({.symbolType = 12});
  CStockAttr lots602 = MakeKey({.symbolType = 12, .subType = 602});
  CStockAttr plain = MakeKey({});
  // The format depends on the value as well as the field: a fraction gets three decimals and a
  // whole number none, but field 180 keeps two even for 2.0. Sub type 602 gets "%.0f" even for 1.5
  // and even for field 48, which has no format otherwise. Other symbol types get an empty format.
  EXPECT_EQ(emerging.GetEMGStockFormat(22, 1.5), "%.3f");
  EXPECT_EQ(emerging.GetEMGStockFormat(689, 2.0), "%.0f");
  EXPECT_EQ(emerging.GetEMGStockFormat(180, 2.0), "%.2f");
  EXPECT_EQ(emerging.GetEMGStockFormat(48, 1.5), "");
  EXPECT_EQ(lots602.GetEMGStockFormat(48, 1.5), "%.0f");
  EXPECT_EQ(plain.GetEMGStockFormat(22, 1.5), "");
}

}  // namespace

namespace {

// Both routes to the text must replace the stale content with dashes, and the direct call must
// also return NO_VALUE.
TEST_F(FormatTest, InfoServiceWithoutDocumentsShowsDashes) {
  CStockAttr key = MakeKey({.exchID = 2});
  for (int field : {179, 186}) {
    SCOPED_TRACE(field);
    CString text = "stale";
    key.GetFieldString(Field(field), 0, text, 0);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(key.GetStockInfoString(Field(field), text), NO_VALUE);
  }
}

// The texts come from the source the info service installs: the request
// carries the exchange and the id without its market; a zero answer, an
// empty text or no source at all show "--".
TEST_F(FormatTest, InfoServiceTextsComeFromTheInstalledSource) {
  // Static, so that the callbacks below can record into it without capturing anything.
  static struct {
    Field field;
    int exchange;
    std::string symbol;
    int drops = 0;
  } asked;
  // Plays three outcomes: 179 succeeds with a text, 186 reports success but gives an empty text,
  // and 169 returns zero. The last two must look the same to the caller.
  const auto answer = [](Field f, int exchange, const CString& symbol, CString& text) {
    asked.field = f;
    asked.exchange = exchange;
    asked.symbol = symbol.str();
    if (f == Field(179)) text = "17123.5";
    if (f == Field(186)) text = "";
    return f == Field(169) ? 0 : 1;
  };
  // The call hands back the source that was installed before; it is put back at the end so that
  // later tests do not meet these callbacks.
  const auto saved = zustock::detail::SetInfoSource({answer, [] { ++asked.drops; }});
  CStockAttr key = MakeKey({.id = "2330.TW", .exchID = 2});
  CString text;
  // The return value is the length of the text: "17123.5" has 7 characters.
  EXPECT_EQ(key.GetStockInfoString(Field(179), text), 7);
  EXPECT_EQ(text, "17123.5");
  EXPECT_EQ(asked.field, Field(179));
  EXPECT_EQ(asked.exchange, 2);
  EXPECT_EQ(asked.symbol, "2330");
  for (int field : {169, 186}) {
    SCOPED_TRACE(field);
    text = "stale";
    EXPECT_EQ(key.GetStockInfoString(Field(field), text), NO_VALUE);
    EXPECT_EQ(text, "--");
  }
  // Finishing the library calls the source's second callback exactly once.
  zustock::detail::FinishLibrary();
  EXPECT_EQ(asked.drops, 1);

  zustock::detail::SetInfoSource({});
  text = "stale";
  EXPECT_EQ(key.GetStockInfoString(Field(179), text), NO_VALUE);
  EXPECT_EQ(text, "--");
  zustock::detail::FinishLibrary();  // nothing to drop
  zustock::detail::SetInfoSource(saved);
}

// Reaches the protected helpers a derived key uses.
class DerivedKey : public CStockAttr {
 public:
  using CStockAttr::FindInnerValueSpreadOf;
  using CStockAttr::GetStringFromLong;
  using CStockAttr::operator=;
};

TEST_F(FormatTest, TextFromAnAddress) {
  DerivedKey key;
  // Reading stops at the NUL, so the Z bytes never show, and the blank before it is trimmed: "AB",
  // length 2.
  char field[8] = {'A', 'B', ' ', '\0', 'Z', 'Z', 'Z', 'Z'};
  CString text = "keep";
  // A zero address or a zero width is refused with NO_VALUE and the text is kept. That differs
  // from a field of blanks, which is read, returns length 0 and empties the text.
  EXPECT_EQ(key.GetStringFromLong(0, text, 8), NO_VALUE);
  EXPECT_EQ(key.GetStringFromLong(reinterpret_cast<long>(field), text, 0), NO_VALUE);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(key.GetStringFromLong(reinterpret_cast<long>(field), text, 8), 2);
  EXPECT_EQ(text, "AB");
  // No NUL here, so only the width passed in ends the read.
  char blanks[4] = {' ', ' ', ' ', ' '};
  EXPECT_EQ(key.GetStringFromLong(reinterpret_cast<long>(blanks), text, 4), 0);
  EXPECT_EQ(text, "");
}

TEST_F(FormatTest, InnerValueSpreadAgainstACompanion) {
  DerivedKey warrant;
  warrant = MakeKey({.symbolType = 9, .decimal = 3, .spreadType = 999});
  CStockAttr spot = MakeKey({.decimal = 2, .spreadType = 1});
  int decimals = -1, stepDecimals = -1;
  // Without a companion the out parameters are not written either, so both keep their -1.
  EXPECT_EQ(warrant.FindInnerValueSpreadOf(nullptr, 1000, &decimals, &stepDecimals), NO_VALUE);
  EXPECT_EQ(decimals, -1);
  // At 10.00 the companion's step is 0.05, or 5 in its two decimals. The warrant has three
  // decimals, so the step is scaled by 10 to 50. The outputs give the warrant's decimals and the
  // step's.
  EXPECT_EQ(warrant.FindInnerValueSpreadOf(&spot, 1000, &decimals, &stepDecimals), 50);  // 10 x 5
  EXPECT_EQ(decimals, 3);
  EXPECT_EQ(stepDecimals, 2);
  DerivedKey coarse;
  coarse = MakeKey({.decimal = 1});
  // A key with fewer decimals than its companion cannot hold the companion's step and gets 0, not
  // NO_VALUE. Null out parameters are accepted.
  EXPECT_EQ(coarse.FindInnerValueSpreadOf(&spot, 1000, nullptr, nullptr), 0);
}

}  // namespace
