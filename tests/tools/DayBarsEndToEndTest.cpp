// The real day end to end: the N-minute bars the key builds from the
// engine's one-minute bars of the replay, the day blob and the chart,
// against figures resampled here from the exchange's CSV trades.
//
// Bar convention of the resampling: a trade at HH:MM:SS belongs to minute
// HH:MM. Each session (night 15:00-05:00 over midnight, day 08:45-13:45)
// has one-minute bars from its first to its last traded minute; a minute
// without trades carries the previous close with volume 0. N-minute bars
// group the minutes N at a time from the session's start (15:00, 08:45,
// where TX and MTX also first trade); a bar takes the time and calendar
// date of that grid start, the open of its first trade, the close of its
// last, the extremes and the summed volume; the session's last bar may hold
// fewer than N minutes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "CommandTypes.h"
#include "DayBars.h"
#include "zustock/dataset/Session.h"
#include "ToolFixture.h"

namespace {

using zustock::tool::BuildDayBars;
using zustock::dataset::DataSet;
using zustock::dataset::Session;

struct Trade {
  int date, seconds;
  long price, volume;
};

struct Expected {
  int date, hhmmss;
  long open, high, low, close, volume;
};

long DaysOf(int date) {
  std::tm tm{};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_hour = 12;
  return long(timegm(&tm) / 86400);
}

int DateOfDays(long days) {
  const std::time_t t = std::time_t(days * 86400 + 43200);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// TAIFEX futures trades of one product and month, in time order (file
// order within a second); volumes counted on both sides, so halved.
const std::vector<Trade>& TradesOf(const std::string& product) {
  static std::map<std::string, std::vector<Trade>> cache;
  auto& trades = cache[product];
  if (!trades.empty()) return trades;
  std::stringstream in(zutest::BundledText("taifex-2021-07-26/futures.csv.gz"));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto c = zutest::SplitCsv(line);
    if (c.size() < 6 || c[1] != product || c[2] != "202108") continue;
    const int t = std::stoi(c[3]);
    trades.push_back({std::stoi(c[0]), t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100, std::stol(c[4]),
                      std::stol(c[5]) / 2});
  }
  std::stable_sort(trades.begin(), trades.end(), [](const Trade& a, const Trade& b) {
    return a.date != b.date ? a.date < b.date : a.seconds < b.seconds;
  });
  return trades;
}

std::vector<Expected> Resample(const std::vector<Trade>& trades, int n) {
  std::vector<Expected> out;
  for (bool night : {true, false}) {
    std::vector<std::pair<long, const Trade*>> session;  // absolute minute
    for (const Trade& t : trades) {
      const bool isNight = t.seconds >= 15 * 3600 || t.seconds <= 5 * 3600;
      if (isNight == night) session.push_back({DaysOf(t.date) * 1440 + t.seconds / 60, &t});
    }
    if (session.empty()) continue;
    const long first = session.front().first;
    size_t i = 0;
    long close = 0;
    for (long m = first; m <= session.back().first; ++m) {
      Expected bar{DateOfDays(m / 1440), int(m % 1440 / 60 * 10000 + m % 60 * 100), close, close, close, close, 0};
      bool traded = false;
      for (; i < session.size() && session[i].first == m; ++i) {
        const Trade& t = *session[i].second;
        if (!traded) bar.open = bar.high = bar.low = t.price, traded = true;
        bar.high = std::max(bar.high, t.price);
        bar.low = std::min(bar.low, t.price);
        bar.close = close = t.price;
        bar.volume += t.volume;
      }
      if ((m - first) % n == 0) {
        out.push_back(bar);
        continue;
      }
      Expected& g = out.back();
      g.high = std::max(g.high, bar.high);
      g.low = std::min(g.low, bar.low);
      g.close = bar.close;
      g.volume += bar.volume;
    }
  }
  return out;
}

class DayBarsEndToEndTest : public ::testing::Test {
 protected:
  // A fresh session with the whole day of one symbol replayed.
  void Open(const std::string& id) {
    std::string error;
    if (data.symbols.empty()) {
      ASSERT_TRUE(zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data, error)) << error;
    }
    const int index = data.Find(id);
    ASSERT_GE(index, 0);
    session.reset();
    session = std::make_unique<Session>();
    ASSERT_TRUE(session->Open(data, {index}, error)) << error;
    session->Replay().CatchUp(-1);
  }
  CStockKey& Key() { return session->Key(0); }
  DataSet data;
  std::unique_ptr<Session> session;
};

TEST_F(DayBarsEndToEndTest, BarsOfBothSessionsMatchTheTrades) {
  for (const auto& [id, product] : {std::pair<std::string, std::string>{"TX202108.TF", "TX"}, {"MTX202108.TF", "MTX"}}) {
    Open(id);
    for (int n : {1, 5, 15, 60}) {
      SCOPED_TRACE(id + " " + std::to_string(n));
      const std::vector<Expected> want = Resample(TradesOf(product), n);
      std::vector<ZUHistData> bars;
      std::string error;
      ASSERT_TRUE(BuildDayBars(Key(), n, bars, error)) << error;
      ASSERT_EQ(bars.size(), want.size());
      for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const ZUHistData& b = bars[i];
        const Expected& w = want[i];
        ASSERT_EQ(b.m_nTradeDate, 20210726);
        ASSERT_EQ(b.m_nDate, w.date);
        ASSERT_EQ(b.m_nTime, w.hhmmss);
        ASSERT_EQ(b.m_nOpen, w.open);
        ASSERT_EQ(b.m_nHigh, w.high);
        ASSERT_EQ(b.m_nLow, w.low);
        ASSERT_EQ(b.m_nClose, w.close);
        ASSERT_EQ(b.m_dVolume, double(w.volume));
      }
    }
  }
}

// The bars of a series that first trades late in a session start on the
// same grid as those of one that trades from the start; none is invented
// before the first trade, and no minute is lost.
TEST_F(DayBarsEndToEndTest, SeriesShareTheSessionGrid) {
  for (int n : {5, 15, 60}) {
    SCOPED_TRACE(n);
    std::string error;
    std::vector<ZUHistData> futures, option, minutes;
    Open("TX202108.TF");
    ASSERT_TRUE(BuildDayBars(Key(), n, futures, error)) << error;
    Open("TXO202108C17200.TF");
    ASSERT_TRUE(BuildDayBars(Key(), n, option, error)) << error;
    ASSERT_TRUE(BuildDayBars(Key(), 1, minutes, error)) << error;
    std::set<std::pair<int, int>> starts;
    for (const ZUHistData& b : futures) starts.insert({b.m_nDate, b.m_nTime});
    double volume = 0, minuteVolume = 0;
    for (const ZUHistData& b : option) {
      EXPECT_TRUE(starts.count({b.m_nDate, b.m_nTime})) << b.m_nDate << " " << b.m_nTime;
      volume += b.m_dVolume;
    }
    for (const ZUHistData& b : minutes) minuteVolume += b.m_dVolume;
    EXPECT_EQ(volume, minuteVolume);
    // The option first trades at 15:16 and, in the day session, at 09:01:
    // each section's first bar is the one holding that minute.
    ASSERT_FALSE(option.empty());
    EXPECT_EQ(option.front().m_nTime, 150000 + (16 / n * n) * 100);
    EXPECT_EQ(option.front().m_nOpen, minutes.front().m_nOpen);
    EXPECT_GT(option.front().m_dVolume, 0);
    const auto day = std::find_if(option.begin(), option.end(), [](const ZUHistData& b) { return b.m_nDate == 20210726; });
    ASSERT_NE(day, option.end());
    const int dayMinute = 45 + (16 / n * n);  // 08:45 + the grid step holding 09:01
    EXPECT_EQ(day->m_nTime, (8 + dayMinute / 60) * 10000 + dayMinute % 60 * 100);
  }
}

TEST_F(DayBarsEndToEndTest, ProgramPrintsTheSameBars) {
  const std::vector<Expected> want = Resample(TradesOf("TX"), 60);
  const zutest::RunResult r = zutest::RunZustock({"bars", "--freq", "60", "TX202108.TF"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::stringstream in(r.out);
  std::string line;
  std::getline(in, line);  // titles
  size_t i = 0;
  while (std::getline(in, line)) {
    ASSERT_LT(i, want.size());
    std::stringstream words(line);
    int tradeDate = 0, date = 0;
    std::string time;
    long open = 0, high = 0, low = 0, close = 0, volume = 0;
    words >> tradeDate >> date >> time >> open >> high >> low >> close >> volume;
    const Expected& w = want[i++];
    char hhmmss[16];
    std::snprintf(hhmmss, sizeof hhmmss, "%02d:%02d:%02d", w.hhmmss / 10000, w.hhmmss / 100 % 100, w.hhmmss % 100);
    EXPECT_EQ(tradeDate, 20210726);
    EXPECT_EQ(date, w.date);
    EXPECT_EQ(time, hhmmss);
    EXPECT_EQ(open, w.open);
    EXPECT_EQ(high, w.high);
    EXPECT_EQ(low, w.low);
    EXPECT_EQ(close, w.close);
    EXPECT_EQ(volume, w.volume);
  }
  EXPECT_EQ(i, want.size());
  // The day session alone, by the trading day's clock.
  const zutest::RunResult day = zutest::RunZustock({"bars", "--freq", "60", "--from", "08:00:00", "TX202108.TF"});
  EXPECT_EQ(std::count(day.out.begin(), day.out.end(), '\n'), 1 + 5);
  EXPECT_NE(zutest::RunZustock({"bars", "--freq", "7", "TX202108.TF"}).status, 0);
  EXPECT_NE(zutest::RunZustock({"bars", "TX202108.TF", "MTX202108.TF"}).status, 0);
}

TEST_F(DayBarsEndToEndTest, DayBlobMatchesTheTrades) {
  for (const auto& [id, product] : {std::pair<std::string, std::string>{"TX202108.TF", "TX"}, {"MTX202108.TF", "MTX"}}) {
    SCOPED_TRACE(id);
    Open(id);
    const std::vector<Trade>& trades = TradesOf(product);
    long high = trades[0].price, low = trades[0].price, volume = 0;
    for (const Trade& t : trades) high = std::max(high, t.price), low = std::min(low, t.price), volume += t.volume;
    CStockKey& key = Key();
    ASSERT_TRUE(key.AddHistDailyDataRequest(FreqType(2), 20210726));
    ASSERT_TRUE(key.UpdateHistDailyData());
    EXPECT_EQ(key.GetHistDailyField(FIELD_OPEN), trades.front().price);
    EXPECT_EQ(key.GetHistDailyField(FIELD_HIGH), high);
    EXPECT_EQ(key.GetHistDailyField(FIELD_LOW), low);
    EXPECT_EQ(key.GetHistDailyField(FIELD_LAST_PRICE), trades.back().price);
    EXPECT_EQ(key.GetHistDailyField(FIELD_VOLUME), volume);
    // The reference price is the night's first trade (symbols.ini).
    EXPECT_EQ(key.GetHistDailyField(FIELD_CHANGE), trades.back().price - trades.front().price);
  }
}

TEST_F(DayBarsEndToEndTest, ChartCandlesMapBackToTheirPrices) {
  Open("TX202108.TF");
  CStockKey& key = Key();
  std::vector<ZUHistData> bars;
  std::string error;
  ASSERT_TRUE(BuildDayBars(key, 5, bars, error)) << error;
  const std::string svg = zustock::tool::ChartSvg(key, bars, 5, 20210726);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str()));
  // The price scale from the outermost grid lines; every line on the ladder.
  const pugi::xpath_node_set grid = doc.select_nodes("//*[local-name()='line'][@class='grid']");
  ASSERT_GE(grid.size(), 3u);
  for (const auto& g : grid) {
    const long p = g.node().attribute("data-price").as_llong();
    EXPECT_EQ(key.CheckUpperPrice(p), p);
  }
  const double p0 = grid.first().node().attribute("data-price").as_double();
  const double y0 = grid.first().node().attribute("y1").as_double();
  const double p1 = grid[grid.size() - 1].node().attribute("data-price").as_double();
  const double y1 = grid[grid.size() - 1].node().attribute("y1").as_double();
  auto priceAt = [&](double y) { return p0 + (y - y0) * (p1 - p0) / (y1 - y0); };

  const pugi::xpath_node_set candles = doc.select_nodes("//*[local-name()='g'][contains(@class,'candle')]");
  ASSERT_EQ(candles.size(), bars.size());
  double previousX = -1;
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    const pugi::xml_node c = candles[i].node();
    const pugi::xml_node wick = c.child("line"), body = c.child("rect");
    ASSERT_STREQ(wick.attribute("class").value(), "wick");
    ASSERT_STREQ(body.attribute("class").value(), "body");
    const ZUHistData& b = bars[i];
    EXPECT_NEAR(priceAt(wick.attribute("y1").as_double()), b.m_nHigh, 0.01);
    EXPECT_NEAR(priceAt(wick.attribute("y2").as_double()), b.m_nLow, 0.01);
    const double top = body.attribute("y").as_double(), height = body.attribute("height").as_double();
    if (b.m_nHigh == b.m_nLow) {
      // A bar that never moved is a dash centred on its price.
      EXPECT_NEAR(priceAt(top + height / 2), b.m_nClose, 0.01);
      EXPECT_GT(height, 1.0);
    } else {
      EXPECT_NEAR(priceAt(top), std::max(b.m_nOpen, b.m_nClose), 0.01);
      EXPECT_NEAR(priceAt(top + height), std::min(b.m_nOpen, b.m_nClose), 0.01);
    }
    const double x = wick.attribute("x1").as_double();
    EXPECT_GT(x, previousX);  // the trading day's order, night first
    previousX = x;
  }
  // Two sessions side by side: the day begins where the night ends.
  const pugi::xpath_node_set sessions = doc.select_nodes("//*[local-name()='rect'][@class='session']");
  ASSERT_EQ(sessions.size(), 2u);
  const pugi::xml_node night = sessions[0].node(), day = sessions[1].node();
  EXPECT_STREQ(night.attribute("data-start").value(), "15:00");
  EXPECT_STREQ(day.attribute("data-start").value(), "08:45");
  EXPECT_NEAR(night.attribute("x").as_double() + night.attribute("width").as_double(), day.attribute("x").as_double(),
              0.002);
  // The day's first candle lies in the day's band, the night's last in the night's.
  const double dayX = day.attribute("x").as_double();
  size_t firstDay = 0;
  while (firstDay < bars.size() && bars[firstDay].m_nDate != 20210726) ++firstDay;
  ASSERT_LT(firstDay, bars.size());
  EXPECT_GT(candles[firstDay].node().child("line").attribute("x1").as_double(), dayX);
  EXPECT_LT(candles[firstDay - 1].node().child("line").attribute("x1").as_double(), dayX);

  // Named by the process: test runs of other checkouts share the folder.
  const std::string path = ::testing::TempDir() + "/zustock-chart-test-" + std::to_string(::getpid()) + ".svg";
  const zutest::RunResult r = zutest::RunZustock({"chart", "--freq", "15", "--out", path, "MTX202108.TF"});
  ASSERT_EQ(r.status, 0) << r.err;
  pugi::xml_document written;
  EXPECT_TRUE(written.load_file(path.c_str()));
  EXPECT_EQ(written.select_nodes("//*[local-name()='g'][contains(@class,'candle')]").size(), 56u + 20u);
  std::remove(path.c_str());
}

}  // namespace
