/*
 * Fans one stream of messages out to many browser clients. Publish appends to a shared log and
 * wakes the readers; each client's Take collects what lies past its own place. One mutex guards
 * the log, the client list and each client's state. Publish drops clients whose place has left the
 * log; Leave and Shutdown take clients off the list too, all through Forget.
 */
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
  LiveHub& hub = *hub_;
  std::unique_lock<std::mutex> lock(hub.mutex_);
  // A closed client counts as pending, so a drop or a shutdown ends the wait at once.
  const auto pending = [&] { return closed_ || first_ || next_ < hub.first_ + hub.log_.size(); };
  hub.ready_.wait_for(lock, std::chrono::milliseconds(wait_ms), pending);
  const size_t before = out.size();
  if (first_) out.push_back(std::move(first_));
  // A dropped client still gets an unsent snapshot, then the notice once; the next call adds
  // nothing and returns false.
  if (dropped_) {
    if (next_ != UINT64_MAX) out.push_back(DroppedMessage());
    next_ = UINT64_MAX;  // said once
    return out.size() > before;
  }
  const uint64_t head = hub.first_ + hub.log_.size();
  for (; next_ < head; ++next_) {
    // With hub.first_ at 100 and next_ at 103 this reads log_[3]. Entries of other symbols move
    // next_ on too.
    const Entry& e = hub.log_[size_t(next_ - hub.first_)];
    if (e.symbol < 0 || e.symbol == follow_) out.push_back(e.message);
  }
  return !closed_ || out.size() > before;
}

bool LiveHub::Client::Dropped() const {
  std::lock_guard<std::mutex> lock(hub_->mutex_);
  return dropped_;
}

std::shared_ptr<LiveHub::Client> LiveHub::Join(Message first, int follow) {
  auto client = std::make_shared<Client>();
  client->hub_ = this;
  client->first_ = std::move(first);
  client->follow_ = follow >= 0 && size_t(follow) < followers_.size() ? follow : -1;
  std::lock_guard<std::mutex> lock(mutex_);
  // The client starts past everything logged so far, so its first message has to cover that
  // already.
  client->next_ = first_ + log_.size();
  if (shutdown_) {
    client->closed_ = true;
    return client;
  }
  clients_.push_back(client);
  if (client->follow_ >= 0) ++followers_[size_t(client->follow_)];
  return client;
}

void LiveHub::Forget(std::vector<std::shared_ptr<Client>>::iterator& it) {
  if ((*it)->follow_ >= 0) --followers_[size_t((*it)->follow_)];
  // erase yields the following element, which is why the loops that call this do not advance.
  it = clients_.erase(it);
}

void LiveHub::Leave(const std::shared_ptr<Client>& client) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find(clients_.begin(), clients_.end(), client);
  if (it != clients_.end()) Forget(it);
}

void LiveHub::Publish(const Message& message, int symbol) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back({symbol, message});
    while (log_.size() > limit_) {
      log_.pop_front();
      ++first_;
    }
    // A client whose next message left the log has fallen too far behind.
    for (auto it = clients_.begin(); it != clients_.end();) {
      Client& c = **it;
      // Equality is still in time: with a limit of 3 and messages 5 to 7 kept, a client at 5 has
      // just those three waiting.
      if (c.next_ >= first_) {
        ++it;
        continue;
      }
      c.closed_ = c.dropped_ = true;
      ++dropped_;
      Forget(it);
    }
  }
  ready_.notify_all();
}

void LiveHub::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    for (auto it = clients_.begin(); it != clients_.end();) {
      (*it)->closed_ = true;
      Forget(it);
    }
  }
  ready_.notify_all();
}

bool LiveHub::Followed(int symbol) const {
  return symbol >= 0 && size_t(symbol) < followers_.size() && followers_[size_t(symbol)].load(std::memory_order_relaxed) > 0;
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
