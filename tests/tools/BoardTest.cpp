// The board of the bundled day against values worked out here from the
// exchange files themselves: the last trade at or before the time, the
// day's open, high, low and volume, and the change against the reference
// price the symbols file names (the first trade of the TAIFEX trading
// day; the first display's price for the TWSE sample).
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Cells.h"
#include "zustock/dataset/Session.h"
#include "ToolFixture.h"
#include "vqproxy/Market.h"

namespace {

using zutest::BoardRow;
using zutest::RunZustock;
using zutest::SplitCsv;

// A TAIFEX trading day runs from 15:00 around the clock.
int Position(int hhmmss) {
  const int s = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
  return (s - 15 * 3600 + 86400) % 86400;
}

struct Day {
  double first = 0, last = 0, high = 0, low = 0;
  long volume = 0;
  int time = -1;  // HHMMSS of the last trade
};

// Trades of one series of futures.csv or options.csv up to `at` (HHMMSS,
// or -1 for the whole day). Futures volumes count both sides.
Day TradesUpTo(const std::string& file, const std::vector<std::pair<std::string, std::string>>& match, int at,
               bool bothSides) {
  std::stringstream in(zutest::BundledText(file));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const std::string& name) { return int(std::find(header.begin(), header.end(), name) - header.begin()); };
  const int time = column("time"), price = column("price"), volume = column(bothSides ? "volume_both_sides" : "volume");
  std::vector<std::pair<int, std::string>> filter;
  for (const auto& [name, value] : match) filter.emplace_back(column(name), value);
  Day d;
  bool seen = false, any = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> c = SplitCsv(line);
    bool mine = true;
    for (const auto& [i, value] : filter) mine = mine && c[size_t(i)] == value;
    if (!mine) continue;
    const int t = std::stoi(c[size_t(time)]);
    const double p = std::stod(c[size_t(price)]);
    if (!seen) d.first = p;
    seen = true;
    if (at >= 0 && Position(t) > Position(at)) continue;
    d.high = any ? std::max(d.high, p) : p;
    d.low = any ? std::min(d.low, p) : p;
    any = true;
    d.last = p;
    d.time = t;
    d.volume += std::stol(c[size_t(volume)]) / (bothSides ? 2 : 1);
  }
  return d;
}

std::string Clock(int hhmmss) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  return s;
}

std::string Fixed(double v, int decimals, bool sign = false) {
  char s[32];
  std::snprintf(s, sizeof s, sign && v > 0 ? "+%.*f" : "%.*f", decimals, v);
  return s;
}

// The change against the reference in hundredths of a percent, rounded
// half away from zero, signed by the change: "+0.37%", "0.00%".
std::string Percent(double change, double reference) {
  const double hundredths = std::floor(std::fabs(change) * 10000 / reference + 0.5);
  char s[32];
  std::snprintf(s, sizeof s, "%s%.2f%%", change > 0 ? "+" : change < 0 ? "-" : "", hundredths / 100);
  return s;
}

// TXO premiums show the decimals their tick needs: 0.1 and 0.5 steps one,
// steps of 1 point and more none; changes take the lowest band's.
int OptionDecimals(double premium) { return premium < 50 ? 1 : 0; }

const char* kFields = "id,last,change,volume,open,high,low,time,change%";

class BoardTest : public zutest::ToolTest {};

TEST_F(BoardTest, FuturesAcrossMidnightAndIntoTheDaySession) {
  const struct {
    const char* at;  // board time, "" for the end of the day
    int hhmmss;
  } cases[] = {{"15:00:00", 150000}, {"23:59:59", 235959}, {"01:00:00", 10000},
               {"04:59:59", 45959},  {"10:00:00", 100000}, {"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const Day d = TradesUpTo("taifex-2021-07-26/futures.csv.gz", {{"product", "TX"}, {"month", "202108"}}, c.hhmmss, true);
    std::vector<std::string> args = {"board", "--fields", kFields, "TX202108.TF"};
    if (*c.at) args.insert(args.begin() + 1, {"--at", c.at});
    const zutest::RunResult r = RunZustock(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> row = BoardRow(r.out, "TX202108");
    ASSERT_EQ(row.size(), 9u) << r.out;
    EXPECT_EQ(row[1], Fixed(d.last, 0));
    EXPECT_EQ(row[2], Fixed(d.last - d.first, 0, true));
    EXPECT_EQ(row[3], std::to_string(d.volume));
    EXPECT_EQ(row[4], Fixed(d.first, 0));
    EXPECT_EQ(row[5], Fixed(d.high, 0));
    EXPECT_EQ(row[6], Fixed(d.low, 0));
    EXPECT_EQ(row[7], Clock(d.time));
    EXPECT_EQ(row[8], Percent(d.last - d.first, d.first));
  }
}

TEST_F(BoardTest, WholeDayMatchesTheDataSetsOwnFigures) {
  // The data set's README: day session high 17479, low 17197, close 17202;
  // the night session reached 17487 and opened at 17409.
  const zutest::RunResult r = RunZustock({"board", "--fields", kFields, "TX202108.TF"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> row = BoardRow(r.out, "TX202108");
  ASSERT_EQ(row.size(), 9u) << r.out;
  EXPECT_EQ(row[1], "17202");
  EXPECT_EQ(row[2], "-207");
  EXPECT_EQ(row[4], "17409");
  EXPECT_EQ(row[5], "17487");
  EXPECT_EQ(row[6], "17197");
}

TEST_F(BoardTest, OptionSeries) {
  for (const char* at : {"16:00:00", "10:00:00", ""}) {
    SCOPED_TRACE(at);
    const int hhmmss = *at ? std::stoi(std::string(at).substr(0, 2) + std::string(at).substr(3, 2) + std::string(at).substr(6, 2)) : -1;
    const Day d = TradesUpTo("taifex-2021-07-26/options.csv.gz",
                             {{"strike", "17200"}, {"call_put", "C"}, {"month", "202108"}}, hhmmss, false);
    std::vector<std::string> args = {"board", "--fields", kFields, "TXO202108C17200.TF"};
    if (*at) args.insert(args.begin() + 1, {"--at", at});
    const zutest::RunResult r = RunZustock(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> row = BoardRow(r.out, "TXO202108C17200");
    ASSERT_EQ(row.size(), 9u) << r.out;
    EXPECT_EQ(row[1], Fixed(d.last, OptionDecimals(d.last)));
    EXPECT_EQ(row[2], Fixed(d.last - d.first, 1, true));
    EXPECT_EQ(row[3], std::to_string(d.volume));
    EXPECT_EQ(row[4], Fixed(d.first, OptionDecimals(d.first)));
    EXPECT_EQ(row[5], Fixed(d.high, OptionDecimals(d.high)));
    EXPECT_EQ(row[6], Fixed(d.low, OptionDecimals(d.low)));
    EXPECT_EQ(row[7], Clock(d.time));
    EXPECT_EQ(row[8], Percent(d.last - d.first, d.first));
  }
}

TEST_F(BoardTest, StockBeforeAndAtTheClosingMatch) {
  // snapshots.csv: trial displays of 9958 from 13:28:17 with 9,491 lots
  // traded, then the closing match at 13:30:00, 185.00 for 9,836 lots; the
  // book then shows 185.00 bid and 185.50 asked. Reference: 184.50, the
  // first display's trial price. Prices of 100 to 500 step 0.50 (one
  // decimal shown); changes show the lowest band's two decimals.
  const zutest::RunResult before = RunZustock({"board", "--at", "13:29:59", "--fields", "id,last,change,volume", "9958.TW"});
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(BoardRow(before.out, "9958"), (std::vector<std::string>{"9958", "--", "--", "9491"}));

  const zutest::RunResult at = RunZustock({"board", "--at", "13:30:00", "--fields", "id,last,change,volume,bid,ask,time,change%", "9958.TW"});
  ASSERT_EQ(at.status, 0) << at.err;
  EXPECT_EQ(BoardRow(at.out, "9958"),
            (std::vector<std::string>{"9958", "185.0", "+0.50", "9836", "185.0", "185.5", "13:30:00", "+0.27%"}));
}

TEST_F(BoardTest, SameTimeSameBoardByteForByte) {
  const zutest::RunResult a = RunZustock({"board", "--at", "10:00:00"});
  const zutest::RunResult b = RunZustock({"board", "--at", "10:00:00"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_TRUE(a.err.empty());
}

// Events played one by one (codes 5 and 3) and applied at once (code 6
// then 3) leave the keys with the same quote and the same tick series.
TEST_F(BoardTest, PlayedAndCaughtUpAgree) {
  zustock::dataset::DataSet data;
  std::string error;
  ASSERT_TRUE(zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) << error;
  const std::vector<int> symbols = {data.Find("TX202108.TF"), data.Find("TXO202108P17200.TF"), data.Find("9958.TW")};
  const std::vector<zustock::tool::Column>& columns = zustock::tool::DefaultColumns();
  auto board = [&](bool play, std::vector<int>& tickCounts) {
    zustock::dataset::Session session;
    EXPECT_TRUE(session.Open(data, symbols, error)) << error;
    const int at = 10 * 3600 + 30 * 60;
    if (play)
      session.Replay().Play(at);
    else
      session.Replay().CatchUp(at);
    std::vector<std::vector<std::string>> rows;
    tickCounts.clear();
    for (int i = 0; i < session.KeyCount(); ++i) {
      rows.push_back(zustock::tool::RowCells(session.Key(i), columns));
      tickCounts.push_back(session.Key(i).GetTickCurrentIndex(1));
      const int n = tickCounts.back();
      if (n > 0) rows.back().push_back(std::to_string(session.Key(i).GetTickField(1, n - 1, FIELD_LAST_PRICE)));
    }
    return rows;
  };
  std::vector<int> played, caughtUp;
  EXPECT_EQ(board(true, played), board(false, caughtUp));
  EXPECT_EQ(played, caughtUp);
  EXPECT_GT(played[0], 50000);
}

}  // namespace

namespace {

// 0050 has only trial displays: the board shows the book of the last
// display at or before the time, best bid and ask with their lots, and no
// trade. ETFs step 0.05 from 50 on, so their prices show two decimals.
TEST_F(BoardTest, BookOfTheLastDisplay) {
  std::stringstream in(zutest::BundledText("twse-2024-11-11/snapshots.csv"));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const char* name) { return size_t(std::find(header.begin(), header.end(), name) - header.begin()); };
  for (const char* at : {"08:30:10", "08:31:00", "13:30:00"}) {
    SCOPED_TRACE(at);
    const long limit = std::stol(std::string(at).substr(0, 2) + std::string(at).substr(3, 2) + std::string(at).substr(6, 2));
    std::vector<std::string> last;
    std::stringstream rows(zutest::BundledText("twse-2024-11-11/snapshots.csv"));
    std::getline(rows, line);
    while (std::getline(rows, line)) {
      const std::vector<std::string> c = SplitCsv(line);
      if (c[column("code")] == "0050" && std::stol(c[column("time")].substr(0, 6)) <= limit) last = c;
    }
    ASSERT_FALSE(last.empty());
    auto price = [](const std::string& implied) { return Fixed(std::stol(implied) / 100.0, 2); };
    const zutest::RunResult r = RunZustock({"board", "--at", at, "--fields", "id,last,bid,bidvol,ask,askvol", "0050.TW"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(BoardRow(r.out, "0050"),
              (std::vector<std::string>{"0050", "--", price(last[column("bid1_price")]),
                                        std::to_string(std::stol(last[column("bid1_lots")])), price(last[column("ask1_price")]),
                                        std::to_string(std::stol(last[column("ask1_lots")]))}));
  }
}

}  // namespace
