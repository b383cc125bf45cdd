// The integer texts of scaled numbers against the double conversion that
// wrote them before (kept below as the reference, as it was): every value
// in +-10^6, the edges and random 32-bit values, for every decimal point
// and decimal count 0..9, cut and rounded, plain and with exchange 12's
// stripping of trailing zeros. One test per decimal point, so ctest runs
// them side by side.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "attr/ScaledNumber.h"

namespace {

// ---- the reference: the double conversion ------------------------------------

namespace reference {

constexpr size_t kTextCapacity = 128;
constexpr long kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int kMaxCutExponent = 18;

long PowerOfTen(int n) { return n >= 0 && n <= 9 ? kPowersOfTen[n] : 1; }

size_t PrintFixed(double d, int dec, char* buffer) {
  if (dec >= 0) {
    std::to_chars_result r = std::to_chars(buffer, buffer + kTextCapacity - 1, d, std::chars_format::fixed, dec);
    if (r.ec == std::errc()) {
      *r.ptr = '\0';
      return size_t(r.ptr - buffer);
    }
  }
  int n = std::snprintf(buffer, kTextCapacity, "%.*f", dec, d);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return size_t(n) < kTextCapacity ? size_t(n) : kTextCapacity - 1;
}

double NudgeFor(int dec) {
  constexpr int kLongestPlainNudge = 5;
  if (dec <= kLongestPlainNudge) return 0.000001;
  double nudge = 0.01;
  for (int i = 0; i < dec && nudge > 1e-300; ++i) nudge /= 10.0;
  return nudge;
}

size_t FormatScaled(long v, int dp, int dec, bool cut, char* buffer) {
  if (cut) {
    int k = dp - dec;
    if (k > kMaxCutExponent) {
      v = 0;
    } else if (k > 0) {
      long n = 1;
      for (int i = 0; i < k; ++i) n *= 10;
      v -= v % n;
    }
  }
  double d = dp == 0 ? double(v) : double(v) / double(PowerOfTen(dp));
  double nudge = NudgeFor(dec);
  d = d >= 0 ? d + nudge : d - nudge;
  return PrintFixed(d, dec, buffer);
}

}  // namespace reference

// ---- the comparison ---------------------------------------------------------------

using zustock::detail::FormatScaledRounded;
using zustock::detail::FormatScaledTruncated;
using zustock::detail::StripTrailingZeros;

// The double form rounds v / 10^dp + nudge; in units of 10^-dp the nudge
// is 10^(dp - 6) up to five decimals, 10^(dp - dec - 2) from six on (0
// when below one unit).
long NudgeUnits(int dp, int dec) {
  const int k = dec <= 5 ? dp - 6 : dp - dec - 2;
  if (k < 0) return 0;
  long n = 1;
  for (int i = 0; i < k; ++i) n *= 10;
  return n;
}

struct Tally {
  long compared = 0;
  long nudgedUp = 0;     // rounded texts where the double form's nudge carried
  long binaryDigits = 0;  // texts where the double form printed its binary error
};

// The exact text of v / 10^dp with dec >= dp decimals, built apart from
// the code under test: the digits of |v|, the point, zeros.
std::string ExactText(long v, int dp, int dec) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (int(digits.size()) <= dp) digits.insert(0, size_t(dp + 1) - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - size_t(dp));
  if (dec > 0) text += "." + digits.substr(digits.size() - size_t(dp)) + std::string(size_t(dec - dp), '0');
  return v < 0 ? "-" + text : text;
}

// The differences the double form makes, each with the text that shows
// the integer one right:
// - rounded: the nudge carries a value lying below a midpoint over it;
//   the double text is the integer text of the value moved by the nudge;
// - nothing cut or rounded (dec > dp): the double cannot hold the value
//   to dec decimals and its text shows the binary error (214748364.7 as
//   ...69999999); the integer text is the exact one, and the double text
//   reads back as the double of the value.
bool ExplainedDifference(long v, int dp, int dec, bool cut, const char* want, const char* got, Tally& tally) {
  const long nudge = NudgeUnits(dp, dec);
  if (!cut && nudge > 0) {
    char nudged[128];
    FormatScaledRounded(v < 0 ? v - nudge : v + nudge, dp, dec, nudged);
    if (std::strcmp(want, nudged) == 0) {
      ++tally.nudgedUp;
      return true;
    }
  }
  if (dec > dp && ExactText(v, dp, dec) == got &&
      std::strtod(want, nullptr) == double(v) / double(reference::PowerOfTen(dp))) {
    ++tally.binaryDigits;
    return true;
  }
  return false;
}

// Compares one value in both forms, plain and stripped.
void Compare(long v, int dp, int dec, Tally& tally) {
  char want[128], got[128];
  const bool bothForms = dec < dp;  // with dec >= dp both forms are one
  for (int form = 0; form < (bothForms ? 2 : 1); ++form) {
    const bool cut = form == 0;
    const size_t wantLength = reference::FormatScaled(v, dp, dec, cut, want);
    const size_t gotLength = cut ? FormatScaledTruncated(v, dp, dec, got) : FormatScaledRounded(v, dp, dec, got);
    ++tally.compared;
    if (wantLength != gotLength || std::memcmp(want, got, gotLength + 1) != 0) {
      ASSERT_TRUE(ExplainedDifference(v, dp, dec, cut, want, got, tally))
          << (cut ? "cut " : "rounded ") << v << " dp " << dp << " dec " << dec << ": integer " << got
          << ", double " << want;
      continue;
    }
    // Exchange 12 strips the text in its buffer by the returned length.
    const size_t wantStripped = StripTrailingZeros(want, wantLength);
    const size_t gotStripped = StripTrailingZeros(got, gotLength);
    ASSERT_EQ(gotStripped, wantStripped) << v << " dp " << dp << " dec " << dec;
    ASSERT_STREQ(got, want) << v << " dp " << dp << " dec " << dec << " stripped";
  }
}

void CompareAllDecimals(long v, int dp, Tally& tally) {
  for (int dec = 0; dec <= 9; ++dec) Compare(v, dp, dec, tally);
}

std::vector<long> EdgeValues() {
  std::vector<long> edges = {0, 1, -1, INT32_MIN + 1, INT32_MAX, long(INT32_MIN)};  // the last is NO_VALUE
  for (long p = 10; p <= 1000000000L; p *= 10) edges.insert(edges.end(), {p - 1, p + 1, -(p - 1), -(p + 1), p, -p});
  return edges;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer builds are unoptimised: every 7th value of the range and all
// of +-10^4, and an eighth of the random values.
constexpr long kRangeStride = 7;
constexpr int kRandomValues = 1 << 15;
#else
constexpr long kRangeStride = 1;
constexpr int kRandomValues = 1 << 18;
#endif

class ScaledNumberDifferentialTest : public testing::TestWithParam<int> {};

TEST_P(ScaledNumberDifferentialTest, IntegerTextsAreThoseOfTheDoubleConversion) {
  const int dp = GetParam();
  Tally tally;
  for (long v : EdgeValues()) {
    CompareAllDecimals(v, dp, tally);
    if (HasFatalFailure()) return;
  }
  for (long v = -1000000; v <= 1000000; ++v) {
    if (kRangeStride > 1 && v % kRangeStride != 0 && (v < -10000 || v > 10000)) continue;
    CompareAllDecimals(v, dp, tally);
    if (HasFatalFailure()) return;
  }
  // Values of their own for each decimal point: 2.6 million in all.
  std::mt19937 random(20240117u + unsigned(dp));
  for (int i = 0; i < kRandomValues; ++i) {
    CompareAllDecimals(long(int32_t(random())), dp, tally);
    if (HasFatalFailure()) return;
  }
  // Up to five decimal points the nudge never reaches a midpoint.
  if (dp <= 5) {
    EXPECT_EQ(tally.nudgedUp, 0);
  }
  RecordProperty("compared", std::to_string(tally.compared));
  RecordProperty("nudgedUp", std::to_string(tally.nudgedUp));
  RecordProperty("binaryDigits", std::to_string(tally.binaryDigits));
  std::printf("dp %d: %ld texts, %ld rounded up by the nudge, %ld with binary digits\n", dp, tally.compared,
              tally.nudgedUp, tally.binaryDigits);
}

INSTANTIATE_TEST_SUITE_P(DecimalPoints, ScaledNumberDifferentialTest, testing::Range(0, 10));

// The nudge's own difference, one case: 1.004999999 to two decimals.
TEST(ScaledNumberDifferentialTest, RoundedTextsRoundTheExactValue) {
  char text[128];
  FormatScaledRounded(1004999999, 9, 2, text);
  EXPECT_STREQ(text, "1.00");
  reference::FormatScaled(1004999999, 9, 2, false, text);
  EXPECT_STREQ(text, "1.01");  // 1.004999999 + 0.000001 crossed the midpoint
  FormatScaledRounded(1005000000, 9, 2, text);
  EXPECT_STREQ(text, "1.01");
  FormatScaledRounded(-1005000000, 9, 2, text);
  EXPECT_STREQ(text, "-1.01");
}

}  // namespace
