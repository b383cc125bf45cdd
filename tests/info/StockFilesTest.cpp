/*
 * Drives the key-value stores of a CStockKey to disk and back, one store per symbol id and one per
 * symbol type, and checks the files by path under the test's root folder. Values are set on a key,
 * written by the fnUpdate calls, then either read back through a second key or looked for as
 * files. The remaining cases cover ids that must create no file and paths already held by
 * something other than a regular file.
 */
#include <sys/stat.h>

#include <filesystem>

#include "HangGuard.h"
#include "MarketFixture.h"
#include "zustock/StockKey.h"

using zutest::MakeAttr;
namespace fs = std::filesystem;

namespace {

class StockFilesTest : public zutest::MarketTest {
 protected:
  fs::path Store(const char* rest) const { return root_ / "User/Data/StockDat" / rest; }
};

TEST_F(StockFilesTest, StoresPersistUnderTheirFolders) {
  market().AddSymbol(MakeAttr("2330.TW", 3));
  {
    CStockKey key;
    ASSERT_EQ(key.Setup("2330.TW"), 1);
    // Pins only that setting the same value twice returns the same result, not which result.
    EXPECT_EQ(key.fnStockDataSetInt("Zoom", 4), key.fnStockDataSetInt("Zoom", 4));
    key.fnStockDataArrayAddInt("Cols", 7);
    key.fnStockDataArrayAddString("Notes", "a b");
    key.fnSymbolTypeSetInt("Width", 9);
    key.fnUpdateStockFile();
    key.fnUpdateSymbolFile();
  }
  EXPECT_TRUE(fs::exists(Store("23/2330.TW")));
  // The 3 is the symbol type given to MakeAttr.
  EXPECT_TRUE(fs::exists(Store("Sy/Symbol_3.dat")));

  // The first key is gone by now, so this one has to load what was stored.
  CStockKey key;
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  int v = 0;
  EXPECT_NE(key.fnStockDataGetInt("Zoom", v), 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(key.fnStockDataGetSizeOfIntArray("Cols"), 1);
  EXPECT_NE(key.fnStockDataGetIntFromArray("Cols", 0, v), 0);
  EXPECT_EQ(v, 7);
  CString s;
  EXPECT_NE(key.fnStockDataGetStringFromArray("Notes", 0, s), 0);
  EXPECT_EQ(s, "a b");
  EXPECT_NE(key.fnSymbolTypeGetInt("Width", v), 0);
  EXPECT_EQ(v, 9);
}

TEST_F(StockFilesTest, FolderRules) {
  struct {
    // The folder is the id's first two characters, unless one of them is a dot: "1234.XY" goes to
    // 12/, "A.B" stays at the top.
    const char* id;
    const char* file;
  } cases[] = {{"ABCD", "AB/ABCD"}, {"A.B", "A.B"}, {".XY", ".XY"}, {"1234.XY", "12/1234.XY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CStockKey key;
    key.fnLoadStockFile(c.id);
    key.fnStockDataSetInt("k", 1);
    key.fnUpdateStockFile();
    EXPECT_TRUE(fs::exists(Store(c.file)));
  }
}

TEST_F(StockFilesTest, IdsThatCouldLeaveTheFolderTouchNothing) {
  for (const char* id : {"../../evil", "..", ".", "a/b", "x\\y", "ab..cd"}) {
    SCOPED_TRACE(id);
    CStockKey key;
    EXPECT_EQ(key.fnLoadStockFile(id), 1);
    key.fnStockDataSetInt("k", 1);
    key.fnUpdateStockFile();
    int v = 0;
    EXPECT_NE(key.fnStockDataGetInt("k", v), 0);  // the store still works in memory
  }
  size_t files = 0;
  // Files directly in a Log folder don't count, as logging may write there.
  for (const auto& e : fs::recursive_directory_iterator(root_))
    if (e.is_regular_file() && e.path().parent_path().filename() != "Log") ++files;
  EXPECT_EQ(files, 0u);
  EXPECT_FALSE(fs::exists(root_.parent_path() / "evil"));
}

// A FIFO or device at a store's path is neither waited on nor read, and
// no write-back replaces it.
TEST_F(StockFilesTest, SpecialFileAtTheStorePathIsLeftAlone) {
  market().AddSymbol(MakeAttr("2330.TW", 3));
  const fs::path path = Store("23/2330.TW");
  for (const char* what : {"FIFO", "link to /dev/zero"}) {
    SCOPED_TRACE(what);
    // Clears the FIFO of the first round, since create_symlink fails on an existing path; a link
    // is removed without touching its target.
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    if (std::string(what) == "FIFO") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", path);
    }
    CStockKey key;
    int setup = 0;
    // A plain open of a FIFO for reading waits for a writer, and /dev/zero never reaches an end.
    EXPECT_TRUE(zutest::ReturnsWithoutBlocking([&] { setup = key.Setup("2330.TW"); })) << "Setup waited on the store";
    EXPECT_EQ(setup, 1);
    key.fnStockDataSetInt("Zoom", 4);
    EXPECT_EQ(key.fnUpdateStockFile(), 0);
    // Follows the link, so it turns true only if a write-back put a real file here.
    EXPECT_FALSE(fs::is_regular_file(path));
  }
}

}  // namespace
