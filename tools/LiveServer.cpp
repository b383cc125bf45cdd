/*
 * Replays a day of market events on one thread and serves the board over HTTP on others. Open
 * settles the keys, Start binds the port and starts both threads, and Stop ends them. PlayDay
 * applies one second's events at a time; Played notes what each event touched, and PublishBatch
 * sends the cells whose texts differ from shown_ through the hub. A new stream begins with a
 * Snapshot and then follows the hub's log. The keys, the clock and shown_ are shared by the replay
 * and the requests, so once the threads run they are used under world_.
 */
#include "LiveServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "CommandTypes.h"
#include "Format.h"
#include "zustock/dataset/Text.h"
#include "DayBars.h"
#include "WebAssets.h"
#include "zustock/zuStock.h"

namespace zustock::tool {

namespace {

constexpr int kTicksShown = 50;
// Symbols a browser may follow: the session's keys (their indexes).
constexpr size_t kMaxFollowed = 4096;
constexpr int kChartMinutes = 5;
// A gap between two events longer than this is closed hours: not slept.
constexpr int kClosedGap = 30 * 60;

std::string JsonArray(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';  // not `"," + text`: GCC 12 at -O3 warns falsely of it (-Wrestrict)
    out += JsonString(texts[i]);
  }
  return out + "]";
}

int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LiveServer::LiveServer(const LiveOptions& options)
    : options_(options), columns_(DefaultColumns()), hub_(options.queue, kMaxFollowed), http_(std::make_unique<httplib::Server>()) {}

LiveServer::~LiveServer() { Stop(); }

// The order of symbols fixes the key indexes the other methods use: board rows come first, 0 to
// boardRows_ - 1, then the option series that are not on the board. Run it once, before Start, as
// it appends to ids_ and chains_.
bool LiveServer::Open(const DataSet& data, std::string& error) {
  data_ = data;
  std::vector<int> symbols;
  for (size_t i = 0; i < data_.symbols.size(); ++i)
    if (data_.symbols[i].board) symbols.push_back(int(i));
  boardRows_ = int(symbols.size());
  // Every product and month of option series, their series as keys too.
  std::map<std::pair<std::string, int>, bool> months;
  // The map serves as a sorted set of product and month pairs, so a month named by many symbols
  // yields one chain.
  for (const SymbolEntry& e : data_.symbols) {
    const std::string code(e.replay.attr.m_szProductCode, strnlen(e.replay.attr.m_szProductCode, 6));
    for (const auto& [group, text] : e.extAttrs) {
      if (group != 3) continue;
      const auto at = text.find("V1=\"");
      // Adding 4 steps over the characters V1=" and atoi stops at the closing quote, so V1="2406"
      // gives 2406.
      if (at != std::string::npos) months[{code, std::atoi(text.c_str() + at + 4)}] = true;
    }
  }
  for (const auto& [key, unused] : months) {
    ChainMonth chain{key.first, key.second, ChainSeriesOf(data_, key.first, key.second, 0, 2147483647L)};
    if (chain.series.empty()) continue;
    ChainDividends(chain.series, chain.product);
    for (ChainSeries& s : chain.series) {
      auto at = std::find(symbols.begin(), symbols.end(), s.symbol);
      // A series already on the board keeps its row's index; a new one is appended. With 40
      // symbols listed, the first new series becomes key 40, and s.symbol changes from an index
      // into data_.symbols to a key index.
      if (at == symbols.end()) at = symbols.insert(symbols.end(), s.symbol);
      s.symbol = int(at - symbols.begin());
    }
    chains_.push_back(std::move(chain));
  }
  if (!session_.Open(data_, symbols, error)) return false;
  for (int s : symbols) ids_.push_back(data_.symbols[size_t(s)].Id());
  rate_ = COptCalcEngine::GetRisklessRData();
  shown_.resize(size_t(boardRows_));
  changed_.assign(size_t(boardRows_), 0);
  publishedTrade_.assign(size_t(boardRows_), vq::kReplayNoValue);
  lastTrade_.assign(symbols.size(), vq::kReplayNoValue);
  return true;
}

// Tries the full ids first and then the part before the last dot. If 7.A and 7.B are both keys, 7
// alone is ambiguous and gives -1, as an unknown id does. Case is ignored in both passes.
int LiveServer::KeyOf(const std::string& id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (strcasecmp(ids_[i].c_str(), id.c_str()) == 0) return int(i);
  // Without the exchange's suffix, where that names one symbol.
  int found = -1;
  for (size_t i = 0; i < ids_.size(); ++i) {
    const auto dot = ids_[i].rfind('.');
    if (dot != std::string::npos && strcasecmp(ids_[i].substr(0, dot).c_str(), id.c_str()) == 0) {
      if (found >= 0) return -1;
      found = int(i);
    }
  }
  return found;
}

// Needs world_. It rewrites shown_ as it goes, which hides no replayed change from other browsers:
// PlayDay plays a second and publishes its differences under one hold of the lock.
std::string LiveServer::Snapshot() {
  std::string out = "event: snapshot\ndata: {\"seq\":" + std::to_string(seq_) + ",\"clock\":" +
                    JsonString(clock_ < 0 ? "" : FormatClock(clock_)) + ",\"finished\":" + (finished_ ? "true" : "false") +
                    ",\"columns\":[";
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (c) out += ',';
    out += JsonString(columns_[c].title);
  }
  out += "],\"left\":[";
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (c) out += ',';
    out += columns_[c].alignLeft ? "true" : "false";
  }
  out += "],\"rows\":[";
  for (int i = 0; i < boardRows_; ++i) {
    shown_[size_t(i)] = RowCells(session_.Key(i), columns_);
    if (i) out += ',';
    out += "{\"id\":" + JsonString(ids_[size_t(i)]) + ",\"cells\":" +
           JsonArray(shown_[size_t(i)]) + "}";
  }
  out += "],\"chains\":[";
  for (size_t c = 0; c < chains_.size(); ++c) {
    if (c) out += ',';
    out += "{\"product\":" + JsonString(chains_[c].product) + ",\"month\":" + std::to_string(chains_[c].month) + "}";
  }
  return out + "]}\n\n";
}

// Runs as PlayDay's callback, with world_ held. What an event does to the board waits in changed_
// for PublishBatch, but a trade of a followed symbol goes out at once as a tick.
void LiveServer::Played(int i, const vq::ReplayEvent& e) {
  if (batchStart_ == 0) batchStart_ = MonotonicMicros();
  int direction = 0;
  if (e.trade) {
    const int32_t before = lastTrade_[size_t(i)];
    if (before != vq::kReplayNoValue) direction = e.price > before ? 1 : e.price < before ? -1 : 0;
    lastTrade_[size_t(i)] = e.price;
  }
  if (i < boardRows_) changed_[size_t(i)] = 1;
  // lastTrade_ has to be updated before this return, or the next tick's direction would be taken
  // from an older price.
  if (!e.trade || !hub_.Followed(i)) return;
  CStockKey& key = session_.Key(i);
  const int index = key.GetTickCurrentIndex(vq::kReplayTradeTickId) - 1;
  if (index < 0) return;
  hub_.Publish(std::make_shared<const std::string>(
                   "event: tick\ndata: {\"m\":" + std::to_string(batchStart_) + ",\"id\":" + JsonString(ids_[size_t(i)]) +
                   ",\"time\":" + JsonString(TickCellText(key, vq::kReplayTradeTickId, index, FIELD_TICK_TIME)) +
                   ",\"price\":" + JsonString(TickCellText(key, vq::kReplayTradeTickId, index, FIELD_LAST_PRICE)) +
                   ",\"volume\":" + JsonString(TickCellText(key, vq::kReplayTradeTickId, index, FIELD_TICK_VOLUME)) +
                   ",\"dir\":" + std::to_string(direction) + "}\n\n"),
               i);
}

// One message per replayed second: the clock and, per row that changed,
// the cells whose texts changed. The events of one second are released at
// once, so this delays no update.
void LiveServer::PublishBatch(int time) {
  // Runs with world_ held, after Play has applied the second. The message is sent even when no row
  // changed, so the browsers' clock still moves on.
  std::string rows;
  for (int i = 0; i < boardRows_; ++i) {
    if (!changed_[size_t(i)]) continue;
    changed_[size_t(i)] = 0;
    std::vector<std::string> now = RowCells(session_.Key(i), columns_);
    std::string cells;
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (now[c] == shown_[size_t(i)][c]) continue;
      if (!cells.empty()) cells += ',';
      cells += JsonString(std::to_string(c)) + ":" + JsonString(now[c]);
    }
    shown_[size_t(i)] = std::move(now);
    if (cells.empty()) continue;
    // Up or down from the last price the browsers were sent.
    const int32_t last = lastTrade_[size_t(i)], before = publishedTrade_[size_t(i)];
    // Subtracting the two comparisons gives the sign: 505 after 500 is 1 - 0 = 1, and 500 after
    // 505 is 0 - 1 = -1.
    const int direction = last == vq::kReplayNoValue || before == vq::kReplayNoValue ? 0 : (last > before) - (last < before);
    publishedTrade_[size_t(i)] = last;
    if (!rows.empty()) rows += ',';
    rows += "{\"row\":" + std::to_string(i) +
            ",\"dir\":" + std::to_string(direction) + ",\"cells\":{" + cells + "}}";
  }
  hub_.Publish(std::make_shared<const std::string>(
      "event: update\ndata: {\"seq\":" + std::to_string(++seq_) + ",\"m\":" + std::to_string(batchStart_) +
      ",\"clock\":" + JsonString(FormatClock(time)) + ",\"rows\":[" + rows + "]}\n\n"));
  batchStart_ = 0;
}

// Takes world_ twice per second played: to look up the next time, then to apply it. The pacing
// sleep lies between them with the lock free, so requests are answered meanwhile; the time looked
// up stays valid because no other thread plays the replay.
void LiveServer::PlayDay() {
  vq::Replay& replay = session_.Replay();
  const double speed = options_.speed;
  int previous = -1;
  auto played = [this](int i, const vq::ReplayEvent& e) { Played(i, e); };
  while (!stop_ && hub_.ClientCount() < options_.waitClients) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  while (!stop_) {
    int next;
    {
      std::lock_guard<std::mutex> lock(world_);
      next = replay.NextTime();
      if (next < 0 || (options_.to >= 0 && replay.Position(next) > replay.Position(options_.to))) break;
    }
    if (speed > 0 && previous >= 0) {
      const int gap = replay.Position(next) - replay.Position(previous);
      if (gap < kClosedGap) {
        using Clock = std::chrono::steady_clock;
        // At speed 4 a gap of 10 seconds becomes a wait of 2.5 seconds, counted from now.
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap / speed));
        // Sleeping in slices of at most 50 ms lets Stop end a long wait soon.
        while (!stop_ && Clock::now() < until)
          std::this_thread::sleep_until(std::min(until, Clock::now() + std::chrono::milliseconds(50)));
      }
    }
    std::lock_guard<std::mutex> lock(world_);
    replay.Play(next, played);
    clock_ = next;
    previous = next;
    PublishBatch(next);
  }
  std::lock_guard<std::mutex> lock(world_);
  finished_ = true;
  hub_.Publish(std::make_shared<const std::string>("event: finished\ndata: {\"seq\":" + std::to_string(++seq_) +
                                                   ",\"clock\":" + JsonString(clock_ < 0 ? "" : FormatClock(clock_)) +
                                                   "}\n\n"));
}

bool LiveServer::Finished() {
  std::lock_guard<std::mutex> lock(world_);
  return finished_;
}

std::string LiveServer::TicksJson(int key, int last) {
  CStockKey& k = session_.Key(key);
  const int count = k.GetTickCurrentIndex(vq::kReplayTradeTickId);
  std::string out = "[";
  // With 120 ticks and last at 50 this runs from 70 to 119; with fewer ticks than last it starts
  // at 0.
  for (int index = std::max(0, count - last); index < count; ++index) {
    if (out.size() > 1) out += ',';
    out += "{\"time\":" +
           JsonString(TickCellText(k, vq::kReplayTradeTickId, index, FIELD_TICK_TIME)) +
           ",\"price\":" + JsonString(TickCellText(k, vq::kReplayTradeTickId, index, FIELD_LAST_PRICE)) +
           ",\"volume\":" + JsonString(TickCellText(k, vq::kReplayTradeTickId, index, FIELD_TICK_VOLUME)) + "}";
  }
  return out + "]";
}

// Needs world_. Reading series[0] relies on Open, which keeps no chain without series.
std::string LiveServer::ChainJson(const ChainMonth& chain) {
  std::string underlying;
  const CStockKey* u = session_.Key(chain.series[0].symbol).GetRelatedStockKey();
  if (u != nullptr) {
    CString id;
    u->GetID(id, 0);
    underlying = std::string(id.GetString()) + " " + CellText(*u, FIELD_LAST_PRICE);
  }
  std::string out = "{\"product\":" + JsonString(chain.product) + ",\"month\":" + std::to_string(chain.month) +
                    ",\"underlying\":" + JsonString(underlying) + ",\"titles\":" + JsonArray(ChainCellTitles()) +
                    ",\"rows\":[";
  std::map<long, std::pair<std::vector<std::string>, std::vector<std::string>>> rows;
  // A last more than five minutes older than the underlying's is marked
  // stale (and read against the underlying's current price).
  ChainClock clock;
  clock.dayStart = data_.dayStart;
  if (u != nullptr && u->GetField(FIELD_TICK_TIME) != NO_VALUE) clock.now = u->GetField(FIELD_TICK_TIME);
  for (const ChainSeries& s : chain.series) {
    // Calls and puts meet in a map by strike, so rows come out in rising strike order and a strike
    // with one side only has an empty array for the other.
    std::vector<std::string> cells = ChainCells(session_.Key(s.symbol), s, rate_, clock);
    (s.call ? rows[s.strike].first : rows[s.strike].second) = std::move(cells);
  }
  bool first = true;
  for (const auto& [strike, sides] : rows) {
    if (!first) out += ',';
    out += "{\"strike\":" + std::to_string(strike) +
           ",\"call\":" + JsonArray(sides.first) + ",\"put\":" + JsonArray(sides.second) + "}";
    first = false;
  }
  return out + "]}";
}

void LiveServer::Routes() {
  for (const WebAsset& asset : WebAssets()) {
    const std::string path = std::string(asset.name) == "index.html" ? "/" : "/" + std::string(asset.name);
    // The handler keeps a reference to the asset, so the table behind WebAssets() has to outlive
    // the server.
    http_->Get(path, [&asset](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "no-cache");
      res.set_content(asset.text, asset.size, asset.type);
    });
  }
  auto symbolOf = [this](const httplib::Request& req, httplib::Response& res) {
    const int key = req.has_param("symbol") ? KeyOf(req.get_param_value("symbol")) : -1;
    if (key < 0) {
      res.status = 404;
      res.set_content("{\"error\":\"unknown symbol\"}", "application/json");
    }
    return key;
  };
  http_->Get("/stream", [this, symbolOf](const httplib::Request& req, httplib::Response& res) {
    int follow = -1;
    if (req.has_param("symbol") && (follow = symbolOf(req, res)) < 0) return;
    std::shared_ptr<LiveHub::Client> client;
    {
      // Snapshot and Join share one hold of world_. A second published between them would be in
      // neither the snapshot nor the messages the client reads.
      std::lock_guard<std::mutex> lock(world_);
      client = hub_.Join(std::make_shared<const std::string>(Snapshot()), follow);
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Accel-Buffering", "no");
    res.set_chunked_content_provider(
        "text/event-stream",
        [client](size_t, httplib::DataSink& sink) {
          std::vector<LiveHub::Message> batch;
          // Returns after about a second at the latest, which sets the pace of the idle lines when
          // nothing is published.
          const bool open = client->Take(batch, 1000);
          // Messages coming faster than one at a time are gathered for a
          // millisecond before the next write; one at a time goes at once.
          const bool busy = batch.size() > 1;
          std::string out;
          for (const auto& m : batch) out += *m;
          // A comment line now and then finds a browser that went away.
          if (out.empty() && open) out = ": idle\n\n";
          // A failed write means the browser is gone; returning false ends the response, and the
          // release callback below then calls Leave.
          if (!out.empty() && !sink.write(out.data(), out.size())) return false;
          if (!open) {
            sink.done();
            return false;
          }
          if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return true;
        },
        [this, client](bool) { hub_.Leave(client); });
  });
  http_->Get("/api/board", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(world_);
    std::string s = Snapshot();
    // Strips the event framing from the snapshot: all up to and including the first data: label,
    // and the two closing newlines, which leaves plain JSON.
    s = s.substr(s.find("data: ") + 6);
    res.set_content(s.substr(0, s.size() - 2), "application/json");
  });
  http_->Get("/api/ticks", [this, symbolOf](const httplib::Request& req, httplib::Response& res) {
    const int key = symbolOf(req, res);
    if (key < 0) return;
    std::lock_guard<std::mutex> lock(world_);
    res.set_content(TicksJson(key, kTicksShown), "application/json");
  });
  http_->Get("/chart.svg", [this, symbolOf](const httplib::Request& req, httplib::Response& res) {
    const int key = symbolOf(req, res);
    if (key < 0) return;
    std::lock_guard<std::mutex> lock(world_);
    std::vector<ZUHistData> bars;
    std::string error;
    CStockKey& k = session_.Key(key);
    if (!BuildDayBars(k, kChartMinutes, bars, error)) bars.clear();
    res.set_header("Cache-Control", "no-cache");
    res.set_content(ChartSvg(k, bars, kChartMinutes, bars.empty() ? 0 : bars[0].m_nTradeDate), "image/svg+xml");
  });
  http_->Get("/api/chain", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string product = req.get_param_value("product");
    const int month = std::atoi(req.get_param_value("month").c_str());
    // chains_ is fixed once Open returns, so the search needs no lock; only the cells read by
    // ChainJson do.
    for (const ChainMonth& chain : chains_) {
      if (chain.product != product || chain.month != month) continue;
      std::lock_guard<std::mutex> lock(world_);
      res.set_content(ChainJson(chain), "application/json");
      return;
    }
    res.status = 404;
    res.set_content("{\"error\":\"no such chain\"}", "application/json");
  });
}

int LiveServer::Start() {
  vq::Replay& replay = session_.Replay();
  // Adding 86399 modulo 86400 is one second earlier: 34200 gives 34199 and 0 wraps to 86399.
  // Events at the from time itself are thus left for PlayDay to play.
  if (options_.from >= 0 && replay.Position(options_.from) > 0) replay.CatchUp((options_.from + 86399) % 86400);
  clock_ = options_.from;
  for (int i = 0; i < boardRows_; ++i) {
    // The state after the catch-up becomes the baseline, so the first batch sends only what
    // changes from there.
    shown_[size_t(i)] = RowCells(session_.Key(i), columns_);
    publishedTrade_[size_t(i)] = lastTrade_[size_t(i)];
  }
  // Every browser's stream holds a worker; the rest answer the queries.
  http_->new_task_queue = [] { return new httplib::ThreadPool(256); };
  http_->set_keep_alive_max_count(1000);
  Routes();
  // Binding happens before the threads start, so a port that is taken is reported as -1 with
  // neither of them running.
  const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                      : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port < 0) return -1;
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  replay_ = std::thread([this] { PlayDay(); });
  return port;
}

// The order matters. stop_ makes PlayDay leave its waits, Shutdown wakes the streams blocked in
// Take so that their workers can end, and only then are the threads joined. The joinable tests let
// the destructor call this again after an explicit Stop, or when Start failed.
void LiveServer::Stop() {
  stop_ = true;
  hub_.Shutdown();
  if (http_) http_->stop();
  if (listener_.joinable()) listener_.join();
  if (replay_.joinable()) replay_.join();
}

}  // namespace zustock::tool
