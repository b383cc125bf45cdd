// zustock chain on the bundled TXO 202108 day against Black-76 in closed
// form (TXO is an option on the TX futures price), computed here from the
// exchange files: each series' last trade, TX 202108's last trade, the
// assumed rate of data/info and the year fraction from the trading day to
// the expiry (both days counted).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "zustock/dataset/Session.h"
#include "ToolFixture.h"
#include "vqproxy/Replay.h"
#include "zustock/OptCalcEngine.h"

namespace {

using zutest::LastTrade;
using zutest::ReadmeSample;
using zutest::RunResult;
using zutest::RunZustock;

constexpr double kRate = 0.008;                // data/info/14-riskless-rate.xml
constexpr int kDays = 24;                      // 2021-07-26 .. 2021-08-18
const double kYears = kDays / 365.0;

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double D1(double F, double K, double sigma) {
  return (std::log(F / K) + sigma * sigma / 2 * kYears) / (sigma * std::sqrt(kYears));
}
double Price(bool call, double F, double K, double sigma) {
  const double d1 = D1(F, K, sigma), d2 = d1 - sigma * std::sqrt(kYears), df = std::exp(-kRate * kYears);
  return call ? df * (F * N(d1) - K * N(d2)) : df * (K * N(-d2) - F * N(-d1));
}
// Implied volatility by bisection on the closed form.
double Implied(bool call, double S, double K, double price) {
  double lo = 1e-4, hi = 3;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (Price(call, S, K, mid) < price ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Rows of the chain by strike: the call's ten cells, the strike, the put's
// (rows with both sides; the lines before the titles and the legend left
// out).
constexpr size_t kCells = 10, kPut = kCells + 1;
std::map<long, std::vector<std::string>> ChainRows(const std::string& out) {
  std::map<long, std::vector<std::string>> rows;
  std::stringstream in(out);
  std::string line;
  while (std::getline(in, line) && line.rfind("last", 0) != 0) {
  }
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() == 2 * kCells + 1) rows[std::stol(w[kCells])] = w;
  }
  return rows;
}

int Hhmmss(const std::string& clock) {
  return std::stoi(clock.substr(0, 2) + clock.substr(3, 2) + clock.substr(6, 2));
}

class ChainTest : public zutest::ToolTest {};

TEST_F(ChainTest, ImpliedVolatilityAndDeltaAgainstTheClosedForm) {
  for (const char* at : {"10:00:00", "13:00:00"}) {
    SCOPED_TRACE(at);
    const RunResult r =
        RunZustock({"chain", "--at", at, "--stale", "1440", "--strikes", "16900-17500", "TXO", "202108"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int hhmmss = Hhmmss(at);
    const double S = LastTrade("taifex-2021-07-26/futures.csv.gz", {{"product", "TX"}, {"month", "202108"}}, hhmmss);
    EXPECT_NE(r.out.find("underlying TX202108.TF " + std::to_string(long(S)) +
                         "  remaining days 24 (to 2021/08/18, both days counted)  rate 0.80%  Black-76"),
              std::string::npos)
        << r.out;
    const auto rows = ChainRows(r.out);
    ASSERT_EQ(rows.size(), 7u) << r.out;
    for (const auto& [strike, cells] : rows) {
      for (bool call : {true, false}) {
        SCOPED_TRACE(std::to_string(strike) + (call ? " C" : " P"));
        const double price = LastTrade("taifex-2021-07-26/options.csv.gz",
                                       {{"product", "TXO"}, {"month", "202108"}, {"strike", std::to_string(long(strike))},
                                        {"call_put", call ? "C" : "P"}},
                                       hhmmss);
        const size_t side = call ? 0 : kPut;
        ASSERT_DOUBLE_EQ(std::stod(cells[side]), price);
        const double iv = Implied(call, S, double(strike), price);
        EXPECT_NEAR(std::stod(cells[side + 4]), iv * 100, 0.005 + 1e-9);  // text "%.2f"
        const double df = std::exp(-kRate * kYears);
        const double delta = df * (call ? N(D1(S, strike, iv)) : N(D1(S, strike, iv)) - 1);
        EXPECT_NEAR(std::stod(cells[side + 5]), delta, 2e-4);     // text "%.4f"
        // The theoretical price at the implied volatility is the trade
        // price, to two decimals on a one-decimal series.
        EXPECT_EQ(cells[side + 9].size() - cells[side + 9].find('.'), 3u) << cells[side + 9];
        EXPECT_NEAR(std::stod(cells[side + 9]), price, 0.005 + 1e-9);
      }
    }
  }
}

// At the close, as a desk reads it: every volatility shown reprices its
// series' last within 1 % (against the underlying at the close, nothing
// being stale with --stale 1440), and the call and the put at the strike
// nearest the underlying agree within 0.2 point.
TEST_F(ChainTest, AtTheCloseVolatilitiesRepriceAndAgreeAtTheMoney) {
  const RunResult r = RunZustock({"chain", "--stale", "1440", "TXO", "202108"});
  ASSERT_EQ(r.status, 0) << r.err;
  const double S = LastTrade("taifex-2021-07-26/futures.csv.gz", {{"product", "TX"}, {"month", "202108"}}, 134500);
  std::stringstream in(r.out);
  std::string line;
  while (std::getline(in, line) && line.rfind("last", 0) != 0) {
  }
  int shown = 0;
  double nearest = 0, callIv = 0, putIv = 0;
  while (std::getline(in, line)) {
    // Fixed columns: the call side's cells end where the strike begins.
    std::stringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() != kCells + 1 && w.size() != 2 * kCells + 1 && w.size() != kPut) continue;
    const bool hasCall = w.size() != 1 && std::isdigit(w[0][0]) && w.size() >= kPut && w[1].find(':') != std::string::npos;
    const size_t strikeAt = hasCall ? kCells : 0;
    const double K = std::stod(w[strikeAt]);
    for (bool call : {true, false}) {
      const size_t at = call ? 0 : strikeAt + 1;
      if ((call && !hasCall) || (!call && w.size() <= strikeAt + 1)) continue;
      SCOPED_TRACE(line);
      const std::string& ivText = w[at + 4];
      if (!std::isdigit(ivText[0])) continue;
      ++shown;
      const double price = std::stod(w[at]), iv = std::stod(ivText) / 100;
      EXPECT_NEAR(Price(call, S, K, iv), price, 0.01 * price);
      if (std::fabs(K - S) < std::fabs(nearest - S)) nearest = K, callIv = putIv = NAN;
      if (K == nearest) (call ? callIv : putIv) = iv;
    }
  }
  EXPECT_GT(shown, 60);
  EXPECT_EQ(nearest, 17200);
  EXPECT_NEAR(callIv * 100, putIv * 100, 0.2);
}

// A last older than --stale minutes is marked and read against the
// underlying at its trade; a last below the option's lower bound says so.
TEST_F(ChainTest, StaleLastsAndMissingVolatilitiesSayWhy) {
  const RunResult r = RunZustock({"chain", "--strikes", "16000-18500", "TXO", "202108"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nCALLS "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" PUTS\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n* last trade more than 5 min before 13:44:59"), std::string::npos) << r.out;
  const auto rows = ChainRows(r.out);
  // The 16000 call traded last at 08:51:52, the 18500 put (1160) below
  // the lower bound e^(-rT)(K - F) with F at 17202.
  ASSERT_TRUE(rows.count(16000)) << r.out;
  const std::vector<std::string>& call = rows.at(16000);
  ASSERT_EQ(call[1], "08:51:52*");
  const double then = LastTrade("taifex-2021-07-26/futures.csv.gz", {{"product", "TX"}, {"month", "202108"}}, 85152);
  EXPECT_NEAR(std::stod(call[4]), Implied(true, then, 16000, std::stod(call[0])) * 100, 0.005 + 1e-9);
  EXPECT_NE(r.out.find("1160   13:40:31   -10.0    12  below       --"), std::string::npos) << r.out;
  // A longer threshold reads the same last against the close.
  const RunResult late = RunZustock({"chain", "--stale", "360", "--strikes", "16000-16000", "TXO", "202108"});
  ASSERT_EQ(late.status, 0) << late.err;
  EXPECT_EQ(ChainRows(late.out).at(16000)[1], "08:51:52");
}

// At one volatility, call minus put of the engine's theoretical prices is
// (F - K) e^(-rT) within the error of the normal approximation (7.5e-8 on
// each N, times S and K, for each price).
TEST_F(ChainTest, PutCallParityOfTheoreticalPrices) {
  zustock::dataset::DataSet data;
  std::string error;
  ASSERT_TRUE(zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) << error;
  std::vector<int> symbols;
  for (long strike : {16800, 17200, 17600})
    for (const char* side : {"C", "P"}) symbols.push_back(data.Find("TXO202108" + std::string(side) + std::to_string(strike) + ".TF"));
  ASSERT_EQ(std::count(symbols.begin(), symbols.end(), -1), 0);
  zustock::dataset::Session session;
  ASSERT_TRUE(session.Open(data, symbols, error)) << error;
  session.Replay().CatchUp(11 * 3600);
  // The companions hold the underlying's quote, not a copy of its trades each.
  for (int i = 0; i < 6; ++i) {
    const CStockKey* underlying = session.Key(i).GetRelatedStockKey();
    ASSERT_NE(underlying, nullptr);
    EXPECT_EQ(underlying->IsTickIDAdded(vq::kReplayTradeTickId), 0);
    EXPECT_TRUE(underlying->IsQuoteValid());
  }
  const double S = LastTrade("taifex-2021-07-26/futures.csv.gz", {{"product", "TX"}, {"month", "202108"}}, 110000);
  for (int i = 0; i < 6; i += 2) {
    const double K = 16800 + 400 * (i / 2);
    SCOPED_TRACE(K);
    double theo[2];
    for (int side = 0; side < 2; ++side) {
      CStockKey& key = session.Key(i + side);
      CString text;
      theo[side] = COptCalcEngine::CalcOptFieldData(FIELD_THEORY_PRICE, &key, key.GetRelatedStockKey(), side, K, 0,
                                                    COptCalcEngine::GetRisklessRData(), {0.2}, text);
    }
    EXPECT_NEAR(theo[0] - theo[1], (S - K) * std::exp(-kRate * kYears), 2 * 7.5e-8 * (S + K) * 2);
  }
}

TEST_F(ChainTest, BadInput) {
  struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"chain", "TXO"}, "zustock: chain needs a PRODUCT and a MONTH (as in: chain TXO 202108)\n"},
      {{"chain", "TXO", "2021-08"}, "zustock: bad month '2021-08' (expected YYYYMM)\n"},
      {{"chain", "--strikes", "17500-17000", "TXO", "202108"},
       "zustock: bad strike range '17500-17000' for --strikes (expected A-B, A <= B)\n"},
      {{"chain", "--at", "25:00:00", "TXO", "202108"}, "zustock: bad time '25:00:00' for --at (expected HH:MM or HH:MM:SS)\n"},
      {{"chain", "TXO", "202109"}, "zustock: no option series of TXO 202109\n"},
      {{"chain", "--stale", "0", "TXO", "202108"}, "zustock: bad count '0' for --stale\n"},
      {{"chain", "--stale", "1441", "TXO", "202108"}, "zustock: at most 1440 minutes for --stale\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunZustock(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
}

// The README shows what the program prints.
TEST_F(ChainTest, ReadmeSampleIsTheProgramsOutput) {
  const std::string command = "zustock chain --at 10:00:00 --strikes 17100-17300 TXO 202108";
  const RunResult r = RunZustock({"chain", "--at", "10:00:00", "--strikes", "17100-17300", "TXO", "202108"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadmeSample(command), r.out);
}

}  // namespace
