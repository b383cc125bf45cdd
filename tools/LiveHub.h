#pragma once
// The live server's fan-out: one log of messages that every browser reads
// from its own place. The replay thread appends each message once (shared,
// never copied per client, one wake-up for all readers); a client that
// falls more than `limit` messages behind is dropped with a last message
// and never slows the replay or the other clients.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zustock::tool {

class LiveHub {
 public:
  using Message = std::shared_ptr<const std::string>;

  // limit: messages a client may have waiting before it is dropped;
  // symbols: how many symbols clients may follow (0 .. symbols - 1).
  LiveHub(size_t limit, size_t symbols) : limit_(limit), followers_(symbols) {}

  class Client {
   public:
    // Waits up to `wait_ms` for messages; appends them to `out`. False once
    // the client is closed (dropped or the hub shut down) and drained.
    bool Take(std::vector<Message>& out, int wait_ms);
    bool Dropped() const;

   private:
    friend class LiveHub;
    LiveHub* hub_ = nullptr;
    Message first_;          // its snapshot, before the log
    uint64_t next_ = 0;      // the next message of the log it reads
    int follow_ = -1;
    bool closed_ = false;
    bool dropped_ = false;
  };

  // A new client whose messages begin with `first` (its snapshot); it gets
  // the messages of symbol `follow` besides those meant for every client.
  std::shared_ptr<Client> Join(Message first, int follow = -1);
  void Leave(const std::shared_ptr<Client>& client);
  // Appends the message for every client (symbol -1) or for those that
  // follow the symbol; drops the clients that fall more than `limit` behind.
  void Publish(const Message& message, int symbol = -1);
  // Closes every client (their streams end) and refuses new ones.
  void Shutdown();

  // Whether some client follows the symbol (its messages would reach one).
  bool Followed(int symbol) const;
  size_t ClientCount() const;
  uint64_t DroppedCount() const;

 private:
  struct Entry {
    int symbol;
    Message message;
  };

  void Forget(std::vector<std::shared_ptr<Client>>::iterator& it);  // under the lock

  const size_t limit_;
  std::vector<std::atomic<int>> followers_;  // clients per followed symbol, read without the lock
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Entry> log_;     // messages first_ .. first_ + size - 1
  uint64_t first_ = 0;
  std::vector<std::shared_ptr<Client>> clients_;
  bool shutdown_ = false;
  uint64_t dropped_ = 0;
};

}  // namespace zustock::tool
