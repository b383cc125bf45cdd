// The loaders of the exchange files: a malformed file gives one line that
// names the file, the line and the problem.
#include <map>
#include <string>
#include <vector>

#include "Csv.h"
#include "Loaders.h"
#include "ToolFixture.h"

namespace {

using namespace zustock::tool;
using namespace zustock::dataset;

// Gives one decimal to whatever series it is asked about, so no row is left out and prices are
// held in tenths: a premium of .5 becomes 5. A negative answer would drop the series, as
// FuturesTradesAndTheirSeries shows.
const DecimalsOf kAll = [](const std::string&) { return 1; };

TEST(LoaderTest, MalformedFiles) {
  // Seven columns, the last one the auction mark. A row with an empty mark must still end in a
  // comma; without it the row has six fields and fails the column count before its values matter.
  const char* futuresHeader = "date,product,month,time,price,volume_both_sides,auction\n";
  const char* optionsHeader = "date,product,strike,month,call_put,time,price,volume,auction\n";
  const struct {
    bool options;
    std::string text;
    std::string error;
  } cases[] = {
      {false, "", "f.csv: empty file"},
      {false, "date,product,month,time,price\n", "f.csv: no column 'volume_both_sides'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,94\n", "f.csv:2: expected 7 columns, found 6"},
      {false, std::string(futuresHeader) + "2021072,TX,202108,150000,17411,94,\n", "f.csv:2: bad date '2021072'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,250000,17411,94,\n", "f.csv:2: bad time '250000'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17x11,94,\n", "f.csv:2: bad price '17x11'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411.25,94,\n", "f.csv:2: price 17411.25 has more than 1 decimals"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,95,\n", "f.csv:2: odd volume of both sides 95"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,-4,\n", "f.csv:2: bad volume '-4'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,94,x\n", "f.csv:2: bad auction mark 'x'"},
      {true, std::string(optionsHeader) + "20210723,TXO,13600,202108,X,155141,7.3,13,\n", "f.csv:2: bad call_put 'X'"},
      {true, std::string(optionsHeader) + "20210723,TXO,1e4,202108,C,155141,7.3,13,\n", "f.csv:2: bad strike '1e4'"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,300000000,94,\n", "f.csv:2: price 300000000 is above 214748364.7"},
      // A trade has a price and a volume.
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,0,94,\n", "f.csv:2: trade at price 0"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,2,\n20210723,TX,202108,150000,0.0,2,\n",
       "f.csv:3: trade at price 0.0"},
      {false, std::string(futuresHeader) + "20210723,TX,202108,150000,17411,0,\n", "f.csv:2: trade of volume 0"},
      {true, std::string(optionsHeader) + "20210723,TXO,13600,202108,P,155141,.0,13,\n", "f.csv:2: trade at price .0"},
      {true, std::string(optionsHeader) + "20210723,TXO,13600,202108,P,155141,7.3,0,\n", "f.csv:2: trade of volume 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new container and message for each case, so that neither events nor text of an earlier
    // case can affect the comparison.
    SeriesEvents out;
    std::string error;
    // The file name is only a label for the message here, since the text itself is passed in.
    const bool ok = c.options ? LoadOptions(c.text, "f.csv", kAll, out, error) : LoadFutures(c.text, "f.csv", kAll, out, error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(LoaderTest, FuturesTradesAndTheirSeries) {
  // Windows line ends, an empty line between rows and a marked auction row all have to load. The
  // second row falls after midnight and so carries the next calendar date.
  const std::string text =
      "date,product,month,time,price,volume_both_sides,auction\r\n"
      "20210723,TX,202108,150000,17409,94,*\r\n"
      "20210724,TX,202108,000001,17420,2,\r\n"
      "\r\n"
      "20210723,MTX,202108,150000,17411,8,\r\n";
  SeriesEvents out;
  std::string error;
  // The series name is product and month joined by a space. TX gets 0 decimals, which keeps 17409
  // as it is; the -1 for the rest makes the loader skip the MTX row without an error, hence the
  // single series in the result.
  const DecimalsOf onlyTx = [](const std::string& s) { return s == "TX 202108" ? 0 : -1; };
  ASSERT_TRUE(LoadFutures(text, "f.csv", onlyTx, out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  const auto& tx = out["TX 202108"];
  ASSERT_EQ(tx.size(), 2u);
  EXPECT_EQ(tx[0].price, 17409);
  EXPECT_EQ(tx[0].volume, 47);  // both sides counted
  EXPECT_EQ(tx[0].auction, 1);
  EXPECT_EQ(tx[1].date, 20210724);
  // The time starts again at midnight: 000001 becomes 1 and does not count on from 86400.
  EXPECT_EQ(tx[1].time, 1);
}

TEST(LoaderTest, OptionPremiumsWithoutLeadingZero) {
  const std::string text =
      "date,product,strike,month,call_put,time,price,volume,auction\n"
      "20210726,TXO,20800,202108,C,090000,.5,3,\n";
  SeriesEvents out;
  std::string error;
  // The volume of 3 is accepted although it is odd, because the options file has a plain volume
  // column that is not halved like the futures one.
  ASSERT_TRUE(LoadOptions(text, "o.csv", kAll, out, error)) << error;
  // The key is put together as product, month, side and strike, which is not the order of the
  // columns.
  ASSERT_EQ(out["TXO 202108 C 20800"].size(), 1u);
  EXPECT_EQ(out["TXO 202108 C 20800"][0].price, 5);
}

TEST(LoaderTest, SnapshotsBookTrialsAndMatches) {
  std::string header = "date,code,time,remark,trend,match,limit,price,volume,bid_levels";
  // The loop bounds here and below must agree with the level pairs that the line helper writes: 10
  // leading columns, 5 bid pairs, the ask count and 5 ask pairs make 31.
  for (int i = 1; i <= 5; ++i) header += ",bid" + std::to_string(i) + "_price,bid" + std::to_string(i) + "_lots";
  header += ",ask_levels";
  for (int i = 1; i <= 5; ++i) header += ",ask" + std::to_string(i) + "_price,ask" + std::to_string(i) + "_lots";
  auto line = [](const char* time, const char* remark, const char* match, const char* price, const char* volume) {
    // The trend and limit fields stay empty. Unused levels are filled with zeros while the counts
    // say 2 bids and 1 ask, so the loader has to go by the counts to tell shown levels from
    // padding.
    return std::string("20241111,9958,") + time + "," + remark + ",," + match + ",," + price + "," + volume +
           ",2,018500,00000078,018450,00000010,000000,00000000,000000,00000000,000000,00000000"
           ",1,018550,00000008,000000,00000000,000000,00000000,000000,00000000,000000,00000000\n";
  };
  const std::string text = header + "\n" + line("132817464384", "T", "", "018450", "00009491") +
                           line("133000000000", "", "Y", "018500", "00009836");
  SeriesEvents out;
  std::string error;
  // With two decimals the zero-padded digits are already the scaled price: 018500 loads as 18500.
  const DecimalsOf two = [](const std::string&) { return 2; };
  ASSERT_TRUE(LoadSnapshots(text, "s.csv", two, out, error)) << error;
  const auto& s = out["9958"];
  ASSERT_EQ(s.size(), 2u);
  EXPECT_FALSE(s[0].trade);  // a trial calculation is no trade
  EXPECT_EQ(s[0].totalVolume, 9491);
  EXPECT_TRUE(s[1].trade);
  EXPECT_EQ(s[1].price, 18500);
  // The file's volume is cumulative, so the trade's own volume is the step from the row before,
  // even though that row is a trial: 9836 - 9491 = 345.
  EXPECT_EQ(s[1].volume, 345);
  // Of 133000000000 only the leading 133000 counts here, as seconds of the day: 48600.
  EXPECT_EQ(s[1].time, 13 * 3600 + 30 * 60);
  EXPECT_EQ(s[1].bid[0], 18500);
  EXPECT_EQ(s[1].bidVolume[1], 10);
  EXPECT_EQ(s[1].bid[2], vq::kReplayNoValue);  // two levels shown
  EXPECT_EQ(s[1].ask[0], 18550);
  EXPECT_EQ(s[1].ask[1], vq::kReplayNoValue);

  std::string bad = text;
  bad.replace(bad.rfind("018500,00009836"), 6, "01850x");
  EXPECT_FALSE(LoadSnapshots(bad, "s.csv", two, out, error));
  EXPECT_EQ(error, "s.csv:3: bad price '01850x'");
}

TEST(LoaderTest, NumberForms) {
  const struct {
    const char* text;
    bool ok;
    // The value in millionths, which needs 64 bits: 17411 is already 17411000000. Six decimals are
    // the limit, so 0.000001 gives 1 and 1.0000001 is refused. A leading point is accepted, a
    // trailing one is not.
    int64_t micros;
  } cases[] = {{"17411", true, 17411000000}, {"7.3", true, 7300000}, {".5", true, 500000}, {"0.000001", true, 1},
               {"", false, 0},             {".", false, 0},          {"1.", false, 0},    {"1.0000001", false, 0},
               {"-1", false, 0},           {"1e3", false, 0},        {"1 ", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t v = 0;
    EXPECT_EQ(ParseMicros(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.micros);
    }
  }
  EXPECT_EQ(ParseClock("10:00:00"), 36000);
  // The clock ends before 24:00:00, and -1 marks a refused text because 0 is a valid time,
  // midnight.
  EXPECT_EQ(ParseClock("24:00:00"), -1);
  EXPECT_EQ(ParseClock("10:00"), -1);
  EXPECT_EQ(ParseClock("1a:00:00"), -1);
  EXPECT_EQ(FormatClock(3661), "01:01:01");
}

// A line differing from the one before in a single character of its date,
// time, price, volume or series reads as it reads alone: nothing of the
// line before is taken for it, and a series whose lines are not together
// gets them all in order.
TEST(LoaderTest, EachLineReadsAsItReadsAlone) {
  const std::string header = "date,product,strike,month,call_put,time,price,volume,auction\n";
  const std::vector<std::string> lines = {
      "20210726,TXO,17200,202108,C,084500,171.5,4,*", "20210726,TXO,17200,202108,C,084500,171.5,4,",
      "20210727,TXO,17200,202108,C,084500,171.5,4,",  "20210717,TXO,17200,202108,C,084500,171.5,4,",
      "20210717,TXO,17200,202108,C,084501,171.5,4,",  "20210717,TXO,17200,202108,C,094501,171.5,4,",
      "20210717,TXO,17200,202108,C,094501,171.6,4,",  "20210717,TXO,17200,202108,C,094501,172.6,4,",
      "20210717,TXO,17200,202108,C,094501,1172.6,4,", "20210717,TXO,17200,202108,C,094501,1172.6,5,",
      "20210717,TXO,17200,202108,C,094501,1172.6,15,", "20210717,TXO,17200,202108,C,094501,1172.6,16,",
      "20210717,TXO,17200,202108,P,094501,1172.6,16,", "20210717,TXO,17300,202108,P,094501,1172.6,16,",
      "20210717,TXO,17300,202109,P,094501,1172.6,16,", "20210717,TXO,17300,202109,P,094501,.5,16,",
      "20210717,TXO,17300,202109,P,094501,.6,16,",     "20210717,TXO,17300,202109,P,09450100,.6,16,",
      "20210717,TXO,17300,202109,P,09450101,.6,16,",   "20210717,TXO,17300,202109,P,09450101,.6,16,",
      // Series met again after others: their lines are not together.
      "20210717,TXO,17200,202108,C,094502,.6,16,",     "20210717,TXO,17300,202108,P,094502,.6,16,",
      "20210717,TXO,17200,202108,C,094503,.7,16,",
  };
  std::string all = header;
  for (const std::string& line : lines) all += line + "\n";
  SeriesEvents whole;
  std::string error;
  ASSERT_TRUE(LoadOptions(all, "o.csv", kAll, whole, error)) << error;
  SeriesEvents alone;
  for (const std::string& line : lines) {
    SeriesEvents one;
    ASSERT_TRUE(LoadOptions(header + line + "\n", "o.csv", kAll, one, error)) << line << ": " << error;
    ASSERT_EQ(one.size(), 1u);
    alone[one.begin()->first].push_back(one.begin()->second[0]);
  }
  ASSERT_EQ(whole.size(), alone.size());
  for (const auto& [series, events] : alone) {
    SCOPED_TRACE(series);
    EXPECT_EQ(whole[series], events);
  }
}

// The cells of every line as a plain split gives them: lines cut at '\n',
// one final '\r' dropped, blank lines left out, cells cut at ','.
std::vector<std::vector<std::string>> PlainSplit(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    for (size_t at = 0;; ) {
      const size_t comma = line.find(',', at);
      cells.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}

// A line is read 32 bytes at a time, the text's last bytes one by one:
// lines of every length, CRLF, blank lines and lines much longer than a
// block cross the blocks' edges at every offset and still give the cells a
// plain split gives.
TEST(LoaderTest, CsvLinesAcrossReadBlocks) {
  std::string text = "a,b,c\n";
  // Some lines repeat the one before (its cells are then taken whole).
  const std::string shapes[] = {"1,22,333\n", "1,22,333\n", "4444,,5\r\n", "\n", "\r\n", ",,\n", "6,7,8,9,10\n",
                                "x\ry,z,\r\n", "\n", "x\ry,z,\r\n", "x\ry,z,\r\n",
                                std::string(29, 'q') + ",a,b\n", std::string(31, 'r') + ",c,d\r\n",
                                "e," + std::string(61, 's') + ",f\n", ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n"};
  for (int i = 0; text.size() < 150000; ++i) {
    text += shapes[size_t(i) % std::size(shapes)];
    if (i % 997 == 0) text += std::string(40000 + size_t(i), 'w') + ",long,line\n";
  }
  for (const std::string& ending : {std::string(), std::string("last,line,unended"), std::string("last,cr,\r"),
                                    std::string(40, 'u') + ",v,w"}) {
    SCOPED_TRACE(ending);
    const std::string all = text + ending;
    const auto want = PlainSplit(all);
    CsvText csv(all, "t.csv");
    std::string error;
    ASSERT_TRUE(csv.ReadHeader(error));
    for (size_t row = 1; row < want.size(); ++row) {
      ASSERT_TRUE(csv.Next(error)) << row << ": " << error;
      for (size_t cell = 0; cell < 3; ++cell) ASSERT_EQ(csv.Cell(int(cell)), want[row][cell]) << row;
    }
    EXPECT_FALSE(csv.Next(error));
    EXPECT_EQ(error, "");
  }
  // A short line is found however the blocks fall. The reader holds a
  // view of its text, so the text outlives it.
  const std::string shortLine = text + "1,2\n";
  CsvText csv(shortLine, "t.csv");
  std::string error;
  ASSERT_TRUE(csv.ReadHeader(error));
  while (csv.Next(error)) {
  }
  EXPECT_EQ(error, csv.Where("expected 3 columns, found 2"));
}

// A cell is the line before's when both lines begin with the same bytes
// up to and including the comma or line end after it; the lines are
// compared over their first 64 bytes.
TEST(LoaderTest, CellsLikeTheLineBefore) {
  const std::string wide(70, 'w');
  const struct {
    std::string before, line;
    std::vector<bool> same;  // per column of "a,b,c"
    bool repeats;
  } cases[] = {
      {"1,2,3\n", "1,2,3\n", {true, true, true}, true},
      {"1,2,3\r\n", "1,2,3\r\n", {true, true, true}, true},
      {"1,2,3\n", "1,2,4\n", {true, true, false}, false},
      {"1,2,3\n", "1,2,34\n", {true, true, false}, false},   // the line before ends where this one goes on
      {"1,2,34\n", "1,2,3\n", {true, true, false}, false},
      {"1,20,3\n", "1,2,3\n", {true, false, false}, false},  // the same cell text, in another place
      {"1,2,3\n", "1,2,3\r\n", {true, true, false}, false},   // one cell "3", ended otherwise
      {"1,2,3\rx\n", "1,2,3\r\n", {true, true, false}, false},  // "3\rx" before: only a final '\r' ends a cell
      {"a,b,c\n", "a,b,c\n", {true, true, true}, true},       // the first data line is not like the header
      {"1,2,3\n", "0,2,3\n", {false, false, false}, false},  // equal cells after a difference are not seen
      {"1,2,3,4\n", "1,2,3,4\n", {true, true, true}, true},  // more cells than columns
      {"1,2," + wide + "\n", "1,2," + wide + "\n", {true, true, false}, false},  // beyond the first 64 bytes
      {wide + ",2,3\n", wide + ",2,3\n", {false, false, false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + "|" + c.line);
    const std::string text = "a,b,c\n" + c.before + c.line;
    CsvText csv(text, "t.csv");
    std::string error;
    ASSERT_TRUE(csv.ReadHeader(error)) << error;
    ASSERT_TRUE(csv.Next(error)) << error;
    EXPECT_FALSE(csv.RepeatsBefore()) << "first data line";
    for (int column = 0; column < 3; ++column) EXPECT_FALSE(csv.SameAsBefore(column)) << "first data line";
    ASSERT_TRUE(csv.Next(error)) << error;
    EXPECT_EQ(csv.RepeatsBefore(), c.repeats);
    const auto want = PlainSplit(c.line);
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(csv.SameAsBefore(column), c.same[size_t(column)]) << column;
      EXPECT_EQ(csv.Cell(column), want[0][size_t(column)]) << column;
    }
    EXPECT_FALSE(csv.Next(error));
  }
  // A blank line between two lines leaves the line before as it was; a
  // short line repeated is refused again.
  const std::string text = "a,b,c\n1,2,3\n\n1,2,3\n1,2\n1,2\n";
  CsvText csv(text, "t.csv");
  std::string error;
  ASSERT_TRUE(csv.ReadHeader(error) && csv.Next(error) && csv.Next(error)) << error;
  EXPECT_TRUE(csv.SameAsBefore(2));
  EXPECT_TRUE(csv.RepeatsBefore());
  EXPECT_EQ(std::string(csv.Cell(0)).append(csv.Cell(1)).append(csv.Cell(2)), "123");
  EXPECT_FALSE(csv.Next(error));
  EXPECT_EQ(error, "t.csv:5: expected 3 columns, found 2");
  EXPECT_FALSE(csv.Next(error));
  EXPECT_EQ(error, "t.csv:6: expected 3 columns, found 2");
  // A line that shares its first cells with the line before, a blank line
  // between them, has those cells in its own place.
  const std::string shared = "a,b,c\n11,22,3\n\r\n11,22,4,5\n11,2,6\n";
  CsvText next(shared, "t.csv");
  ASSERT_TRUE(next.ReadHeader(error) && next.Next(error) && next.Next(error)) << error;
  EXPECT_EQ(std::string(next.Cell(0)).append("|").append(next.Cell(1)).append("|").append(next.Cell(2)), "11|22|4");
  ASSERT_TRUE(next.Next(error)) << error;
  EXPECT_EQ(std::string(next.Cell(0)).append("|").append(next.Cell(1)).append("|").append(next.Cell(2)), "11|2|6");
}

// A trade's price in a file reads as the full number reading gives it
// (ParseMicros, then MicrosToScaled at the series' decimals), the usual
// forms by a shorter way: the same value, or a refusal, for every form.
TEST(LoaderTest, PricesAsTheFullReadingGivesThem) {
  const char* texts[] = {"1",          "0",           "00",          "7.3",        "7.30",        "7.300",
                         "7.3000001",  ".5",          "0.5",         "5.",         "123456789",   "1234567890",
                         "2147483647", "2147483648",  "214748364.7", "214748364.8", "21474836.47", "0000000001",
                         "1.123456",   "12a",         "-1",          "+1",         "1.2.3",       "0.0",
                         "9999999999999999", "17411"};
  for (const int decimals : {0, 1, 2, 3, 6}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(decimals));
      int64_t micros = 0;
      int32_t want = 0;
      const bool ok = ParseMicros(text, micros) && micros != 0 && MicrosToScaled(micros, decimals, want);
      const std::string file = "date,product,strike,month,call_put,time,price,volume,auction\n"
                               "20210726,TXO,17200,202108,C,084500," + std::string(text) + ",4,\n";
      SeriesEvents out;
      std::string error;
      const DecimalsOf at = [decimals](const std::string&) { return decimals; };
      ASSERT_EQ(LoadOptions(file, "o.csv", at, out, error), ok) << error;
      if (ok) {
        EXPECT_EQ(out["TXO 202108 C 17200"][0].price, want);
      } else {
        EXPECT_EQ(error.rfind("o.csv:2: ", 0), 0u) << error;
      }
    }
  }
}

// A price cell repeated across a change of series reads by the new
// series' decimals.
TEST(LoaderTest, PricesReadByTheirOwnSeriesDecimals) {
  const std::string text =
      "date,product,month,time,price,volume_both_sides,auction\n"
      "20210723,TX,202108,150000,17411,2,\n"
      "20210723,MTX,202108,150000,17411,2,\n"
      "20210723,MTX,202108,150000,17411,2,\n"
      "20210723,TX,202108,150000,17411,2,\n";
  const DecimalsOf decimals = [](const std::string& s) { return s == "TX 202108" ? 0 : 2; };
  SeriesEvents out;
  std::string error;
  ASSERT_TRUE(LoadFutures(text, "f.csv", decimals, out, error)) << error;
  ASSERT_EQ(out["TX 202108"].size(), 2u);
  ASSERT_EQ(out["MTX 202108"].size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(out["TX 202108"][i].price, 17411);
    EXPECT_EQ(out["MTX 202108"][i].price, 1741100);
  }
}

// The bundled day's trades as a plain reading of the files gives them: each
// line split on its own, every cell parsed, no value taken from a line
// before.
TEST(LoaderTest, BundledDayAsAPlainReadingGivesIt) {
  for (const bool options : {false, true}) {
    const std::string file = options ? "options.csv.gz" : "futures.csv.gz";
    SCOPED_TRACE(file);
    const std::string text = zutest::BundledText("taifex-2021-07-26/" + file);
    SeriesEvents loaded;
    std::string error;
    ASSERT_TRUE(options ? LoadOptions(text, file, kAll, loaded, error) : LoadFutures(text, file, kAll, loaded, error)) << error;
    const auto rows = PlainSplit(text);
    ASSERT_GT(rows.size(), 1000u);
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < rows[0].size(); ++i) column[rows[0][i]] = i;
    SeriesEvents plain;
    for (size_t r = 1; r < rows.size(); ++r) {
      const auto cell = [&](const char* name) { return rows[r].at(column.at(name)); };
      std::string series = cell("product") + " " + cell("month");
      if (options) {
        ASSERT_EQ(cell("strike").find('.'), std::string::npos) << "whole strikes only";
        series += " " + cell("call_put") + " " + cell("strike");
      }
      int64_t date = 0, micros = 0, volume = 0;
      int32_t price = 0;
      ASSERT_TRUE(ParseUnsigned(cell("date"), date) && ParseMicros(cell("price"), micros) &&
                  MicrosToScaled(micros, 1, price) && ParseUnsigned(cell(options ? "volume" : "volume_both_sides"), volume))
          << r;
      plain[series].PushTrade(int32_t(date), ParseHhmmss(cell("time")), price, int32_t(options ? volume : volume / 2),
                              cell("auction") == "*");
    }
    ASSERT_EQ(loaded.size(), plain.size());
    for (const auto& [series, events] : plain) {
      SCOPED_TRACE(series);
      ASSERT_EQ(loaded[series].size(), events.size());
      EXPECT_TRUE(loaded[series] == events);
    }
  }
}

}  // namespace
