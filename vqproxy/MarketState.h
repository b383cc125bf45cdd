#pragma once
// The in-memory market behind the engine functions: symbols by handle,
// their attributes, quote headers and tick series. Guarded by one mutex;
// engine functions hold it for the whole call.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vqproxy/Market.h"

namespace vq::detail {

struct SymbolState {
  BaseAttr attr{};
  bool listed = false;                       // served by VQGetSymbol / VQGetBaseAttrs
  bool traded = false;                       // served by VQGetTradeBaseAttrs
  std::vector<ExtendedAttr> extended;
  std::string relation;
  long lotSize = 0;
  std::vector<uint8_t> header;               // quote header as fed
  std::map<int, std::vector<uint8_t>> ticks; // tick id -> records, back to back
  std::vector<uint8_t> pages[2];             // fixed pages as fed
  std::map<int, std::string> dbData;         // DBType -> block document
  // "quote", "tick:5", "hist:2", … -> adds not yet taken back. Several
  // keys of one symbol each hold their own registration.
  std::map<std::string, int> registrations;
  std::map<int, std::vector<VQHistBar>> histBars;  // FreqType -> bars
  std::vector<VQHistTick> histTicks;               // FreqType 1
  std::map<int, long> ackDates;                    // FreqType -> date
  struct TASeries {
    int recordSize = 0;
    std::vector<uint8_t> records;
  };
  std::map<std::string, TASeries> taData;          // "type,FreqType,param"
  // A past day's blob, or what makes it when a host first asks for it (a
  // replayed day's takes a pass over the whole day).
  struct DayBlob {
    std::vector<uint8_t> bytes;
    std::function<std::vector<uint8_t>()> maker;  // empty once made
  };
  std::map<std::pair<int, long>, DayBlob> dailyBlobs, dailyTABlobs;  // (FreqType, date)
  std::vector<MinuteTrade> minuteTrades;     // merged by VQMergeMinData
  long minuteStartDate = 0;
};

// A list of symbols registered as one with VQAddQuote.
struct QuoteListState {
  std::string ids;
  int flag = 0;
};

// The market's lock, taken twice per replayed event (the replay's write,
// the key's quote read): a free lock is taken by one exchange of a word
// inline, where a library mutex costs a call of some 50 instructions per
// taking; a thread finding it held sleeps on the word (a futex). State 0
// free, 1 held, 2 held with threads waiting.
class MarketMutex {
 public:
  void lock() {
    int expected = 0;
    if (!state_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) [[unlikely]]
      Wait(expected);
  }
  void unlock() {
    if (state_.exchange(0, std::memory_order_release) == 2) [[unlikely]]
      Wake();
  }

 private:
  void Wait(int seen);
  void Wake();
  // A line of its own: a locked exchange on the line of the words read
  // beside it on every call (the handles, the symbols) stalls those reads
  // (5 % of a replay's time when they shared one).
  alignas(64) std::atomic<int> state_{0};
};

struct MarketState {
  // Not re-entered: a function holding it calls none that takes it (a
  // post reaches the sink after the lock is let go).
  MarketMutex mutex;
  std::vector<std::string> handles;          // handle h names handles[h - 1]
  std::map<std::string, VQHANDLE, std::less<>> handleOf;  // the reverse of handles
  // handleStates[h - 1] remembers the symbol of handle h once found; map
  // nodes stay put until Reset empties both.
  std::vector<SymbolState*> handleStates;
  std::map<std::string, SymbolState> symbols;
  uint64_t generation = 0;  // counts Resets: a remembered SymbolState* of an older one is gone
  // A deque: a long log grows without copying itself while the mutex is held.
  std::deque<std::string> registrationLog;
  std::map<unsigned long, QuoteListState> quoteLists;
  unsigned long nextQuoteList = 1;
  // Shared, so that a post holds the sink it calls without copying it.
  std::shared_ptr<const Market::NotifySink> sink;

  // The symbol of a handle, or null for 0 or an unknown handle. Inline: a
  // remembered handle is found on every quote read.
  SymbolState* FindHandle(VQHANDLE h) {
    if (h != 0 && h <= handleStates.size() && handleStates[h - 1]) return handleStates[h - 1];
    return FindAndRemember(h);
  }
  // FindHandle of a handle not remembered yet.
  SymbolState* FindAndRemember(VQHANDLE h);
  const std::string* IdOfHandle(VQHANDLE h) const;
  SymbolState& Ensure(const char* id);
  void Log(const char* function, VQHANDLE h, const std::string& args);
};

MarketState& State();

// Writes the symbol's quote record in the layout `qa` describes (buffer of
// QuoteLength(qa) bytes) and, when info is given, the information record.
void FillQuote(SymbolState& s, uint8_t* buffer, const QuoteAttr& qa, QuoteInfo* info);
int QuoteLength(const QuoteAttr& qa);

// Puts a bar into a series as a feed's bar update does: in place of the
// newest bar when that one has its trading date, date and time, else after it.
inline void ReplaceOrAppend(std::vector<VQHistBar>& bars, const VQHistBar& bar) {
  if (!bars.empty() && bars.back().m_nDate == bar.m_nDate && bars.back().m_nTime == bar.m_nTime &&
      bars.back().m_nTradeDate == bar.m_nTradeDate)
    bars.back() = bar;
  else
    bars.push_back(bar);
}

// Market::UpdateHistory on a symbol already found; the caller holds the mutex.
void PublishHistory(SymbolState& s, int freqType, const VQHistBar* bars, int barCount, const VQHistTick* ticks,
                    int tickCount);

// Deliver of a record too long for the stack copy.
void DeliverLarge(const Market::NotifySink& sink, unsigned code, const void* record, size_t len);

// Hands a copy of the record to the sink (when there is one); the caller
// took the sink under the mutex and does not hold it now. The receiver
// sees its own copy, as a window message's record would be, followed by a
// zero byte; a usual record's copy lives on the stack.
inline void Deliver(const Market::NotifySink* sink, unsigned code, const void* record, size_t len) {
  if (!sink || !*sink) return;
  alignas(8) uint8_t copy[1024];
  if (len >= sizeof copy) return DeliverLarge(*sink, code, record, len);
  if (record && len)
    std::memcpy(copy, record, len);
  else
    std::memset(copy, 0, len);
  copy[len] = 0;
  (*sink)(code, copy);
}

// Bytes of one record of `tickId` for this symbol (0 when no slot has it).
// Inline: a replayed trade asks for its slot's size.
inline int TickSizeOf(const BaseAttr& attr, int tickId) {
  for (int i = 0; i < 25 && i < attr.m_nTickCount; ++i)
    if (attr.m_anTickID[i] == tickId) return attr.m_anTickSize[i];
  return 0;
}

}  // namespace vq::detail
