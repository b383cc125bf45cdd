/*
 * Checks how the module finds its folder, looks up embedded resources and reaches its host. The
 * folder comes from the running executable unless ZUSTOCK_HOME overrides it; resources are entered
 * by constructing a registrar; messages and strings go through a table of host callbacks, with
 * fixed answers when none is installed. All three rest on process-wide state, so the tests restore
 * it for those that run after them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "zustock/platform/CString.h"
#include "zustock/platform/Host.h"
#include "zustock/platform/Module.h"
#include "zustock/platform/Resource.h"

namespace {

TEST(ModuleFolder, ProgramFolderAndOverride) {
  // An inherited value would take the place of the program folder, so it has to go before the
  // first comparison.
  unsetenv("ZUSTOCK_HOME");
  char exe[4096] = {};
  // readlink adds no terminator; the zeroed array and the byte held back keep exe a proper C
  // string.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string want(exe);
  want.erase(want.rfind('/'));
  EXPECT_EQ(std::string(GetModuleFolder().GetString()), want);
  EXPECT_EQ(std::string(GetModuleFilePath().GetString()), std::string(exe));

  // Trailing slashes are dropped, except that a lone / stays, since stripping it would leave no
  // path.
  struct {
    const char* home;
    const char* folder;
  } cases[] = {{"/tmp/zu-home", "/tmp/zu-home"}, {"/tmp/zu-home//", "/tmp/zu-home"}, {"/", "/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home);
    setenv("ZUSTOCK_HOME", c.home, 1);  // read on every call
    EXPECT_EQ(GetModuleFolder(), c.folder);
  }
  setenv("ZUSTOCK_HOME", "/tmp/zu-home/", 1);
  // The variable replaces the folder alone: the file name is still the program's, joined by a
  // single slash although the value ends in one.
  EXPECT_EQ(GetModuleFilePath(), "/tmp/zu-home/test_platform");
  unsetenv("ZUSTOCK_HOME");
}

const char kTable[] = "<Spread/>";
// Registered during static initialization, before the tests run. The size leaves out the literal's
// terminator, giving 9.
const ZuResourceRegistrar kTableResource("TESTFILE", 42, kTable, sizeof kTable - 1);

TEST(Resources, FindRegistered) {
  const char* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ZuFindResource("TESTFILE", 42, &data, &size));
  EXPECT_EQ(std::string(data, size), "<Spread/>");
  EXPECT_FALSE(ZuFindResource("TESTFILE", 43, &data, &size));
  // The type name is matched with regard to case.
  EXPECT_FALSE(ZuFindResource("testfile", 42, &data, &size));
  EXPECT_FALSE(ZuFindResource(nullptr, 42, &data, &size));
  EXPECT_EQ(size, 9u);  // untouched by the misses
  // A second registration under the same type and number takes the place of the first.
  ZuResourceRegistrar replace("TESTFILE", 42, "x", 1);
  ASSERT_TRUE(ZuFindResource("TESTFILE", 42, &data, &size));
  EXPECT_EQ(std::string(data, size), "x");
  ZuResourceRegistrar restore("TESTFILE", 42, kTable, sizeof kTable - 1);
  EXPECT_NE(ZuGetModuleInstance(), nullptr);
}

TEST(HostServices, DefaultsWithoutAHost) {
  zuStockSetHostServices(nullptr);
  std::string logged;
  ZuSetUnansweredMessageHook([&](const char* line) { logged = line; });
  EXPECT_FALSE(ZuPostMessage(nullptr, 1124, 32, 1));
  // Answered at once; the text goes to the hook.
  EXPECT_EQ(ZuMessageBox(nullptr, "Volatility value is unreasonable:1000.5", "Caption", MB_YESNO), IDNO);
  EXPECT_EQ(logged, "Caption: Volatility value is unreasonable:1000.5");
  // The hook holds a reference to logged, so it must be removed before that string goes out of
  // scope.
  ZuSetUnansweredMessageHook(nullptr);
  EXPECT_EQ(ZuMessageBox(nullptr, nullptr, nullptr, MB_YESNO), IDNO);
  for (UINT id : {40700u, 40055u, 64612u, 64613u}) {
    SCOPED_TRACE(id);
    // Old text in the output shows that a failed load empties it rather than leaving it alone.
    CString text("stale");
    EXPECT_FALSE(ZuLoadString(id, text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(text.LoadString(id));
  }
}

// The callbacks below capture nothing, so static members carry the posted values back to the test.
struct Posted {
  static inline UINT msg = 0;
  static inline LPARAM lParam = 0;
};

TEST(HostServices, HostSupplied) {
  ZuHostServices services{};
  services.postMessage = [](HWND, UINT msg, WPARAM, LPARAM lParam) {
    Posted::msg = msg;
    Posted::lParam = lParam;
    return true;
  };
  services.messageBox = [](HWND, const char*, const char*, UINT) { return IDYES; };
  services.loadString = [](UINT id, CString& out) {
    // Knowing a single id lets the test cover both a host that supplies the text and one that
    // declines.
    if (id != 40700) return false;
    out = "Market";
    return true;
  };
  zuStockSetHostServices(&services);
  EXPECT_TRUE(ZuPostMessage(nullptr, 1124, 34, 7));
  EXPECT_EQ(Posted::msg, 1124u);
  EXPECT_EQ(Posted::lParam, 7);
  EXPECT_EQ(ZuMessageBox(nullptr, "t", "c", MB_YESNO), IDYES);
  CString text;
  EXPECT_TRUE(text.LoadString(40700));
  EXPECT_EQ(text, "Market");
  EXPECT_FALSE(text.LoadString(40055));
  // The table is local to this test, so the host is taken out before it ends; posting then fails
  // again as it did without one.
  zuStockSetHostServices(nullptr);
  EXPECT_FALSE(ZuPostMessage(nullptr, 1124, 34, 7));
}

}  // namespace
