#pragma once
// zustock serve's server: the day replayed through the reference engine and
// the key pool as a host would, and an HTTP server (cpp-httplib) that
// answers the page, its assets and read-only queries and streams each
// browser the board cells that changed (Server-Sent Events), as the keys'
// display texts. Every request only reads; no file is read for a request.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Cells.h"
#include "Chain.h"
#include "zustock/dataset/DataSet.h"
#include "LiveHub.h"
#include "zustock/dataset/Session.h"

namespace httplib {
class Server;
}

namespace zustock::tool {

struct LiveOptions {
  std::string host = "127.0.0.1";
  int port = 8080;          // 0: a free port
  double speed = 1;         // replayed seconds per second; 0: at once
  int from = -1;            // the day up to here applied before the replay; -1: none
  int to = -1;              // the replay stops after this time; -1: the day's end
  size_t queue = 4096;      // messages a browser may fall behind before it is dropped
  size_t waitClients = 0;   // the replay starts once this many streams are open
};

class LiveServer {
 public:
  explicit LiveServer(const LiveOptions& options);
  ~LiveServer();  // stops
  LiveServer(const LiveServer&) = delete;
  LiveServer& operator=(const LiveServer&) = delete;

  // The keys of the board's symbols and of every option series. False with
  // a one-line error.
  bool Open(const DataSet& data, std::string& error);
  // Binds, starts the replay and the server threads; the port it listens
  // on, or -1 when it cannot bind.
  int Start();
  // Ends every stream, the server and the replay; waits for their threads.
  void Stop();
  // True once the replay has played up to --to or the day's end.
  bool Finished();
  uint64_t DroppedClients() const { return hub_.DroppedCount(); }

 private:
  struct ChainMonth {
    std::string product;
    int month = 0;
    std::vector<ChainSeries> series;   // symbol: index into the session's keys
  };

  void PlayDay();
  void Played(int i, const vq::ReplayEvent& e);
  void PublishBatch(int time);
  std::string Snapshot();
  std::string TicksJson(int key, int last);
  std::string ChainJson(const ChainMonth& chain);
  int KeyOf(const std::string& id) const;
  void Routes();

  const LiveOptions options_;
  DataSet data_;
  Session session_;
  std::vector<std::string> ids_;           // per key
  int boardRows_ = 0;                      // the first keys are the board's rows
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> shown_;
  std::vector<uint8_t> changed_;           // rows changed by the events of the second being played
  std::vector<int32_t> publishedTrade_;    // each row's last trade price as last sent
  std::vector<int32_t> lastTrade_;
  std::vector<ChainMonth> chains_;
  double rate_ = 0;
  int64_t batchStart_ = 0;                 // monotonic microseconds at the second's first event

  std::mutex world_;                       // the keys, the replay and what is shown of them
  int clock_ = -1;
  uint64_t seq_ = 0;
  bool finished_ = false;
  LiveHub hub_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<httplib::Server> http_;
  std::thread replay_, listener_;
};

}  // namespace zustock::tool
