// Trading sections: HHMMhhmm values as the engine keeps them, decoded to
// seconds of the day, an end before the start falling on the next day.
#include <gtest/gtest.h>

#include "wire/TradeSection.h"

namespace {

using zustock::detail::DecodeSection;
using zustock::detail::SectionValue;

TEST(TradeSectionTest, DecodesToSecondsAcrossMidnight) {
  struct Case {
    long value, start, end;
  } const cases[] = {
      {8451345, 8 * 3600 + 45 * 60, 13 * 3600 + 45 * 60},   // a day section
      {9001330, 9 * 3600, 13 * 3600 + 30 * 60},
      {15000500, 15 * 3600, 29 * 3600},                     // a night section ends the next day
      {21000000, 21 * 3600, 24 * 3600},                     // ends at midnight
      {1000, 0, 10 * 3600},                                 // starts at midnight: 00:00 to 10:00
      {9000900, 9 * 3600, 9 * 3600},                        // empty: the end is not moved
  };
  for (const Case& c : cases) {
    const auto s = DecodeSection(c.value);
    EXPECT_EQ(s.start, c.start) << c.value;
    EXPECT_EQ(s.end, c.end) << c.value;
    const auto back = DecodeSection(SectionValue(s.start, s.end));
    EXPECT_EQ(back.start, c.start) << c.value;
    EXPECT_EQ(back.end, c.end) << c.value;
  }
}

TEST(TradeSectionTest, WritesAnEndAtOrAfterMidnight) {
  struct Case {
    long start, end, value;
  } const cases[] = {
      {15 * 3600, 29 * 3600, 15000500},                         // crossing: the next day's time
      {15 * 3600, 24 * 3600, 15002400},                         // at midnight: 2400, not 0000
      {0, 5 * 3600, 500},                                       // the part after midnight
      {8 * 3600 + 45 * 60 + 59, 13 * 3600 + 45 * 60, 8451345},  // seconds dropped
  };
  for (const Case& c : cases) EXPECT_EQ(SectionValue(c.start, c.end), c.value) << c.value;
}

}  // namespace
