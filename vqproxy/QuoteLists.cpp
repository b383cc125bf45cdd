// Quote lists of the reference engine: symbols registered as one list, and
// the batched quote read that fills many keys' records in one call.
#include <algorithm>
#include <cstring>
#include <string>

#include "Calls.h"
#include "MarketState.h"
#include "wire/QuoteBatch.h"

using vq::detail::Enter;
using vq::detail::State;

namespace {

// A std::string must not be built from a null pointer, so null becomes empty text for the log.
std::string Text(const char* s) { return s ? s : ""; }

// Writes lines such as "VQRemoveQuote(1,0,0)", led by the list number where MarketState::Log puts
// a symbol id. The caller holds the mutex.
void LogList(const char* function, unsigned long list, const std::string& args) {
  State().registrationLog.push_back(std::string(function) + "(" + std::to_string(list) + (args.empty() ? "" : "," + args) +
                                    ")");
}

}  // namespace

extern "C" {

unsigned long VQAddQuote(const char* ids, int flag, int n) {
  if (!Enter("VQAddQuote") || !ids || !*ids) return 0;
  std::lock_guard lock(State().mutex);
  // Numbering starts at 1, which leaves 0 free to mean failure, and a removed list's number is not
  // handed out again before a Reset.
  const unsigned long list = State().nextQuoteList++;
  State().quoteLists[list] = {ids, flag};
  LogList("VQAddQuote", list, Text(ids) + "," + std::to_string(flag) + "," + std::to_string(n));
  return list;
}

int VQUpdateQuote(unsigned long list, const char* ids, int flag, int n) {
  if (!Enter("VQUpdateQuote") || !ids) return 0;
  std::lock_guard lock(State().mutex);
  auto it = State().quoteLists.find(list);
  if (it == State().quoteLists.end()) return 0;
  // Replaces both ids and flag under the same list number; n is only logged.
  it->second = {ids, flag};
  LogList("VQUpdateQuote", list, Text(ids) + "," + std::to_string(flag) + "," + std::to_string(n));
  return 1;
}

int VQRemoveQuote(unsigned long list, int a, int b) {
  if (!Enter("VQRemoveQuote")) return 0;
  std::lock_guard lock(State().mutex);
  // An unknown list is neither an error to record nor a success: nothing is logged and 0 is
  // returned.
  if (State().quoteLists.erase(list) == 0) return 0;
  LogList("VQRemoveQuote", list, std::to_string(a) + "," + std::to_string(b));
  return 1;
}

// Entries of ids the engine does not know keep their zero records; a
// buffer too short for the entries its QuoteAttrs describe is refused.
int VQGetQuote(uint8_t* buffer, int size, int count, const char*) {
  if (!Enter("VQGetQuote") || !buffer || size < 0 || count < 0) return 0;
  std::lock_guard lock(State().mutex);
  size_t at = 0;
  for (int k = 0; k < count; ++k) {
    if (at + zustock::detail::BatchEntrySize(0) > size_t(size)) return 0;
    uint8_t* entry = buffer + at;
    const QuoteAttr qa = zustock::detail::BatchAttr(entry);
    const size_t len = size_t(vq::detail::QuoteLength(qa));
    if (at + zustock::detail::BatchEntrySize(len) > size_t(size)) return 0;
    const std::string name(zustock::detail::BatchId(entry));
    auto s = State().symbols.find(name);
    if (!name.empty() && s != State().symbols.end() && s->second.listed)
      vq::detail::FillQuote(s->second, zustock::detail::BatchRecord(entry), qa, nullptr);
    at += zustock::detail::BatchEntrySize(len);
  }
  return 1;
}

// Stores no market data; the call only leaves its arguments in the log.
int VQUpdateData(const char* ids, long n, const char* text) {
  if (!Enter("VQUpdateData")) return 0;
  std::lock_guard lock(State().mutex);
  State().registrationLog.push_back("VQUpdateData(" + Text(ids) + "," + std::to_string(n) + "," + Text(text) + ")");
  return 1;
}

}  // extern "C"
