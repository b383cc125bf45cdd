// User settings lookup in "<root>/User/Settings.ini".
#include <cstring>

#include <gtest/gtest.h>

#include "TempHome.h"
#include "engine/UserSettings.h"

namespace {

using zustock::test::TempHome;
using zustock::test::WriteText;

// Line ends mix CRLF and LF, and blanks surround some keys, signs and values, so a match depends
// on trimming. Keys above the first header belong to section "". RTVer occurs there with 1 and
// under Quote with 2, so a lookup that ignored the section would show up.
const char kSettings[] =
    "; settings of this user\r\n"
    "RTVer = 1\r\n"
    "Empty=\n"
    "[Quote]\n"
    "  rtver=2  \n"
    "Color=red=dark\n"
    "# RTVer=9\n"
    "[broken\n"
    "Tail=x\n";

TEST(UserSettings, FindsKeysBySectionIgnoringCase) {
  struct {
    const char* section;
    const char* key;
    bool found;
    const char* want;
  } cases[] = {
      {"", "RTVer", true, "1"},
      {"", "rtver", true, "1"},
      {"", "Empty", true, ""},
      {"quote", "RTVer", true, "2"},
      {"Quote", "Color", true, "red=dark"},
      {"Quote", "Tail", true, "x"},  // a line without ']' is no section header
      {"", "Color", false, ""},
      {"Other", "RTVer", false, ""},
      {"", "# RTVer", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key);
    std::string value;
    EXPECT_EQ(zustock::detail::FindUserSetting(kSettings, c.section, c.key, value), c.found);
    // On a miss the value must still be empty, as every false row wants "".
    EXPECT_EQ(value, c.want);
  }
}

TEST(UserSettings, CopiesTheValueIntoTheBuffer) {
  TempHome home;
  char buffer[1024] = {};
  EXPECT_EQ(ZUSGetUserExtraValue("", "RTVer", buffer, sizeof buffer), 0) << "no settings file";
  EXPECT_STREQ(buffer, "");

  // The file appears after a first lookup has failed, so the next call must not answer from that
  // earlier miss.
  WriteText(home.Path() + "/User/Settings.ini", kSettings);
  EXPECT_EQ(ZUSGetUserExtraValue("", "RTVer", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "1");
  // A null section reads like "".
  EXPECT_EQ(ZUSGetUserExtraValue(nullptr, "RTVer", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "1");

  char small[4];
  // The fill makes sure the NUL comes from the call. "red=dark" has 8 characters, so 4 bytes take
  // "red" and the NUL, and the result is still 1.
  std::memset(small, 'z', sizeof small);
  EXPECT_EQ(ZUSGetUserExtraValue("Quote", "Color", small, sizeof small), 1);
  EXPECT_STREQ(small, "red") << "cut to size - 1 and ended with a NUL";

  std::strcpy(buffer, "stale");
  EXPECT_EQ(ZUSGetUserExtraValue("", "Missing", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "") << "an absent setting reads as empty";

  // Size 1 has room for the NUL alone, yet the setting counts as found.
  char one = 'z';
  EXPECT_EQ(ZUSGetUserExtraValue("", "RTVer", &one, 1), 1);
  EXPECT_EQ(one, '\0');
  // RTVer is in the file, so these zeros come from the unusable size, key or buffer.
  EXPECT_EQ(ZUSGetUserExtraValue("", "RTVer", buffer, 0), 0);
  EXPECT_EQ(ZUSGetUserExtraValue("", nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(ZUSGetUserExtraValue("", "RTVer", nullptr, 10), 0);
}

}  // namespace
