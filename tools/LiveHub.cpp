#include "LiveHub.h"

#include <algorithm>
#include <chrono>

namespace zustock::tool {

namespace {
const LiveHub::Message& DroppedMessage() {
  static const LiveHub::Message message = std::make_shared<const std::string>(
      "event: dropped\ndata: {\"reason\":\"the browser fell behind the replay; reload to follow it again\"}\n\n");
  return message;
}
}  // namespace

bool LiveHub::Client::Take(std::vector<Message>& out, int wait_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  ready_.wait_for(lock, std::chrono::milliseconds(wait_ms), [&] { return closed_ || !queue_.empty(); });
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
  return !closed_ || !out.empty();
}

bool LiveHub::Client::Dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

std::shared_ptr<LiveHub::Client> LiveHub::Join(Message first, int follow) {
  auto client = std::make_shared<Client>();
  client->follow_ = follow;
  client->queue_.push_back(std::move(first));
  std::lock_guard<std::mutex> lock(mutex_);
  if (shutdown_) client->closed_ = true;
  else clients_.push_back(client);
  return client;
}

void LiveHub::Leave(const std::shared_ptr<Client>& client) {
  std::lock_guard<std::mutex> lock(mutex_);
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void LiveHub::Publish(const Message& message, int symbol) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = clients_.begin(); it != clients_.end();) {
    Client& c = **it;
    if (symbol >= 0 && c.follow_ != symbol) {
      ++it;
      continue;
    }
    bool drop = false, wake = false;
    {
      std::lock_guard<std::mutex> clientLock(c.mutex_);
      wake = c.queue_.empty();
      if (c.queue_.size() >= limit_) {
        // The last message it gets says why; what it had waiting is kept.
        c.queue_.push_back(DroppedMessage());
        c.closed_ = c.dropped_ = true;
        drop = true;
      } else {
        c.queue_.push_back(message);
      }
    }
    // A client with messages waiting is awake or about to take them.
    if (wake || drop) c.ready_.notify_one();
    if (drop) {
      ++dropped_;
      it = clients_.erase(it);
    } else {
      ++it;
    }
  }
}

void LiveHub::Shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  shutdown_ = true;
  for (auto& c : clients_) {
    {
      std::lock_guard<std::mutex> clientLock(c->mutex_);
      c->closed_ = true;
    }
    c->ready_.notify_one();
  }
  clients_.clear();
}

bool LiveHub::Followed(int symbol) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& c : clients_)
    if (c->follow_ == symbol) return true;
  return false;
}

size_t LiveHub::ClientCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clients_.size();
}

uint64_t LiveHub::DroppedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

}  // namespace zustock::tool
