#pragma once
// One run of the program over the data set: the reference engine reset
// and fed by a replay of the chosen symbols, the tick-size table loaded,
// and one pooled key per symbol (quote and trade series registered); the
// pool fans the engine's notifications out to them as a host's window loop
// would hand them on.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataSet.h"
#include "vqproxy/Replay.h"
#include "zustock/StockkeyPoolMgr.h"

namespace zustock::tool {

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // symbols: indexes into data.symbols, in the order of the keys. False
  // with a one-line error when a symbol cannot be replayed or set up.
  bool Open(const DataSet& data, const std::vector<int>& symbols, std::string& error);

  vq::Replay& Replay() { return *replay_; }
  CStockkeyPoolMgr& Pool() { return pool_; }
  int KeyCount() const { return int(ids_.size()); }
  // The pooled key of the i-th symbol (renewals replace it).
  CStockKey& Key(int i) { return *pool_.GetPoolStockKey(ids_[size_t(i)].c_str()); }

 private:
  std::unique_ptr<vq::Replay> replay_;
  CStockkeyPoolMgr pool_;
  std::vector<std::string> ids_;
  std::vector<int> infoTypes_;                                 // info tables registered for the session
  std::map<std::string, std::vector<std::string>> owners_;     // underlying id -> keys following it
};

}  // namespace zustock::tool
