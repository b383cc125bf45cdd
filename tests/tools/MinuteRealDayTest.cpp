// The minute series of the TA key on the bundled day (TX 202108, MTX
// 202108 and TXO 202108 C20800), as the replay runs, against bars and
// prices computed here from the exchange's CSV files; at the end the
// engine-merged bars too (the same bars without the empty ones).
//
// Bar convention of the comparison: N-minute bars aligned on each
// section's start (the night 15:00-05:00, then the day 08:45-13:45), a
// trade at T going into the bar that starts at start + floor((T - start)
// / N min) * N min, a trade at the section's end (05:00:00, 13:45:00) into
// the section's last bar; times after midnight count on from 24:00. Every
// bar from the night's start is there up to the bar of the newest trade;
// a bar without trades repeats the previous close (before the first trade
// the reference price, which is the day's first trade) with volume 0; once
// a day-session trade has played the night has all its bars. A bar's date
// is the calendar date of the trades in it (the night's two dates, then
// the day's).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "zustock/dataset/DataSet.h"
#include "ToolFixture.h"
#include "vqproxy/Market.h"
#include "vqproxy/Replay.h"
#include "zustock/TAStockKey.h"

namespace {

using zutest::BundledText;
using zutest::SplitCsv;

constexpr long kNightStart = 54000, kNightEnd = 104400, kDayStart = 31500, kDayEnd = 49500;

struct CsvTrade {
  long date, time;  // calendar date, seconds of day
  long price;       // scaled by the symbol's decimals
  long volume;
  bool night;
  long Clock() const { return night && time < kNightStart ? time + 86400 : time; }
};

long Seconds(const std::string& hhmmss) {
  const long v = std::atol(hhmmss.c_str());
  return v / 10000 * 3600 + v / 100 % 100 * 60 + v % 100;
}

// The trades of one series of the CSV, in file order.
std::vector<CsvTrade> ReadTrades(bool options, const std::string& product, const std::string& strike,
                                 const std::string& side, int decimals) {
  const std::string text = BundledText(options ? "taifex-2021-07-26/options.csv.gz" : "taifex-2021-07-26/futures.csv.gz");
  std::stringstream in(text);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const char* name) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return size_t(0);
  };
  const size_t date = column("date"), time = column("time"), prod = column("product"), month = column("month"),
               price = column("price"), volume = column(options ? "volume" : "volume_both_sides");
  const size_t strikeCol = options ? column("strike") : 0, sideCol = options ? column("call_put") : 0;
  std::vector<CsvTrade> out;
  while (std::getline(in, line)) {
    const std::vector<std::string> c = SplitCsv(line);
    if (c.size() < header.size() || c[prod] != product || c[month] != "202108") continue;
    if (options && (c[strikeCol] != strike || c[sideCol] != side)) continue;
    CsvTrade t;
    t.date = std::atol(c[date].c_str());
    t.time = Seconds(c[time]);
    t.price = std::lround(std::atof(c[price].c_str()) * std::pow(10.0, decimals));
    t.volume = std::atol(c[volume].c_str()) / (options ? 1 : 2);
    t.night = t.date < 20210726;
    out.push_back(t);
  }
  return out;
}

struct WantBar {
  long date, time, open, high, low, close, volume;
};

// The bars of the first `played` trades, by the convention above.
std::vector<WantBar> Resample(const std::vector<CsvTrade>& trades, size_t played, long minutes) {
  const long len = minutes * 60;
  struct Section {
    long start, end;
    bool night;
  } sections[] = {{kNightStart, kNightEnd, true}, {kDayStart, kDayEnd, false}};
  const long nightDate = trades.front().date;
  // After midnight the night's next calendar day (a series may not trade then).
  using namespace std::chrono;
  const year_month_day first{year(int(nightDate / 10000)), month(unsigned(nightDate / 100 % 100)),
                             day(unsigned(nightDate % 100))};
  const year_month_day following{sys_days(first) + days(1)};
  const long afterMidnight = long(int(following.year())) * 10000 + long(unsigned(following.month())) * 100 + long(unsigned(following.day()));
  long dayDate = 20210726;
  std::vector<WantBar> bars;
  long last = trades.front().price;  // the reference price
  size_t next = 0;
  for (const Section& s : sections) {
    const long lastBar = s.start + (s.end - s.start - 1) / len * len;
    const bool dayPlayed = played > 0 && !trades[played - 1].night;
    long upTo = lastBar;  // the section's bars that exist
    if (s.night && !dayPlayed) upTo = std::min(lastBar, s.start + (trades[played - 1].Clock() - s.start) / len * len);
    if (!s.night && !dayPlayed) break;
    if (!s.night) upTo = std::min(lastBar, s.start + (trades[played - 1].Clock() - s.start) / len * len);
    for (long b = s.start; b <= upTo; b += len) {
      WantBar w{0, b % 86400, 0, 0, 0, 0, 0};
      w.date = s.night ? (b < 86400 ? nightDate : afterMidnight) : dayDate;
      while (next < played && trades[next].night == s.night &&
             std::min(s.start + (trades[next].Clock() - s.start) / len * len, lastBar) == b) {
        const CsvTrade& t = trades[next++];
        if (!w.open) w.open = w.high = w.low = t.price;
        w.high = std::max(w.high, t.price);
        w.low = std::min(w.low, t.price);
        last = t.price;
        w.volume += t.volume;
      }
      if (!w.open) w.open = w.high = w.low = last;
      w.close = last;
      bars.push_back(w);
    }
  }
  return bars;
}

struct Series {
  const char* id;
  bool options;
  const char* product;
  const char* strike;
  const char* side;
  std::vector<CsvTrade> trades;
  std::unique_ptr<CTAStockKey> key;
  size_t played = 0;
  long open = 0, high = 0, low = 0;
  int decimals = 0;
};

class MinuteRealDayTest : public zutest::ToolTest {
 protected:
  void TearDown() override {
    vq::Market::Get().SetNotifySink(nullptr);
    for (Series& s : series_) s.key.reset();
    vq::Market::Get().Reset();
    CStockAttr::FreeSpreadInfo();
    ToolTest::TearDown();
  }

  void Open() {
    std::string error;
    ASSERT_TRUE(zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data_, error)) << error;
    vq::Market& market = vq::Market::Get();
    market.Reset();
    CStockAttr::SetSpreadInfo();
    replay_ = std::make_unique<vq::Replay>(data_.dayStart);
    series_.push_back({"TX202108.TF", false, "TX", "", "", {}, nullptr});
    series_.push_back({"MTX202108.TF", false, "MTX", "", "", {}, nullptr});
    series_.push_back({"TXO202108C20800.TF", true, "TXO", "20800", "C", {}, nullptr});
    for (Series& s : series_) {
      const int index = data_.Find(s.id);
      ASSERT_GE(index, 0) << s.id;
      const zustock::dataset::SymbolEntry& entry = data_.symbols[size_t(index)];
      if (!entry.relation.empty()) market.SetRelation(s.id, entry.relation);
      // The engine's minute series (tick id 51) in a slot of its own, for
      // the engine-merged bars.
      vq::ReplaySymbol symbol = entry.replay;
      const int slot = symbol.attr.m_nTickCount++;
      symbol.attr.m_anTickID[slot] = 51;
      symbol.attr.m_anTickType[slot] = symbol.attr.m_anTickType[0];
      symbol.attr.m_anTickSize[slot] = symbol.attr.m_anTickSize[0];
      ASSERT_GE(replay_->AddSymbol(symbol), 0);
      s.decimals = entry.replay.attr.m_nDecimal;
      s.trades = ReadTrades(s.options, s.product, s.strike, s.side, s.decimals);
      ASSERT_FALSE(s.trades.empty()) << s.id;
      ASSERT_EQ(s.trades.size(), entry.replay.events.size()) << "one event per row of " << s.id;
    }
    for (Series& s : series_) {
      s.key = std::make_unique<CTAStockKey>();
      ASSERT_EQ(s.key->Setup(s.id, 1, nullptr, "test"), 1) << s.id;
      ASSERT_GE(s.key->AddTickID(vq::kReplayTradeTickId), 0);
    }
    market.SetNotifySink([this](unsigned code, const void* record) {
      for (Series& s : series_) s.key->OnVQSDataNotify(code, LONG(reinterpret_cast<uintptr_t>(record)));
    });
  }

  void ExpectBars(Series& s, FrequencyType f, long minutes, bool full) {
    SCOPED_TRACE(testing::Message() << s.id << ", " << minutes << " minutes, after " << s.played << " trades");
    ZUMinTick* got = nullptr;
    const int n = s.key->GetNewMinTickData(vq::kReplayTradeTickId, f, got, full);
    const std::vector<WantBar> want = Resample(s.trades, s.played, minutes);
    ASSERT_EQ(size_t(n), want.size());
    int wrong = 0;
    for (int i = 0; i < n && wrong < 5; ++i) {
      const WantBar& w = want[size_t(i)];
      const ZUMinTick& g = got[i];
      const bool same = g.m_nDate == w.date && g.m_nTime == w.time && g.m_nOpen == w.open && g.m_nHigh == w.high &&
                        g.m_nLow == w.low && g.m_nClose == w.close && g.m_nVolume == w.volume;
      if (same) continue;
      ++wrong;
      ADD_FAILURE() << "bar " << i << ": got " << g.m_nDate << " " << g.m_nTime << " " << g.m_nOpen << " "
                    << g.m_nHigh << " " << g.m_nLow << " " << g.m_nClose << " " << g.m_nVolume << ", want " << w.date
                    << " " << w.time << " " << w.open << " " << w.high << " " << w.low << " " << w.close << " "
                    << w.volume;
    }
  }

  zustock::dataset::DataSet data_;
  std::unique_ptr<vq::Replay> replay_;
  std::vector<Series> series_;
};

TEST_F(MinuteRealDayTest, BarsAndRelationAsTheDayPlays) {
  Open();
  if (HasFatalFailure()) return;
  // Checkpoints on the trading day's clock: the evening, after midnight,
  // the day session before and after the option's first day trade, the end.
  const int stops[] = {19 * 3600, 2 * 3600 + 30 * 60, 10 * 3600, 12 * 3600 + 7 * 60, -1};
  long relationChecks = 0;
  for (int until : stops) {
    replay_->Play(until, [&](int symbol, const vq::ReplayEvent&) {
      Series& s = series_[size_t(symbol)];
      const CsvTrade& t = s.trades[s.played++];
      if (!s.open) s.open = s.high = s.low = t.price;
      s.high = std::max(s.high, t.price);
      s.low = std::min(s.low, t.price);
      // The option's bars resume at their last bar after every trade.
      if (symbol == 2) {
        ZUMinTick* bars = nullptr;
        ASSERT_GT(s.key->GetNewMinTickData(vq::kReplayTradeTickId, FrequencyType(2), bars, false), 0);
      }
      if (s.played % 211 != 0 && s.played != s.trades.size()) return;
      TAData_4 r{};
      ASSERT_EQ(s.key->GetInstant_Relation(r), 1) << s.id << " trade " << s.played;
      const double scale = std::pow(10.0, s.decimals);
      EXPECT_DOUBLE_EQ(r.m_dValue[0], double(t.price) / scale) << s.id << " trade " << s.played;
      EXPECT_DOUBLE_EQ(r.m_dValue[1], double(s.open) / scale);
      EXPECT_DOUBLE_EQ(r.m_dValue[2], double(s.high) / scale);
      EXPECT_DOUBLE_EQ(r.m_dValue[3], double(s.low) / scale);
      ++relationChecks;
    });
    for (Series& s : series_) {
      if (s.played == 0) continue;
      const bool incremental = &s == &series_[2];
      ExpectBars(s, FrequencyType(2), 1, !incremental);
      ExpectBars(s, FrequencyType(3), 5, true);
    }
  }
  for (const Series& s : series_) EXPECT_EQ(s.played, s.trades.size()) << s.id;
  EXPECT_GT(relationChecks, 400);

  // The engine merges only minutes with trades: the same bars without the empty ones.
  for (Series& s : series_) {
    for (long minutes : {1L, 5L}) {
      SCOPED_TRACE(testing::Message() << s.id << ", engine-merged " << minutes << " minutes");
      const FrequencyType f = FrequencyType(minutes == 1 ? 2 : 3);
      s.key->UpdateMinTickData(f);
      const std::vector<ZUMinTick> got = s.key->GetMinTickData(f);
      std::vector<WantBar> want;
      for (const WantBar& w : Resample(s.trades, s.played, minutes))
        if (w.volume > 0) want.push_back(w);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < got.size(); ++i) {
        const ZUMinTick& g = got[i];
        const WantBar& w = want[i];
        ASSERT_TRUE(g.m_nDate == w.date && g.m_nTime == w.time && g.m_nOpen == w.open && g.m_nHigh == w.high &&
                    g.m_nLow == w.low && g.m_nClose == w.close && g.m_nVolume == w.volume && g.m_nIndex == int(i))
            << "bar " << i << ": got " << g.m_nDate << " " << g.m_nTime << " " << g.m_nOpen << " " << g.m_nClose
            << " " << g.m_nVolume << ", want " << w.date << " " << w.time << " " << w.open << " " << w.close << " "
            << w.volume;
      }
    }
  }
}

}  // namespace
