// Value checks, the double-to-long conversion and the minute test.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/DataCheck.h"

namespace {

using TADataUtil::CDataCheckUtil;

// The accepted dates share no format: 1, the calendar form 20240131 and the epoch-like 1706659200
// all pass, so the check does not look for a real calendar day. Zero, a negative number and
// NO_VALUE are refused.
TEST(DataCheck, IsDateValid) {
  struct {
    long in;
    bool want;
  } cases[] = {
      {NO_VALUE, false}, {0, false}, {-1, false}, {1, true}, {20240131, true}, {1706659200, true},
      {long(INT32_MAX) + 1, true},  // a 64-bit time stays usable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CDataCheckUtil::IsDateValid(c.in), c.want);
  }
}

// A zero or negative price passes only where the symbol type is 6 and the subtype is 1 together.
// Changing one of them is enough to refuse it: 0 with 6/0 fails, and so does -5 with 7/1. NO_VALUE
// is refused even for 6/1.
TEST(DataCheck, IsPriceValid) {
  struct {
    long price;
    int symbolType;
    int subType;
    bool want;
  } cases[] = {
      {NO_VALUE, 1, 0, false}, {0, 1, 0, false},  {-5, 1, 0, false}, {1, 1, 0, true},
      {NO_VALUE, 6, 1, false}, {0, 6, 1, true},   {-5, 6, 1, true},  {5, 6, 1, true},
      {0, 6, 0, false},        {-5, 7, 1, false}, {0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " type " << c.symbolType << "/" << c.subType);
    EXPECT_EQ(CDataCheckUtil::IsPriceValid(c.price, c.symbolType, c.subType), c.want);
  }
}

// NaN compares false with every number, so a bare "less than zero" test would let it through. The
// table therefore pins NaN and infinity beside the plain negative.
TEST(DataCheck, IsVolumeValid) {
  struct {
    double in;
    bool want;
  } cases[] = {
      {0.0, true},
      {12345.0, true},
      {-1.0, false},
      {NO_VALUE_DOUBLE, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {std::numeric_limits<double>::infinity(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CDataCheckUtil::IsVolumeValid(c.in), c.want);
  }
}

// The largest long, 2^63 - 1, has no exact double, so the upper bound has to exclude 2^63 itself,
// while -2^63 is exact and still converts.
TEST(DataTypeConvert, DoubleToLong) {
  struct {
    double in;
    bool truncate;
    bool want_ok;
    long want;
  } cases[] = {
      {2.5, false, true, 3},
      {-2.5, false, true, -3},  // half away from zero
      {2.4999, false, true, 2},
      {1234567890123.6, false, true, 1234567890124},
      {2.9, true, true, 2},
      {-2.9, true, true, -2},
      {0.0, false, true, 0},
      {9.3e18, false, false, NO_VALUE},
      {-9.3e18, false, false, NO_VALUE},
      {std::numeric_limits<double>::quiet_NaN(), false, false, NO_VALUE},
      {std::numeric_limits<double>::infinity(), true, false, NO_VALUE},
      // Truncation at the ends of a long.
      {-9223372036854775808.0, true, true, std::numeric_limits<long>::min()},
      {9223372036854775808.0, true, false, NO_VALUE},
      {-9223372036854777856.0, true, false, NO_VALUE},  // the next double below -2^63
      {std::numeric_limits<double>::quiet_NaN(), true, false, NO_VALUE},
      {-0.5, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << (c.truncate ? " truncated" : " rounded"));
    // The start value 99 is no expected result, so a failed conversion must really write NO_VALUE
    // and cannot just leave the output alone.
    long out = 99;
    EXPECT_EQ(CDataTypeConvert::DoubleToLong(c.in, c.truncate, out), c.want_ok);
    EXPECT_EQ(out, c.want);
  }
}

TEST(FrequencyUtility, IsMinHoldsForTheMinuteFrequenciesOnly) {
  for (int f = -1; f <= 40; ++f) {
    SCOPED_TRACE(f);
    // The wanted set is spelled out here independently of IsMin. The gaps matter as much as the
    // ranges: 8 to 16 and 25 lie between minute values and must answer false.
    bool minute = (f >= 2 && f <= 7) || (f >= 17 && f <= 24) || f == 26;
    EXPECT_EQ(CFrequencyUtility::IsMin(static_cast<FrequencyType>(f)), minute);
  }
}

}  // namespace
