#pragma once
// One run over a data set: the reference engine (vqproxy) reset and fed by
// a replay of the chosen symbols, the tick-size table loaded, the data
// set's info documents registered, and one pooled key per symbol (quote and
// trade series, tick id vq::kReplayTradeTickId, registered). The pool fans
// the engine's notifications out to the keys as a host's window loop would
// hand them on; a derivative's key follows its underlying as its companion.
// A key the pool renews (codes 1 and 2) is set up so again.
//
// Use:
//   Session s;
//   if (!s.Open(data, {data.Find("TX202108.TF")}, error)) ...
//   s.Replay().CatchUp(10 * 3600);                 // the engine as at 10:00, at once
//   s.Replay().Play(-1, [](int symbol, const vq::ReplayEvent& e) { ... });  // then event by event
//   s.Key(0).GetField(...);                         // read the key as usual
//
// The engine is the process's one market: one Session at a time, on one
// thread (the thread that plays is the thread whose keys are notified).
// Destroying the session clears the pool and resets the engine.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zustock/Export.h"
#include "zustock/StockkeyPoolMgr.h"
#include "zustock/dataset/DataSet.h"
#include "vqproxy/Replay.h"

namespace zustock::dataset {

class ZUSTOCK_DATASET_API Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // symbols: indexes into data.symbols, in the order of the keys (the
  // underlyings they follow are replayed too, keys of their own or not).
  // False with a one-line error when an index is named twice or a symbol
  // cannot be replayed or set up. Call once per Session; `data` need not
  // outlive the call.
  bool Open(const DataSet& data, const std::vector<int>& symbols, std::string& error);

  // The replay feeding the engine: CatchUp(until) applies the events up to
  // a time of day at once, Play(until, played) posts them one at a time
  // with a callback per event; -1 plays to the end of the day. Valid after
  // a successful Open.
  vq::Replay& Replay() { return *replay_; }
  // The pool that hands out the keys; keys taken from it by id see the
  // same notifications.
  CStockkeyPoolMgr& Pool() { return pool_; }
  int KeyCount() const { return int(ids_.size()); }
  // The pooled key of the i-th symbol (0 <= i < KeyCount()); renewals
  // replace it, so take it again rather than keep the reference.
  CStockKey& Key(int i) { return *pool_.GetPoolStockKey(ids_[size_t(i)].c_str()); }

 private:
  std::unique_ptr<vq::Replay> replay_;
  CStockkeyPoolMgr pool_;
  std::vector<std::string> ids_;
  std::vector<int> infoTypes_;                                 // info tables registered for the session
  // The keys whose companion follows one underlying: their ids, and their
  // pooled keys as of keyChanges_.
  struct Followers {
    std::vector<std::string> ids;
    std::vector<CStockKey*> keys;
  };
  // Sets up key's companion when its engine relation names an underlying
  // (related: that id, empty for none); false when it could not be.
  static bool Follow(CStockKey& key, CString& related);
  // After the pool's keys changed (renewals), the session's set-up of the
  // new keys and the followers' keys again. Holding the pool's lock.
  void CatchUpKeys();
  // An engine notification, to the pool and the companions that follow
  // the symbol it names.
  void Notify(unsigned code, const void* record);
  std::map<std::string, Followers, std::less<>> followers_;  // by the underlying's id
  unsigned long keyChanges_ = 0;                              // the pool's GetKeyChanges() as last caught up
};

}  // namespace zustock::dataset
