#pragma once
// One run of the program over the data set: the reference engine reset
// and fed by a replay of the chosen symbols, the tick-size table loaded,
// and one key per symbol (quote and trade series registered) that receives
// the engine's notifications as a host's window loop would hand them on.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Cells.h"
#include "DataSet.h"
#include "vqproxy/Replay.h"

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
  int KeyCount() const { return int(keys_.size()); }
  CStockKey& Key(int i) { return *keys_[size_t(i)]; }
  // The key's cells of the columns.
  std::vector<std::string> Row(int i, const std::vector<Column>& columns);

 private:
  std::unique_ptr<vq::Replay> replay_;
  std::vector<std::unique_ptr<CStockKey>> keys_;
  std::unordered_map<std::string, CStockKey*> byId_;
};

}  // namespace zustock::tool
