// The parameter parser: pair lists as the fixed-page row texts write them.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "zustock/ParamParser.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs PairsOf(const CParamParser& p) {
  Pairs out;
  for (int i = 0; i < p.fnGetLength(); ++i) {
    int a = 0, b = 0;
    EXPECT_EQ(p.fnGetParamPair(i, a, b), 1);
    out.emplace_back(a, b);
  }
  return out;
}

TEST(ParamParserTest, TextsGiveTheirPairs) {
  const struct {
    const char* text;
    Pairs want;
  } cases[] = {
      {"10;5,20,30;0", {{10, 5}, {20, 1}, {30, 1}}},
      {"7;", {{7, 1}}},
      {";4", {{0, 4}}},
      {",,1", {{1, 1}}},
      {"", {}},
      {"3;2,10", {{3, 2}, {10, 1}}},
      {"1,,2,", {{1, 1}, {2, 1}}},           // empty items add nothing
      {" 12abc;3x", {{12, 3}}},               // atoi's reading: leading digits count
      {"x;y", {{0, 1}}},
      {"1;2;3", {{1, 2}}},                    // the second part ends at no further ';'
      {"-3;2", {{-3, 2}}},                    // negative numbers come back as they were written
      {"5;-1", {{5, -1}}},
      // Runs of digits beyond the int range stay beyond it instead of wrapping
      // (4294967296 must not read as row 0).
      {"4294967296;4294967297", {{INT_MAX, INT_MAX}}},
      {"99999999999999999999999;1", {{INT_MAX, 1}}},
      {"-99999999999999999999999", {{INT_MIN, 1}}},
      {"2147483647;-2147483648", {{INT_MAX, INT_MIN}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CParamParser p;
    EXPECT_EQ(p.fnParseParam(c.text), 1);
    EXPECT_EQ(PairsOf(p), c.want);
  }
}

TEST(ParamParserTest, ParsingAppendsAndIndexesOutsideTheListsAreRefused) {
  CParamParser p;
  p.fnParseParam("1;2");
  p.fnParseParam("3");
  EXPECT_EQ(PairsOf(p), (Pairs{{1, 2}, {3, 1}}));
  int a = 77, b = 88;
  EXPECT_EQ(p.fnGetParamPair(-1, a, b), 0);
  EXPECT_EQ(p.fnGetParamPair(p.fnGetLength(), a, b), 0);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(77, 88));
  // Lists of unequal length (the host may add to them) pair up to the shorter.
  p.m_aFirst.Add(9);
  EXPECT_EQ(p.fnGetLength(), 2);
}

}  // namespace
