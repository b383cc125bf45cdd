// The exchange's own daily files: a zip of one Big5, CRLF, space-padded
// CSV, read beside the converted files. Small hand-made files show the
// format; the published day (from the shared data, when present) must give
// the bundled day's trades and board.
#include <gtest/gtest.h>
#include <iconv.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "DataFile.h"
#include "Loaders.h"
#include "ToolFixture.h"

namespace {

using namespace zustock::dataset;
using zutest::RunResult;
using zutest::RunZustock;

// Converts UTF-8 to the Big5 bytes the loaders meet in the exchange's files, so the Chinese column
// names can be written in plain UTF-8 here. iconv wants a non-const input pointer but only reads
// through it, hence the const_cast.
std::string Big5(const std::string& utf8) {
  iconv_t cd = iconv_open("BIG5", "UTF-8");
  // Twice the input is ample room: a Chinese character takes 3 bytes in UTF-8 and 2 in Big5, an
  // ASCII one a single byte in both.
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* dst = out.data();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // iconv counts outLeft down as it writes, so what is left is the unused tail. Two Chinese
  // characters are 6 bytes in, a buffer of 12, 4 written and 8 left: the result is 4 bytes long.
  out.resize(out.size() - outLeft);
  return out;
}

// Lines as the exchange writes them: CRLF after each.
std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The constants below are built from one another at start-up, in the order they stand in this
// file, so the headers have to stay above the files that use them.
const std::string kFuturesHeader =
    Big5("成交日期,商品代號,到期月份(週別),成交時間,成交價格,成交數量(B+S),近月價格,遠月價格,開盤集合競價 ");
const std::string kOptionsHeader = Big5(
    " 成交日期,          商品代號,        履約價格,        到期月份(週別),        買賣權別,      成交時間,"
    "          成交價格,         成交數量(B or S),     開盤集合競價 ");

// The TX 202108 rows carry 68, 10 and 6 with both sides counted, so 34 + 5 + 3 = 42 contracts, and
// the last price is 17202; the board test further down relies on both numbers. Changing a row here
// means changing those expectations too.
const std::string kFutures = Crlf({
    kFuturesHeader,
    "20210723,TX     ,202108     ,150000,17409,68,-,-,*",
    "20210723,TX     ,202108/202112,151141,-222,20,17397,17175, ",
    "20210723,MTX    ,202107W4   ,150002,17400,2,-,-, ",
    "20210726,TX     ,202108     ,084500,17473,10,-,-,*",
    "20210726,TX     ,202108     ,134459,17202,6,-,-, ",
});
// Option volumes count one side, so they are taken as they stand: 7 + 2 = 9 for the 17200 call.
// The last row has a strike with a fraction and a price without its leading zero.
const std::string kOptions = Crlf({
    kOptionsHeader,
    "---------- ---- ------- ---- ------- ---- -------- ---- ----- ---- ---------",
    "20210726   ,    TXO     ,    17200     ,    202108  ,    C     ,    084500  ,    432      ,    7,    *",
    "20210726   ,    TXO     ,    17200     ,    202108  ,    C     ,    134455  ,    326      ,    2,     ",
    "20210726   ,    CCO     ,    52.5      ,    202108  ,    P     ,    125221  ,    .62      ,    1,     ",
});

// A zip archive holding `files` (name, bytes).
std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  // The process id keeps test programs running side by side off each other's file. Calls within
  // one process share the name, which works because each call removes the file before it returns.
  const std::string path = std::filesystem::temp_directory_path() / ("zustock-zip-" + std::to_string(getpid()));
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // With a last argument of 0, zip_source_buffer neither copies nor frees the bytes; they must
  // stay alive until zip_close, which `files` sees to.
  for (const auto& [name, bytes] : files)
    zip_file_add(z, name.c_str(), zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0);
  // libzip writes the archive only on closing, so the file can be read back from here on and not
  // before.
  zip_close(z);
  std::ifstream in(path, std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return out;
}

// A decimals lookup that gives the same answer for whatever name it is asked. The number is
// captured by value because the returned function outlives this call.
DecimalsOf All(int decimals) {
  return [decimals](const std::string&) { return decimals; };
}

// Loads the two sample files straight from memory and looks the trades up by series key. The keys
// are made of the trimmed cells, so a cell whose padding survived would show up as a missing
// series.
TEST(OfficialFormatTest, PaddedBig5RowsReadAsTheirTrades) {
  SeriesEvents futures;
  std::string error;
  long spreads = 0;
  ASSERT_TRUE(LoadFutures(kFutures, "Daily_2021_07_26.csv", All(0), futures, error, &spreads)) << error;
  EXPECT_EQ(spreads, 1);  // the spread trade is no trade of either month
  // The rows of 15:00:00, 08:45:00 and 13:44:59; the 202108/202112 row is counted in `spreads`
  // alone.
  ASSERT_EQ(futures["TX 202108"].size(), 3u);
  const vq::ReplayEvent& open = futures["TX 202108"][0];
  EXPECT_EQ(open.date, 20210723);
  EXPECT_EQ(open.price, 17409);
  EXPECT_EQ(open.volume, 34);  // both sides counted: half of them
  EXPECT_EQ(open.auction, 1);
  // The mark of this row is a single blank, which reads as no auction.
  EXPECT_EQ(futures["TX 202108"][2].auction, 0);
  EXPECT_EQ(futures["MTX 202107W4"].size(), 1u);  // a weekly contract is a series of its own

  SeriesEvents options;
  ASSERT_TRUE(LoadOptions(kOptions, "OptionsDaily_2021_07_26.csv", All(2), options, error)) << error;
  // Both trades arrive although a dashed rule stands between the header and the first of them. The
  // key's order is product, month, side, strike.
  ASSERT_EQ(options["TXO 202108 C 17200"].size(), 2u);
  EXPECT_EQ(options["TXO 202108 C 17200"][0].volume, 7);
  EXPECT_EQ(options["TXO 202108 C 17200"][0].auction, 1);
  // The strike keeps its fraction in the key; the two decimals apply to the price.
  ASSERT_EQ(options["CCO 202108 P 52.5"].size(), 1u);
  EXPECT_EQ(options["CCO 202108 P 52.5"][0].price, 62);  // ".62" at two decimals
}

TEST(OfficialFormatTest, DamagedFilesNameTheirOwnLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"bad price", Crlf({kFuturesHeader, "20210723,TX     ,202108     ,150000,17409,68,-,-,*",
                          "20210723,TX     ,202108     ,150001,17x09,2,-,-, "}),
       "Daily_2021_07_26.csv:3: bad price '17x09'"},
      {"row cut short", Crlf({kFuturesHeader, "20210723,TX     ,202108     ,150000"}),
       "Daily_2021_07_26.csv:2: expected 9 columns, found 4"},
      {"bad auction mark", Crlf({kFuturesHeader, "20210723,TX     ,202108     ,150000,17409,68,-,-,#"}),
       "Daily_2021_07_26.csv:2: bad auction mark '#'"},
  };
  // Fresh outputs for each case, so no message or trade of an earlier one can satisfy a later
  // check.
  for (const Case& c : cases) {
    SeriesEvents out;
    std::string error;
    EXPECT_FALSE(LoadFutures(c.text, "Daily_2021_07_26.csv", All(0), out, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  // Options: the dashed rule is line 2, so the first trade is line 3.
  const std::string badOption = Crlf({kOptionsHeader, "---------- ----",
                                      "20210726   ,    TXO     ,    17200     ,    202108  ,    X     ,    084500  ,"
                                      "    432      ,    7,    *"});
  SeriesEvents out;
  std::string error;
  EXPECT_FALSE(LoadOptions(badOption, "OptionsDaily_2021_07_26.csv", All(1), out, error));
  EXPECT_EQ(error, "OptionsDaily_2021_07_26.csv:3: bad call_put 'X'");
}

// First a whole archive must come back byte for byte, then three archives must be refused, each
// with its own message.
TEST(OfficialFormatTest, ZipGivesItsOneFileAndRefusesDamage) {
  const std::string zip = Zip({{"Daily_2021_07_26.csv", kFutures}});
  std::string text, error;
  ASSERT_TRUE(DecodeFileText(zip, "Daily_2021_07_26.zip", kMaxDataFileBytes, text, error)) << error;
  EXPECT_EQ(text, kFutures);
  // A zip keeps its directory at the end, so half an archive has lost it. The "too large" message
  // is given only up to "more than", since the limit follows it.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"cut short", zip.substr(0, zip.size() / 2), "f.zip: damaged zip archive"},
      {"two files", Zip({{"a.csv", kFutures}, {"b.csv", kFutures}}), "f.zip: a zip archive of more than one file"},
      {"too large", zip, "f.zip: more than"},
  };
  for (const auto& c : cases) {
    // 100 bytes is less than the sample CSV and less than its archive, so the same good archive
    // fails on the limit alone.
    const size_t limit = std::string(c.what) == "too large" ? 100 : kMaxDataFileBytes;
    EXPECT_FALSE(DecodeFileText(c.bytes, "f.zip", limit, text, error)) << c.what;
    // rfind from position 0 matches only at the start, so this compares the beginning of the
    // message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    // `text` still holds the CSV of the successful decode when the first case runs, so this also
    // shows that a refusal clears it.
    EXPECT_TRUE(text.empty()) << c.what;
  }
}

class OfficialFolderTest : public zutest::ToolTest {
 protected:
  // Binary mode keeps CRLF and zip bytes as given. The stream is a temporary that closes at the
  // end of the statement, so the file is complete before anything reads the folder.
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
};

// A folder of daily files alone takes the bundled data's attributes; its
// newest day is the default, --date picks another, a missing day names
// those there are.
TEST_F(OfficialFolderTest, DaysOfAFolderOfDailyFiles) {
  WriteBytes("Daily_2021_07_26.zip", Zip({{"Daily_2021_07_26.csv", kFutures}}));
  std::string older = kFutures;
  // The new date is as long as the old one and does not contain it, so searching on from the same
  // position finds the next occurrence and the loop ends. The night rows of 20210723 stay as they
  // are.
  for (size_t at = older.find("20210726"); at != std::string::npos; at = older.find("20210726", at))
    older.replace(at, 8, "20210725");
  WriteBytes("Daily_2021_07_25.csv", older);
  // The name differs from a daily file only by its "_C". Its content is no zip at all, so picking
  // it up would show as an error or a further day.
  WriteBytes("Daily_2021_07_26_C.zip", "not a daily file of trades");

  std::vector<int32_t> days;
  std::string error;
  ASSERT_TRUE(ListDays(Folder(), days, error)) << error;
  // Oldest first, although the newer file was written first.
  EXPECT_EQ(days, (std::vector<int32_t>{20210725, 20210726}));
  DataSet data;
  // Date 0 asks for the newest day.
  ASSERT_TRUE(LoadDataSet(Folder(), 0, data, error)) << error;
  EXPECT_EQ(data.date, 20210726);
  ASSERT_EQ(data.symbols.size(), 1u);  // the one bundled symbol these files trade
  EXPECT_EQ(data.symbols[0].Id(), "TX202108.TF");
  // Each of the two daily files has one spread row; 1 shows that only the chosen day was read.
  EXPECT_EQ(data.spreadTradesSkipped, 1);

  const RunResult board = RunZustock({"board", "--data", Folder(), "--date", "20210725", "--fields", "id,last,volume"});
  ASSERT_EQ(board.status, 0) << board.err;
  // 34 + 5 + 3 = 42 contracts, with the price of the 13:44:59 trade as the last.
  EXPECT_EQ(zutest::BoardRow(board.out, "TX202108"), (std::vector<std::string>{"TX202108", "17202", "42"}));
  const RunResult missing = RunZustock({"board", "--data", Folder(), "--date", "20210727"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "zustock: " + Folder() + ": no trading day 20210727 (days: 20210725, 20210726)\n");
  const RunResult bad = RunZustock({"board", "--data", Folder(), "--date", "2021-07-26"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "zustock: bad date '2021-07-26' for --date (expected YYYYMMDD)\n");

  // An info of the folder that is no folder is refused, not passed over
  // for the bundled documents.
  WriteBytes("info", "not a folder");
  const RunResult info = RunZustock({"board", "--data", Folder()});
  EXPECT_EQ(info.status, 2);
  EXPECT_EQ(info.err, "zustock: " + Folder() + "/info: not a folder of info documents\n");
}

// Options alone: their underlying's file is not there, so they follow
// none, and the board still shows them.
TEST_F(OfficialFolderTest, OptionsWithoutTheirFuturesFile) {
  WriteBytes("OptionsDaily_2021_07_26.zip", Zip({{"OptionsDaily_2021_07_26.csv", kOptions}}));
  const RunResult board = RunZustock({"board", "--data", Folder(), "--fields", "id,last,volume"});
  ASSERT_EQ(board.status, 0) << board.err;
  // The last price is that of the 13:44:55 trade, and the volume is 7 + 2.
  EXPECT_EQ(zutest::BoardRow(board.out, "TXO202108C17200"), (std::vector<std::string>{"TXO202108C17200", "326", "9"}));
}

// The day as the exchange publishes it gives the bundled day's trades,
// series by series, and the same board.
TEST(OfficialDayTest, PublishedFilesGiveTheBundledDay) {
  // The shared data beside the checkout, or where the environment says.
  const char* shared = std::getenv("ZUSTOCK_SHARED_DATA");
  // The environment wins over the path compiled in.
  const std::string official = std::string(shared ? shared : ZUSTOCK_SHARED_DATA) + "/taifex-official-2021-07-26";
  if (!std::filesystem::exists(official + "/Daily_2021_07_26.zip")) GTEST_SKIP() << "no " << official;
  // In POSIX notation "CST-8" lies east of Greenwich, that is UTC+8. tzset makes the C library
  // take the new value up, so both come before any loading.
  setenv("TZ", "CST-8", 1);
  tzset();
  DataSet bundled, published;
  std::string error;
  ASSERT_TRUE(LoadDataSet(ZUSTOCK_DATA_DIR, 20210726, bundled, error)) << error;
  ASSERT_TRUE(LoadDataSet(official, 20210726, published, error)) << error;
  // The loop below uses one index for both lists, so unequal sizes must stop the test here; the
  // same holds for the events of each symbol.
  ASSERT_EQ(published.symbols.size(), bundled.symbols.size());
  EXPECT_GT(published.spreadTradesSkipped, 0);
  EXPECT_EQ(published.dayStart, bundled.dayStart);
  for (size_t i = 0; i < bundled.symbols.size(); ++i) {
    const vq::ReplaySymbol& a = bundled.symbols[i].replay;
    const vq::ReplaySymbol& b = published.symbols[i].replay;
    ASSERT_EQ(published.symbols[i].Id(), bundled.symbols[i].Id());
    EXPECT_EQ(b.refPrice, a.refPrice) << bundled.symbols[i].Id();
    EXPECT_EQ(b.tradingDate, a.tradingDate) << bundled.symbols[i].Id();
    EXPECT_EQ(b.firstSegmentDate, a.firstSegmentDate) << bundled.symbols[i].Id();
    ASSERT_EQ(b.events.size(), a.events.size()) << bundled.symbols[i].Id();
    for (size_t e = 0; e < a.events.size(); ++e) {
      const vq::ReplayEvent &x = a.events[e], &y = b.events[e];
      // An assertion, not an expectation: the first differing event ends the test instead of every
      // later one being reported as well.
      ASSERT_TRUE(x.date == y.date && x.time == y.time && x.price == y.price && x.volume == y.volume &&
                  x.auction == y.auction)
          << bundled.symbols[i].Id() << " event " << e;
    }
  }
  const RunResult fromBundled = RunZustock({"board", "--date", "20210726"});
  const RunResult fromPublished = RunZustock({"board", "--data", official, "--date", "20210726"});
  ASSERT_EQ(fromPublished.status, 0) << fromPublished.err;
  EXPECT_EQ(fromPublished.out, fromBundled.out);
}

}  // namespace
