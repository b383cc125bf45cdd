// Trading sections: HHMMhhmm values as the engine keeps them, decoded to
// seconds of the day, an end before the start falling on the next day.
#include <gtest/gtest.h>

#include "wire/TradeSection.h"

namespace {

using zustock::detail::DecodeSection;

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
  }
}

}  // namespace
