/*
 * Holds the market's single shared state and the methods that feed it. Feed methods take the
 * mutex, find or create the symbol by id and store what they are given; engine functions reach the
 * same symbols through handles. Notifications take the sink under the mutex but call it after
 * release. The slow paths of the futex lock are here as well.
 */
#include "vqproxy/Market.h"

#include <cstring>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Calls.h"
#include "MarketState.h"
#include "ReferenceTables.h"
#include "SpreadRules.h"

namespace vq {
namespace detail {

// Called with the state lock() found, 1 or 2. Exchanging in 2 both announces a waiter and tries to
// take the lock: a returned 0 means it was free and is now held. It is held as 2 because others
// may still be asleep, at the cost of perhaps one needless wake.
void MarketMutex::Wait(int seen) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
  auto* word = reinterpret_cast<int*>(&state_);
  if (seen != 2) seen = state_.exchange(2, std::memory_order_acquire);
  while (seen != 0) {
    // Sleeps only while the word still says held with waiters.
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, 2, nullptr, nullptr, 0);
    seen = state_.exchange(2, std::memory_order_acquire);
  }
}

// Wakes one thread; since that one takes the lock as 2, its own unlock wakes the next.
void MarketMutex::Wake() { syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

MarketState& State() {
  static MarketState state;
  return state;
}

SymbolState* MarketState::FindAndRemember(VQHANDLE h) {
  const std::string* id = IdOfHandle(h);
  if (!id) return nullptr;
  auto it = symbols.find(*id);
  // A miss is not remembered, so a symbol added later is found through the same handle.
  if (it == symbols.end()) return nullptr;
  if (handleStates.size() < handles.size()) handleStates.resize(handles.size(), nullptr);
  handleStates[h - 1] = &it->second;
  return &it->second;
}

const std::string* MarketState::IdOfHandle(VQHANDLE h) const {
  // Handles start at 1; 0 means none.
  if (h == 0 || h > handles.size()) return nullptr;
  return &handles[h - 1];
}

SymbolState& MarketState::Ensure(const char* id) { return symbols[id ? id : ""]; }

// Writes a line such as "Name(ID,args)", with "?" for an unknown handle. It takes no lock, so the
// caller must hold the mutex.
void MarketState::Log(const char* function, VQHANDLE h, const std::string& args) {
  const std::string* id = IdOfHandle(h);
  std::string line = std::string(function) + "(" + (id ? *id : std::string("?"));
  if (!args.empty()) line += "," + args;
  registrationLog.push_back(line + ")");
}

void DeliverLarge(const Market::NotifySink& sink, unsigned code, const void* record, size_t len) {
  // Notification records are a few hundred bytes; refuse absurd lengths.
  if (len > (size_t(1) << 24)) return;
  std::vector<uint8_t> copy(len + 1, 0);
  // A null record with a length is delivered as zeros, since the copy starts out zeroed.
  if (record && len) std::memcpy(copy.data(), record, len);
  sink(code, copy.data());
}

}  // namespace detail

using detail::State;

Market& Market::Get() {
  static Market market;
  return market;
}

void Market::Reset() {
  {
    std::lock_guard lock(State().mutex);
    State().handles.clear();
    State().handleOf.clear();
    // These pointers lead into symbols, so both must be emptied under the same lock.
    State().handleStates.clear();
    State().symbols.clear();
    // Counted up and not set back, so that a pointer remembered before the Reset can be told to be
    // stale.
    ++State().generation;
    State().registrationLog.clear();
    State().quoteLists.clear();
    State().nextQuoteList = 1;
    State().sink = nullptr;
  }
  detail::ResetCalls();
  detail::ResetReferenceTables();
  detail::ResetSpreadRules();
}

void Market::AddSymbol(const BaseAttr& attr) {
  std::lock_guard lock(State().mutex);
  // The id may fill its 20 bytes without a closing zero, so its length is bounded before it
  // becomes a string.
  detail::SymbolState& s = State().Ensure(std::string(attr.m_szID, strnlen(attr.m_szID, 20)).c_str());
  s.attr = attr;
  s.listed = true;
}

void Market::AddTradeSymbol(const BaseAttr& attr) {
  std::lock_guard lock(State().mutex);
  detail::SymbolState& s = State().Ensure(std::string(attr.m_szID, strnlen(attr.m_szID, 20)).c_str());
  // Attributes from AddSymbol win whichever call comes first: they are kept here, and AddSymbol
  // overwrites those set here.
  if (!s.listed) s.attr = attr;
  s.traded = true;
}

void Market::SetExtendedAttrs(const char* id, const std::vector<ExtendedAttr>& attrs) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).extended = attrs;
}

void Market::SetRelation(const char* id, const std::string& relatedId) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).relation = relatedId;
}

void Market::SetLotSize(const char* id, long lotSize) {
  std::lock_guard lock(State().mutex);
  State().Ensure(id).lotSize = lotSize;
}

void Market::SetQuote(const char* id, const void* header, int headerLen) {
  std::lock_guard lock(State().mutex);
  auto& s = State().Ensure(id);
  const auto* bytes = static_cast<const uint8_t*>(header);
  if (!bytes || headerLen <= 0)
    s.header.clear();
  else
    s.header.assign(bytes, bytes + headerLen);
}

void Market::AppendTicks(const char* id, int tickId, const void* records, int count) {
  std::lock_guard lock(State().mutex);
  auto& s = State().Ensure(id);
  // The record size comes from the symbol's attributes, so these must be set before ticks are fed;
  // ticks of an id without a slot are dropped.
  const int size = detail::TickSizeOf(s.attr, tickId);
  if (size <= 0 || count <= 0 || !records) return;
  const auto* bytes = static_cast<const uint8_t*>(records);
  auto& series = s.ticks[tickId];
  series.insert(series.end(), bytes, bytes + size_t(size) * size_t(count));
}

void Market::SetTicks(const char* id, int tickId, const void* records, int count) {
  {
    std::lock_guard lock(State().mutex);
    // The inner block lets the mutex go before AppendTicks takes it again; holding it across that
    // call would deadlock.
    State().Ensure(id).ticks[tickId].clear();
  }
  AppendTicks(id, tickId, records, count);
}

void Market::SetFixPage(const char* id, int page, const void* data, int len) {
  // The cast turns a negative page into a large number, so one test leaves only 0 and 1.
  if (unsigned(page) > 1) return;
  std::lock_guard lock(State().mutex);
  auto& bytes = State().Ensure(id).pages[page];
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p || len <= 0)
    bytes.clear();
  else
    bytes.assign(p, p + len);
}

std::vector<std::string> Market::RegistrationLog() const {
  std::lock_guard lock(State().mutex);
  return {State().registrationLog.begin(), State().registrationLog.end()};
}

int Market::RegistrationCount(const char* id, const std::string& what) const {
  std::lock_guard lock(State().mutex);
  // Uses find where the feed methods use Ensure, so that asking about an unknown symbol does not
  // create it.
  auto s = State().symbols.find(id ? id : "");
  if (s == State().symbols.end()) return 0;
  auto it = s->second.registrations.find(what);
  return it == s->second.registrations.end() ? 0 : it->second;
}

std::map<unsigned long, Market::QuoteList> Market::QuoteLists() const {
  std::lock_guard lock(State().mutex);
  std::map<unsigned long, QuoteList> out;
  for (const auto& [handle, list] : State().quoteLists) out[handle] = {list.ids, list.flag};
  return out;
}

void Market::SetNotifySink(NotifySink sink) {
  auto shared = sink ? std::make_shared<const NotifySink>(std::move(sink)) : nullptr;
  std::lock_guard lock(State().mutex);
  // After the swap `shared` holds the old sink. It was declared before the guard and so is
  // destroyed after the unlock, which keeps the sink's destructor out of the lock.
  State().sink.swap(shared);
}  // a replaced sink still running on another thread is freed when it returns

void Market::Post(unsigned code, const void* record, size_t len) {
  std::shared_ptr<const NotifySink> sink;
  {
    std::lock_guard lock(State().mutex);
    // The copied pointer keeps the sink alive through the call even if it is replaced meanwhile,
    // and calling it unlocked lets it use engine functions.
    sink = State().sink;
  }
  detail::Deliver(sink.get(), code, record, len);
}

}  // namespace vq
