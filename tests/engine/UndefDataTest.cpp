// The key-value store: operations, file round trip, damage and refusal.
#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "TempHome.h"
#include "engine/UndefDataFormat.h"
#include "zustock/UndefData.h"

namespace {

using zustock::test::ListFolder;
using zustock::test::ReadText;
using zustock::test::TempHome;
using zustock::test::WriteText;

// Every byte value, so that escaping is proven for all of them.
std::string AllBytes() {
  // The counter is an int because a char could never reach 256. Byte i stands at position i, the
  // NUL first, so callers have to pass the result on with its length.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty root. Folder
// only composes a path; tests that need the folder to exist create it or let fnUpdateData do so.
class UndefDataTest : public ::testing::Test {
 protected:
  std::string Folder() const { return home.Path() + "/User/Data/StockDat/23"; }
  TempHome home;
};

TEST_F(UndefDataTest, EmptyStoreAnswersZeroAndLeavesOutputs) {
  CzuUndefData store;
  // The outputs start with recognisable values, so that a getter that writes on a miss is caught.
  int value = 77;
  CString text("keep");
  EXPECT_EQ(store.fnGetInt("k", value), 0);
  EXPECT_EQ(store.fnGetIntFromArray("k", 0, value), 0);
  EXPECT_EQ(store.fnGetStringFromArray("k", 0, text), 0);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(store.fnGetSizeOfIntArray("k"), 0);
  EXPECT_EQ(store.fnGetSizeOfStringArray("k"), 0);
  EXPECT_EQ(store.fnRemoveInt("k"), 0);
  EXPECT_EQ(store.fnRemoveIntArray("k"), 0);
  EXPECT_EQ(store.fnRemoveStringArray("k"), 0);
  EXPECT_EQ(store.fnUpdateData(), 0) << "an unbound store has no file to write";
}

// Calls answer 1 when they did something and 0 when the key or index was not there. The same key
// "n" is used for all three kinds throughout, which shows that none of them overwrites or removes
// another.
TEST_F(UndefDataTest, OperationsFollowTheirResultConventions) {
  CzuUndefData store;
  EXPECT_EQ(store.fnSetInt("n", 5), 1);
  EXPECT_EQ(store.fnSetInt("n", -6), 1) << "setting again replaces";
  int value = 0;
  EXPECT_EQ(store.fnGetInt("n", value), 1);
  EXPECT_EQ(value, -6);

  EXPECT_EQ(store.fnArrayAddInt("n", 10), 1) << "ints and int arrays are separate kinds";
  EXPECT_EQ(store.fnArrayAddInt("n", 20), 1);
  EXPECT_EQ(store.fnGetSizeOfIntArray("n"), 2);
  struct {
    int index;
    int want_result;
    int want_value;
  } cases[] = {{0, 1, 10}, {1, 1, 20}, {2, 0, -1}, {-1, 0, -1}, {INT32_MIN, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Set anew for each case, so an index out of range must leave -1 in place and cannot pass on a
    // value from the case before.
    int got = -1;
    EXPECT_EQ(store.fnGetIntFromArray("n", c.index, got), c.want_result);
    EXPECT_EQ(got, c.want_value);
  }

  EXPECT_EQ(store.fnArrayAddString("n", "first"), 1);
  // An empty string is a real element: it counts towards the size and is read with result 1,
  // unlike index 2 below, which answers 0.
  EXPECT_EQ(store.fnArrayAddString("n", ""), 1);
  EXPECT_EQ(store.fnGetSizeOfStringArray("n"), 2);
  CString text;
  EXPECT_EQ(store.fnGetStringFromArray("n", 0, text), 1);
  EXPECT_EQ(text, "first");
  EXPECT_EQ(store.fnGetStringFromArray("n", 1, text), 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(store.fnGetStringFromArray("n", 2, text), 0);

  EXPECT_EQ(store.fnRemoveInt("n"), 1);
  EXPECT_EQ(store.fnRemoveInt("n"), 0);
  EXPECT_EQ(store.fnGetSizeOfIntArray("n"), 2) << "removing the int keeps the array";
  EXPECT_EQ(store.fnRemoveIntArray("n"), 1);
  EXPECT_EQ(store.fnGetSizeOfIntArray("n"), 0);
  EXPECT_EQ(store.fnRemoveStringArray("n"), 1);
  EXPECT_EQ(store.fnGetSizeOfStringArray("n"), 0);
}

// The values are chosen for what a text file with tabs and line feeds could break: separators
// inside keys, empty keys and elements, NUL bytes, both ends of the int range and text that looks
// like an escape.
TEST_F(UndefDataTest, EveryKindRoundTripsThroughTheFile) {
  const std::string bytes = AllBytes();
  // The explicit length carries the key past the NUL in its middle. 24 counts the 23 characters
  // written here and the literal's closing NUL, so the key also ends in a NUL.
  const CString oddKey(std::string("tab\tline\nback\\slash\0nul", 24));
  {
    CzuUndefData store;
    // This store goes out of scope before the second one loads, so what is read back can only have
    // come from the file. Loading first is also what binds the store; without it fnUpdateData has
    // no target.
    ASSERT_EQ(store.fnLoad(CString(Folder() + "/"), "2330.TW"), 1);
    store.fnSetInt("min", INT32_MIN);
    store.fnSetInt("max", INT32_MAX);
    store.fnSetInt("", 3);
    store.fnSetInt(oddKey, 4);
    store.fnArrayAddInt("cols", 7);
    store.fnArrayAddInt("cols", -8);
    store.fnArrayAddInt(oddKey, 9);
    store.fnArrayAddString("names", CString(bytes));
    store.fnArrayAddString("names", "");
    store.fnArrayAddString("names", "\xE5\x8F\xB0\xE7\xA9\x8D");  // UTF-8 text stays as it is
    // The text starts with a literal backslash. If the writer did not double it, the reader would
    // turn the four characters into the letter A.
    store.fnArrayAddString(oddKey, "\\x41 is not an escape here");
    ASSERT_EQ(store.fnUpdateData(), 1);
  }
  CzuUndefData store;
  ASSERT_EQ(store.fnLoad(CString(Folder()), "2330.TW"), 1) << "the folder works with or without '/'";
  int value = 0;
  EXPECT_EQ(store.fnGetInt("min", value), 1);
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_EQ(store.fnGetInt("max", value), 1);
  EXPECT_EQ(value, INT32_MAX);
  EXPECT_EQ(store.fnGetInt("", value), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(store.fnGetInt(oddKey, value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(store.fnGetSizeOfIntArray("cols"), 2);
  EXPECT_EQ(store.fnGetIntFromArray("cols", 1, value), 1);
  EXPECT_EQ(value, -8);
  EXPECT_EQ(store.fnGetIntFromArray(oddKey, 0, value), 1);
  EXPECT_EQ(value, 9);
  ASSERT_EQ(store.fnGetSizeOfStringArray("names"), 3);
  CString text;
  EXPECT_EQ(store.fnGetStringFromArray("names", 0, text), 1);
  EXPECT_EQ(text.str(), bytes);
  EXPECT_EQ(store.fnGetStringFromArray("names", 1, text), 1);
  EXPECT_EQ(text.str(), "");
  EXPECT_EQ(store.fnGetStringFromArray("names", 2, text), 1);
  EXPECT_EQ(text.str(), "\xE5\x8F\xB0\xE7\xA9\x8D");
  EXPECT_EQ(store.fnGetStringFromArray(oddKey, 0, text), 1);
  EXPECT_EQ(text.str(), "\\x41 is not an escape here");
}

TEST_F(UndefDataTest, MissingFileIsAnEmptyStoreAndUpdateCreatesTheFolders) {
  CzuUndefData store;
  EXPECT_EQ(store.fnLoad(CString(Folder() + "/"), "2330.TW"), 1);
  // A missing file counts as a successful load, unlike a damaged one, and the store is bound to
  // the name all the same, so the update below can write it.
  EXPECT_EQ(store.fnGetSizeOfStringArray("x"), 0);
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "loading creates nothing";
  store.fnSetInt("x", 1);
  ASSERT_EQ(store.fnUpdateData(), 1);
  EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"2330.TW"});
}

TEST_F(UndefDataTest, BackslashFolderIsReadAsSlashes) {
  std::string windowsStyle = Folder();
  for (char& c : windowsStyle) {
    if (c == '/') c = '\\';
  }
  // Only the inner separators stay backslashes; the first character is put back so that the path
  // still starts at the root.
  windowsStyle.front() = '/';
  CzuUndefData store;
  ASSERT_EQ(store.fnLoad(CString(windowsStyle + "\\"), "A.B"), 1);
  // The stored folder has forward slashes and no separator at its end, whatever form was passed
  // in.
  EXPECT_EQ(store.GetFolder(), Folder());
  store.fnSetInt("x", 1);
  ASSERT_EQ(store.fnUpdateData(), 1);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/A.B"));
}

// One fault anywhere rejects the whole file: no entry read before the fault may stay in the store.
// The end line counts entries, so "end 2" after one entry fails, and it needs its own line feed,
// so a file cut right after "end 1" fails although the count fits. 2147483648 is one more than an
// int can hold.
TEST_F(UndefDataTest, DamagedFileLoadsEmptyAndIsKeptAside) {
  const std::string header = "ZUUNDEFDATA\t1\n";
  struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not a store", "hello\n"},
      {"empty file", ""},
      {"newer version", "ZUUNDEFDATA\t2\nend\t0\n"},
      {"cut before end", header + "i\tk\t1\n"},
      {"cut inside a line", header + "i\tk\t1\nend\t1"},
      {"wrong count", header + "i\tk\t1\nend\t2\n"},
      {"bad int", header + "i\tk\t1x\nend\t1\n"},
      {"int too big", header + "i\tk\t2147483648\nend\t1\n"},
      {"two values for an int", header + "i\tk\t1\t2\nend\t1\n"},
      {"empty int array", header + "a\tk\nend\t1\n"},
      {"bad escape", header + "s\tk\t\\q\nend\t1\n"},
      {"short hex escape", header + "s\tk\t\\x4\nend\t1\n"},
      {"raw control byte", header + "s\tk\ta\x01" "b\nend\t1\n"},
      {"repeated key", header + "i\tk\t1\ni\tk\t2\nend\t2\n"},
      {"unknown kind", header + "z\tk\t1\nend\t1\n"},
      {"data after end", header + "end\t0\ni\tk\t1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Folder() + "/2330.TW";
    // Removes what the previous case left, so the .bad file read below must come from this one.
    std::filesystem::remove(path + ".bad");
    WriteText(path, c.text);
    CzuUndefData store;
    EXPECT_EQ(store.fnLoad(CString(Folder()), "2330.TW"), 0);
    int value = 0;
    EXPECT_EQ(store.fnGetInt("k", value), 0);
    // The damaged file is moved away, not copied, which leaves the name free for the fresh file
    // written further down.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path + ".bad"), c.text) << "the damaged file is kept byte for byte";
    store.fnSetInt("k", 5);
    ASSERT_EQ(store.fnUpdateData(), 1) << "the store stays bound and writes a fresh file";
    CzuUndefData again;
    EXPECT_EQ(again.fnLoad(CString(Folder()), "2330.TW"), 1);
    EXPECT_EQ(again.fnGetInt("k", value), 1);
    EXPECT_EQ(value, 5);
    std::filesystem::remove(path);
  }
}

// The name must be one plain file name. Separators of both kinds, an empty name, a lone dot and
// two dots in a row are refused, the last even in the middle as in "x..y". A NUL is refused too,
// because system calls would end the path there and open "ab" instead.
TEST_F(UndefDataTest, UnsafeFileNamesAreRefused) {
  const std::string folder = Folder();
  std::filesystem::create_directories(folder);
  // A valid store one level above the folder, exactly where "../x" leads. If that name were
  // followed, key "k" would be found.
  WriteText(home.Path() + "/User/Data/StockDat/x", "ZUUNDEFDATA\t1\ni\tk\t1\nend\t1\n");
  const CString names[] = {"../x", "a/b", "..", ".", "", "a\\b", "x..y", CString("ab\0cd", 5), "/etc/passwd"};
  for (const CString& name : names) {
    SCOPED_TRACE(name.str());
    CzuUndefData store;
    store.fnSetInt("before", 1);
    EXPECT_EQ(store.fnLoad(CString(folder), name), 0);
    int value = 0;
    EXPECT_EQ(store.fnGetInt("before", value), 0) << "a refused load still empties the store";
    EXPECT_EQ(store.fnGetInt("k", value), 0) << "nothing outside the folder is read";
    // A refused load leaves the store usable in memory but bound to no file, so setting works and
    // the update answers 0.
    store.fnSetInt("k", 2);
    EXPECT_EQ(store.fnUpdateData(), 0) << "nothing is written";
  }
  EXPECT_TRUE(ListFolder(folder).empty());
  EXPECT_EQ(ReadText(home.Path() + "/User/Data/StockDat/x"), "ZUUNDEFDATA\t1\ni\tk\t1\nend\t1\n");
}

TEST_F(UndefDataTest, UpdateLeavesNoTemporaryFileAndIgnoresOldOnes) {
  const std::string folder = Folder();
  // The leftover has the form of a temporary file for the same target. It must be neither loaded
  // nor deleted, so it appears in the listing after the updates.
  WriteText(folder + "/2330.TW.tmp.AbC123", "half a file from a crash");
  CzuUndefData store;
  ASSERT_EQ(store.fnLoad(CString(folder), "2330.TW"), 1);
  // Each update rewrites the file with the array as it stands, first one element, then two, then
  // three. Replacing an existing file is thus covered as well as creating one.
  for (int i = 0; i < 3; ++i) {
    store.fnArrayAddInt("n", i);
    ASSERT_EQ(store.fnUpdateData(), 1);
  }
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"2330.TW", "2330.TW.tmp.AbC123"}));
  CzuUndefData again;
  ASSERT_EQ(again.fnLoad(CString(folder), "2330.TW"), 1);
  EXPECT_EQ(again.fnGetSizeOfIntArray("n"), 3);
}

// The new contents go to a temporary file first, and the target is replaced only once that is
// complete. A failed write can therefore cost the new data in the file but never the old.
TEST_F(UndefDataTest, FailedWriteKeepsThePreviousFile) {
  const std::string folder = Folder();
  CzuUndefData store;
  ASSERT_EQ(store.fnLoad(CString(folder), "2330.TW"), 1);
  store.fnSetInt("old", 1);
  ASSERT_EQ(store.fnUpdateData(), 1);
  const std::string before = ReadText(folder + "/2330.TW");

  // A file size limit makes the temporary file's write fail part way.
  store.fnArrayAddString("big", CString(std::string(64 * 1024, 'x')));
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. It has to be ignored
  // before the limit is lowered, so that the write returns an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // 4096 bytes are far below the 65536 of the big string. Only the soft limit is lowered, because
  // an ordinary process could not raise the hard limit again.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is only stored here and checked after limit and signal handler are restored, so
  // that both affect nothing but this call.
  int result = store.fnUpdateData();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadText(folder + "/2330.TW"), before);
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"2330.TW"}) << "the temporary file is removed";
}

TEST_F(UndefDataTest, TargetThatCannotBeReplacedFailsCleanly) {
  const std::string folder = Folder();
  CzuUndefData store;
  ASSERT_EQ(store.fnLoad(CString(folder), "2330.TW"), 1);
  // Placed after the load, since a load that finds a folder under this name would not bind the
  // store. It has contents because a rename cannot put a file over a folder, and the check below
  // can then see that nothing inside was lost.
  std::filesystem::create_directories(folder + "/2330.TW/inside");
  store.fnSetInt("k", 1);
  EXPECT_EQ(store.fnUpdateData(), 0);
  // One name in the listing means that the temporary file was cleared away after the failed
  // replacement too.
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"2330.TW"});
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/2330.TW/inside"));

  CzuUndefData other;
  EXPECT_EQ(other.fnLoad(CString(folder), "2330.TW"), 0) << "a folder in the file's place is not read";
  EXPECT_EQ(other.fnUpdateData(), 0) << "and not bound";
}

// A load never merges. Values not yet saved are dropped, and loading "B", which has no file,
// empties the store of what came from "A".
TEST_F(UndefDataTest, LoadReplacesEarlierContents) {
  CzuUndefData first;
  ASSERT_EQ(first.fnLoad(CString(Folder()), "A"), 1);
  first.fnSetInt("a", 1);
  ASSERT_EQ(first.fnUpdateData(), 1);

  CzuUndefData store;
  store.fnSetInt("unsaved", 2);
  ASSERT_EQ(store.fnLoad(CString(Folder()), "A"), 1);
  int value = 0;
  EXPECT_EQ(store.fnGetInt("unsaved", value), 0);
  EXPECT_EQ(store.fnGetInt("a", value), 1);
  ASSERT_EQ(store.fnLoad(CString(Folder()), "B"), 1);
  EXPECT_EQ(store.fnGetInt("a", value), 0);
}

TEST_F(UndefDataTest, CopiesAreIndependent) {
  CzuUndefData original;
  ASSERT_EQ(original.fnLoad(CString(Folder()), "A"), 1);
  original.fnArrayAddString("s", "one");
  // The copy takes over the binding as well as the data, so an update of either one would write to
  // the same file "A".
  CzuUndefData copy(original);
  copy.fnArrayAddString("s", "two");
  EXPECT_EQ(original.fnGetSizeOfStringArray("s"), 1);
  EXPECT_EQ(copy.fnGetSizeOfStringArray("s"), 2);
  EXPECT_EQ(copy.GetFileName(), "A");
  // The copy is not used after this; the two elements and later the assignment are checked through
  // the new object.
  CzuUndefData moved(std::move(copy));
  EXPECT_EQ(moved.fnGetSizeOfStringArray("s"), 2);
  original = moved;
  EXPECT_EQ(original.fnGetSizeOfStringArray("s"), 2);
}

// Each entry takes one line: a letter for the kind, the key, then its values, all parted by tabs.
// The end line says 3 because there are three entries, though they hold five values. The empty
// second string shows only as a tab before the line feed.
TEST(UndefDataFormat, WrittenTextIsTheDocumentedFormat) {
  zustock::detail::UndefDataTables tables;
  tables.ints["n"] = -3;
  tables.intArrays["a"] = {1, 2};
  tables.stringArrays["s\t"] = {"x\ny", ""};
  EXPECT_EQ(zustock::detail::SerializeUndefData(tables),
            "ZUUNDEFDATA\t1\n"
            "i\tn\t-3\n"
            "a\ta\t1\t2\n"
            "s\ts\\t\tx\\ny\t\n"
            "end\t3\n");
}

TEST(UndefDataFormat, EscapingIsReversibleAndStrict) {
  std::string out;
  // NUL to 0xFF go through both directions at once, so an escape that the reader does not know, or
  // reads differently, fails here.
  EXPECT_TRUE(zustock::detail::UnescapeUndefText(zustock::detail::EscapeUndefText(AllBytes()), out));
  EXPECT_EQ(out, AllBytes());
  // Control bytes and 0x7f are written as two hex digits, while 0x80 passes unchanged, which is
  // what keeps UTF-8 text readable in the file. The length 4 is needed because the first byte is a
  // NUL.
  EXPECT_EQ(zustock::detail::EscapeUndefText(std::string("\x00\x1f\x7f\x80", 4)), "\\x00\\x1f\\x7f\x80");
  // The reader refuses instead of guessing: a backslash with nothing after it, too few hex digits,
  // a digit that is not hex and a letter with no meaning all fail.
  for (const char* bad : {"\\", "\\x", "\\x4", "\\xg0", "\\a"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(zustock::detail::UnescapeUndefText(bad, out));
  }
}

// The carriage return before each line feed has to be dropped before the fields are read.
// Otherwise the value would be "7\r", with a character too many for an int, just like the "1x" of
// the damaged files.
TEST(UndefDataFormat, CarriageReturnLineEndsAreRead) {
  zustock::detail::UndefDataTables tables;
  std::string error;
  ASSERT_TRUE(zustock::detail::ParseUndefData("ZUUNDEFDATA\t1\r\ni\tk\t7\r\nend\t1\r\n", tables, error)) << error;
  EXPECT_EQ(tables.ints.at("k"), 7);
}

}  // namespace
