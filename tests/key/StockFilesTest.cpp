#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HangGuard.h"
#include "engine/ZuLogMgr.h"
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
    EXPECT_EQ(key.fnStockDataSetInt("Zoom", 4), key.fnStockDataSetInt("Zoom", 4));
    key.fnStockDataArrayAddInt("Cols", 7);
    key.fnStockDataArrayAddString("Notes", "a b");
    key.fnSymbolTypeSetInt("Width", 9);
    key.fnUpdateStockFile();
    key.fnUpdateSymbolFile();
  }
  EXPECT_TRUE(fs::exists(Store("23/2330.TW")));
  EXPECT_TRUE(fs::exists(Store("Sy/Symbol_3.dat")));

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
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    if (std::string(what) == "FIFO") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", path);
    }
    CStockKey key;
    int setup = 0;
    EXPECT_TRUE(zutest::ReturnsWithoutBlocking([&] { setup = key.Setup("2330.TW"); })) << "Setup waited on the store";
    EXPECT_EQ(setup, 1);
    key.fnStockDataSetInt("Zoom", 4);
    EXPECT_EQ(key.fnUpdateStockFile(), 0);
    EXPECT_FALSE(fs::is_regular_file(path));
  }
}

// Every id has a file of its own: none shares the file of a symbol-type
// store, of another id, or of what the store writes beside a file (the
// kept copy of a damaged one, a write under way). Ordinary ids keep the
// file names they always had.
TEST_F(StockFilesTest, StoreFilesAreOneToOneWithIds) {
  const struct {
    const char* id;
    const char* file;
  } cases[] = {
      {"2330.TW", "23/2330.TW"},
      {"2330.TW.bad", "23/2330.TW%2Ebad"},
      {"Symbol_3.dat", "Sy/Symbol%5F3.dat"},
      {"Symbol%5F3.dat", "Sy/Symbol%255F3.dat"},
      {"A_B", "A%/A%5FB"},
      {"A%5FB", "A%/A%255FB"},
      {"2330.TW.tmp.AbC123", "23/2330.TW%2Etmp.AbC123"},
      {".bad", "%2/%2Ebad"},
      {"TXO202108C17200.TF", "TX/TXO202108C17200.TF"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CStockKey key;
    key.fnLoadStockFile(cases[i].id);
    key.fnStockDataSetInt("who", int(i));
    EXPECT_EQ(key.fnUpdateStockFile(), 1) << cases[i].id;
  }
  {
    CStockKey key;
    key.fnLoadSymbolFile(3);
    key.fnSymbolTypeSetInt("who", 99);
    EXPECT_EQ(key.fnUpdateSymbolFile(), 1);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_TRUE(fs::is_regular_file(Store(cases[i].file)));
    CStockKey key;
    key.fnLoadStockFile(cases[i].id);
    int who = -1;
    EXPECT_NE(key.fnStockDataGetInt("who", who), 0);
    EXPECT_EQ(who, int(i));
  }
  CStockKey type;
  type.fnLoadSymbolFile(3);
  int who = -1;
  EXPECT_NE(type.fnSymbolTypeGetInt("who", who), 0);
  EXPECT_EQ(who, 99);

  // 2330.TW's damaged file is kept aside without touching 2330.TW.bad's store.
  std::ofstream(Store("23/2330.TW"), std::ios::trunc) << "not a store";
  CStockKey damaged;
  damaged.fnLoadStockFile("2330.TW");
  EXPECT_TRUE(fs::is_regular_file(Store("23/2330.TW.bad")));
  CStockKey other;
  other.fnLoadStockFile("2330.TW.bad");
  EXPECT_NE(other.fnStockDataGetInt("who", who), 0);
  EXPECT_EQ(who, 1);
}

// A refused id is logged whole and escaped: a line break in it cannot
// forge a log line, a NUL cannot cut it short.
TEST_F(StockFilesTest, RefusedIdIsLoggedEscaped) {
  DeleteLogMgr();  // the log goes under this test's root
  CStockKey key;
  key.fnLoadStockFile(CString(std::string_view("a\n2024-01-31 09:30:00.000\t64\tX\0tail", 35)));
  std::string log;
  for (const auto& e : fs::directory_iterator(root_ / "Log")) {
    std::ifstream in(e.path());
    log.append(std::istreambuf_iterator<char>(in), {});
  }
  DeleteLogMgr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("refused store file name \"a\\n2024-01-31 09:30:00.000\\t64\\tX\\x00tail\""), std::string::npos)
      << log;
}

}  // namespace
