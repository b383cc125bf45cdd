// zustock margin on the bundled day against margins worked out here from
// the schedule document itself (read with pugixml, not through the
// library's info tables) and from the last trades of the exchange files at
// the time asked.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "ToolFixture.h"

namespace {

using zutest::LastTrade;
using zutest::ReadmeSample;
using zutest::RunZustock;

// The schedule row of each product: attribute name -> text.
std::map<std::string, std::map<std::string, std::string>> Schedule() {
  std::map<std::string, std::map<std::string, std::string>> rows;
  pugi::xml_document doc;
  // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded and
  // the rows stay empty; the callers' at() then throws.
  EXPECT_TRUE(doc.load_file((std::string(ZUSTOCK_DATA_DIR) + "/info/12-margin-schedule.xml").c_str()));
  // V1 holds the product and serves as the key. Should a product come twice, the later row's
  // attributes replace the earlier ones.
  for (pugi::xml_node row : doc.child("Data").children())
    for (pugi::xml_attribute a : row.attributes()) rows[row.attribute("V1").value()][a.name()] = a.value();
  return rows;
}

// Throws when the attribute is absent or its text does not begin with a number, so a gap in the
// schedule cannot pass as an amount of 0.
double Number(const std::map<std::string, std::string>& row, const char* name) { return std::stod(row.at(name)); }

// The time is written as the digits of the clock, 100000 for 10:00:00, and not as seconds of the
// day.
double Futures(const char* product, const char* month, int at) {
  return LastTrade("taifex-2021-07-26/futures.csv.gz", {{"product", product}, {"month", month}}, at);
}
double Option(const char* cp, const char* strike, int at) {
  return LastTrade("taifex-2021-07-26/options.csv.gz", {{"strike", strike}, {"call_put", cp}, {"month", "202108"}}, at);
}

// The margin the program printed on the line that starts with `head`.
double PrintedMargin(const std::string& out, const std::string& head) {
  std::stringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test. Text further along, such as a symbol named as an underlying, does not count.
    if (line.rfind(head, 0) != 0) continue;
    std::smatch m;
    if (std::regex_search(line, m, std::regex(": margin ([0-9.]+)"))) return std::stod(m[1]);
  }
  ADD_FAILURE() << "no line starting with " << head << " in\n" << out;
  // No expected margin is negative, so the caller's comparison fails as well.
  return -1;
}

class MarginTest : public zutest::ToolTest {};

TEST_F(MarginTest, FuturesAndSpreadsTakeTheScheduleAmounts) {
  const auto schedule = Schedule();
  // The number after the colon is the quantity, and it is 1 when left out, as the x1 line for MTX
  // shows. The slash joins two legs into one spread order.
  const zutest::RunResult r = RunZustock({"margin", "--at", "10:00:00", "TX202108.TF:2", "MTX202108.TF",
                                  "TX202108.TF/TX202109.TF:3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PrintedMargin(r.out, "TX202108.TF x2 futures"), 2 * Number(schedule.at("TX"), "V6"));
  EXPECT_EQ(PrintedMargin(r.out, "MTX202108.TF x1 futures"), Number(schedule.at("MTX"), "V6"));
  // V8 is the amount for one whole spread, not for one leg, so three spreads cost 3 times V8.
  EXPECT_EQ(PrintedMargin(r.out, "TX202108.TF/TX202109.TF x3 spread"), 3 * Number(schedule.at("TX"), "V8"));
  // The prices shown are the last trades at 10:00.
  char legs[64];
  std::snprintf(legs, sizeof legs, "legs %.0f / %.0f)", Futures("TX", "202108", 100000), Futures("TX", "202109", 100000));
  EXPECT_NE(r.out.find(legs), std::string::npos) << r.out;
}

// A schedule whose TX row is a percentage row (as stock futures are
// margined): the margin follows the replayed prices, and a spread is valued
// at the higher leg, read through the engine's temporary keys.
TEST_F(MarginTest, PercentageRowsFollowTheReplayedPrices) {
  namespace fs = std::filesystem;
  const fs::path bundled = ZUSTOCK_DATA_DIR;
  // The test needs a data folder with a schedule of its own, so everything else is linked from the
  // bundled folder. The info folder is a real directory, since a link to it would bring the
  // bundled schedule along.
  for (const char* item : {"symbols.ini", "taifex-2021-07-26", "twse-2024-11-11"})
    fs::create_symlink(bundled / item, root_ / item);
  fs::create_directories(root_ / "info");
  for (const char* doc : {"14-riskless-rate.xml", "15-dividends.xml"}) fs::create_symlink(bundled / "info" / doc, root_ / "info" / doc);
  // V6 and V8 are 0 so that a margin taken from the fixed amounts would show up at once. What
  // remains is V3, the 200 per point, and V12, the 12.5 percent.
  Write("info/12-margin-schedule.xml",
        R"(<Data InfoType="12"><R V1="TX" V2="n" V3="200" V4="" V5="" V6="0" V7="" V8="0" V9="" V10="" V11="S" V12="12.5"/></Data>)");
  const zutest::RunResult r =
      RunZustock({"margin", "--data", Folder(), "--at", "10:00:00", "TX202108.TF:2", "TX202109.TF/TX202108.TF:3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const double near = Futures("TX", "202108", 100000), far = Futures("TX", "202109", 100000);
  // Price times quantity times 200 times 0.125: at a price of 17000, two contracts would need
  // 850000.
  EXPECT_NEAR(PrintedMargin(r.out, "TX202108.TF x2 futures"), near * 2 * 200 * 0.125, 0.005);
  // The legs are ordered with the later month first, and the higher price counts wherever it
  // stands.
  EXPECT_NEAR(PrintedMargin(r.out, "TX202109.TF/TX202108.TF x3 spread"), std::max(near, far) * 3 * 200 * 0.125, 0.005);
}

TEST_F(MarginTest, OptionOrdersAtTheReplayedPrices) {
  const auto schedule = Schedule();
  const auto& txo = schedule.at("TXO");
  const double M = Number(txo, "V3"), A = Number(txo, "V6"), B = Number(txo, "V7");
  const int at = 100000;
  const double S = Futures("TX", "202108", at);  // the series' underlying (relation) is TX 202108
  const struct {
    const char* order;
    const char* head;
    char cp;
    const char* strike;
    int qty;
    bool sell;
    double given;  // 0: the replayed premium
  } cases[] = {
      {"sell:TXO202108C17200.TF", "sell TXO202108C17200.TF x1", 'C', "17200", 1, true, 0},
      {"sell:TXO202108P17200.TF:2@150", "sell TXO202108P17200.TF x2", 'P', "17200", 2, true, 150},
      {"sell:TXO202108C18500.TF", "sell TXO202108C18500.TF x1", 'C', "18500", 1, true, 0},   // far out: B
      {"sell:TXO202108P16000.TF:4", "sell TXO202108P16000.TF x4", 'P', "16000", 4, true, 0},
      {"buy:TXO202108C17200.TF:3", "buy TXO202108C17200.TF x3", 'C', "17200", 3, false, 0},
      {"buy:TXO202108P17200.TF@88", "buy TXO202108P17200.TF x1", 'P', "17200", 1, false, 88},
  };
  std::vector<std::string> args = {"margin", "--at", "10:00:00"};
  for (const auto& c : cases) args.push_back(c.order);
  const zutest::RunResult r = RunZustock(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    const double premium = c.given ? c.given : Option(c.cp == 'C' ? "C" : "P", c.strike, at);
    ASSERT_GT(premium, 0);
    double want = premium * M * c.qty;
    if (c.sell) {
      const double K = std::stod(c.strike);
      const double otm = std::max(c.cp == 'C' ? (K - S) * M : (S - K) * M, 0.0);
      want = (M * premium + std::max(A - otm, B)) * c.qty;
    }
    EXPECT_NEAR(PrintedMargin(r.out, c.head), want, 0.005);
  }
  EXPECT_NE(r.out.find("underlying TX202108.TF"), std::string::npos);
}

TEST_F(MarginTest, BadOrdersGiveOneLineAndStatusTwo) {
  const struct {
    std::vector<std::string> args;
    std::string says;  // part of the line, where it matters which refusal it is
  } cases[] = {
      {{"margin"}, ""},
      {{"margin", "TX202108.TF:0"}, ""},
      {{"margin", "TX202108.TF:x"}, ""},
      {{"margin", "TX202108.TF@17000"}, ""},
      {{"margin", "TXO202108C17200.TF"}, ""},
      {{"margin", "buy:TXO202108C17200.TF@-1"}, ""},
      {{"margin", "0050.TW"}, ""},
      {{"margin", "NOPE.TF"}, ""},
      {{"margin", "TX202108.TF/"}, ""},
      {{"margin", "TX202108.TF/TXO202108C17200.TF"}, ""},
      {{"margin", "--at", "24:00:01", "TX202108.TF"}, ""},
      {{"margin", "--speed", "2", "TX202108.TF"}, ""},
      // Two sides are no order (the second one is not taken).
      {{"margin", "buy:sell:TXO202108C17200.TF"}, "one buy: or sell: at most"},
      {{"margin", "sell:BUY:TXO202108C17200.TF"}, "one buy: or sell: at most"},
      // A calendar spread is two months of one product.
      {{"margin", "MTX202108.TF/TX202108.TF"}, "two months of one product"},
      {{"margin", "TX202108.TF/TX202108.TF"}, "two different months"},
      // Premiums are read as the price command reads a price of the series.
      {{"margin", "buy:TXO202108C17200.TF@0.123"}, "has more decimals than TXO202108C17200.TF (1)"},
      {{"margin", "buy:TXO202108C17200.TF@999999999999.999999"}, "has more decimals"},
      {{"margin", "buy:TXO202108C17200.TF@999999999999"}, "is above the largest price of TXO202108C17200.TF"},
      {{"margin", "buy:TXO202108C17200.TF@17.3"}, "is not on the tick ladder of TXO202108C17200.TF (17.0 or 17.5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const zutest::RunResult r = RunZustock(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.rfind("zustock: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Totals are exact integers, also where a double of the product would not
// be: the largest premium on the ladder times 100,000 contracts.
TEST_F(MarginTest, LargeTotalsPrintedExactly) {
  const zutest::RunResult r =
      RunZustock({"margin", "--at", "10:00:00", "buy:TXO202108C17200.TF:100000@214748360", "TX202108.TF:100000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("buy TXO202108C17200.TF x100000 @ 214748360: margin 1073741800000000  (multiplier 50)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("TX202108.TF x100000 futures: margin 18400000000  ("), std::string::npos) << r.out;
}

// The README shows what the program prints.
TEST_F(MarginTest, ReadmeSampleIsTheProgramsOutput) {
  const std::vector<std::string> args = {"margin", "--at", "10:00:00", "TX202108.TF:2", "TX202108.TF/TX202109.TF",
                                         "sell:TXO202108C17200.TF", "buy:TXO202108P17200.TF:3",
                                         "sell:TXO202108P17200.TF@250"};
  std::string command = "zustock";
  for (const std::string& a : args) command += " " + a;
  const zutest::RunResult r = RunZustock(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadmeSample(command), r.out);
}

}  // namespace
