// FormatDouble against printf's "%.*f" of the same double: values on and
// next to halves (whose binary value lies just off them), ratios of
// integers as the depth and amplitude texts make them, signs and zeros,
// large values and random doubles, for 0..7 decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "attr/ScaledNumber.h"
#include "zustock/platform/CString.h"

namespace {

std::string Printf(double d, int dec) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", dec, d);
  return buffer;
}

void ExpectAsPrintf(double d) {
  for (int dec = 0; dec <= 7; ++dec) {
    CString text;
    zustock::detail::FormatDouble(d, dec, text);
    ASSERT_EQ(std::string(text.GetString()), Printf(d, dec)) << "value " << d << ", " << dec << " decimals";
  }
}

TEST(FormatDouble, TheTextOfPrintf) {
  std::vector<double> values = {0.0,     -0.0,   0.5,    1.5,     2.5,     -2.5,   0.125,  0.375,  1.005,
                                2.675,   1.115,  -1.005, 0.045,   99.995,  1e-9,   -1e-9,  0.0049, 123456.785,
                                1e15,    4.5e15, 1e300,  -1e300,  5e-324,  0.015,  -0.015, 9.9999999, 1234.5678};
  for (double v : {0.5, 1.5, 12.345, 0.125})
    values.insert(values.end(), {std::nextafter(v, 0.0), std::nextafter(v, 10.0)});
  for (long a = -300; a <= 300; a += 7)
    for (long b : {1L, 3L, 7L, 8L, 40L, 125L, 999L, 1000L}) {
      values.push_back(double(a) / double(b) * 100.0);
      values.push_back(double(a - b) / double(a + b + 1000) * 100.0);
    }
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<double> wide(-1e7, 1e7);
  for (int i = 0; i < 20000; ++i) values.push_back(wide(random));
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 2000; ++i) {
    const uint64_t b = bits(random);
    double d;
    std::memcpy(&d, &b, sizeof d);
    if (std::isfinite(d)) values.push_back(d);
  }
  for (double d : values) ExpectAsPrintf(d);
}

TEST(FormatDouble, NotANumberAndInfinityAsPrintf) {
  for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    ExpectAsPrintf(d);
}

}  // namespace
