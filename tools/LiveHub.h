#pragma once
// The live server's fan-out: one bounded queue of messages per browser.
// The replay thread publishes each message once (shared, never copied per
// client); a client whose queue is full is dropped with a last message and
// never slows the replay or the other clients.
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

  // limit: messages a client may have waiting before it is dropped.
  explicit LiveHub(size_t limit) : limit_(limit) {}

  class Client {
   public:
    // Waits up to `wait_ms` for messages; moves them into `out`. False once
    // the client is closed (dropped or the hub shut down) and drained.
    bool Take(std::vector<Message>& out, int wait_ms);
    bool Dropped() const;

   private:
    friend class LiveHub;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Message> queue_;
    int follow_ = -1;
    bool closed_ = false;
    bool dropped_ = false;
  };

  // A new client whose queue begins with `first` (its snapshot); it gets
  // the messages of symbol `follow` besides those meant for every client.
  std::shared_ptr<Client> Join(Message first, int follow = -1);
  void Leave(const std::shared_ptr<Client>& client);
  // Queues the message for every client (symbol -1) or for those that
  // follow the symbol; drops those that are full.
  void Publish(const Message& message, int symbol = -1);
  // Closes every client (their streams end) and refuses new ones.
  void Shutdown();

  // Whether some client follows the symbol (its messages would reach one).
  bool Followed(int symbol) const;
  size_t ClientCount() const;
  uint64_t DroppedCount() const;

 private:
  const size_t limit_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Client>> clients_;
  bool shutdown_ = false;
  uint64_t dropped_ = 0;
};

}  // namespace zustock::tool
