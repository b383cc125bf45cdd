// Registration calls of the reference engine: each one is checked against
// the handle, remembered per symbol and written to the call log.
#include <string>

#include "Calls.h"
#include "MarketState.h"

using vq::detail::Enter;
using vq::detail::State;

namespace {

// Turns a null pointer into an empty string, since building a std::string from null is undefined.
// Null and "" therefore give the same key and the same log text.
std::string Text(const char* s) { return s ? s : ""; }

// Counts users per key: `what` names the registration on the symbol, while `args` goes only to the
// call log. Two adds of one key need two removes: the count goes 2, 1, 0, and at 0 the entry is
// erased. Removing a key that isn't there is still logged and returns 1; only a failed Enter or an
// unknown handle gives 0, and neither reaches the log here.
int Register(const char* function, VQHANDLE h, const std::string& what, const std::string& args, bool add) {
  if (!Enter(function)) return 0;
  // Held to the end, because the record found by the handle is changed after the lookup.
  std::lock_guard lock(State().mutex);
  auto* s = State().FindHandle(h);
  if (!s) return 0;
  State().Log(function, h, args);
  // An empty key marks a call that is only logged, so no count changes.
  if (what.empty()) return 1;
  if (add) {
    ++s->registrations[what];
  } else if (auto it = s->registrations.find(what); it != s->registrations.end() && --it->second <= 0) {
    s->registrations.erase(it);
  }
  return 1;
}

std::string Num(long v) { return std::to_string(v); }

}  // namespace

extern "C" {

// The flag is logged but isn't part of the key, so an add with flag 1 is undone by a remove with
// flag 0.
int VQSymbolAddQuote(VQHANDLE h, int flag) { return Register("VQSymbolAddQuote", h, "quote", Num(flag), true); }
int VQSymbolRemoveQuote(VQHANDLE h, int flag) { return Register("VQSymbolRemoveQuote", h, "quote", Num(flag), false); }

// Tick 5 with flag 0 counts under "tick:5" and logs "5,0".
int VQSymbolAddTick(VQHANDLE h, int tickId, int flag) {
  return Register("VQSymbolAddTick", h, "tick:" + Num(tickId), Num(tickId) + "," + Num(flag), true);
}
int VQSymbolRemoveTick(VQHANDLE h, int tickId, int flag) {
  return Register("VQSymbolRemoveTick", h, "tick:" + Num(tickId), Num(tickId) + "," + Num(flag), false);
}

int VQSymbolAddFixPage(VQHANDLE h, int page, int flag) {
  return Register("VQSymbolAddFixPage", h, "page:" + Num(page), Num(page) + "," + Num(flag), true);
}
int VQSymbolRemoveFixPage(VQHANDLE h, int page, int flag) {
  return Register("VQSymbolRemoveFixPage", h, "page:" + Num(page), Num(page) + "," + Num(flag), false);
}

// The text is only logged. Adds of one type with different texts share a count, which is why the
// remove needs no text.
int VQSymbolAddDBData(VQHANDLE h, int type, const char* param) {
  return Register("VQSymbolAddDBData", h, "db:" + Num(type), Num(type) + "," + Text(param), true);
}
int VQSymbolRemoveDBData(VQHANDLE h, int type) {
  return Register("VQSymbolRemoveDBData", h, "db:" + Num(type), Num(type), false);
}

int VQSymbolAddHistData(VQHANDLE h, FreqType ft) {
  return Register("VQSymbolAddHistData", h, "hist:" + Num(ft), Num(ft), true);
}
int VQSymbolRemoveHistData(VQHANDLE h, FreqType ft) {
  return Register("VQSymbolRemoveHistData", h, "hist:" + Num(ft), Num(ft), false);
}

// Here the text is part of the key, so a remove must pass the same one: type 3, frequency 1 and
// "9" count under "ta:3,1,9".
int VQSymbolAddTAData(VQHANDLE h, int taType, FreqType ft, const char* param) {
  const std::string key = Num(taType) + "," + Num(ft) + "," + Text(param);
  return Register("VQSymbolAddTAData", h, "ta:" + key, key, true);
}
int VQSymbolRemoveTAData(VQHANDLE h, int taType, FreqType ft, const char* param) {
  const std::string key = Num(taType) + "," + Num(ft) + "," + Text(param);
  return Register("VQSymbolRemoveTAData", h, "ta:" + key, key, false);
}

int VQSymbolAddHistDailyTickData(VQHANDLE h, FreqType ft, long date) {
  return Register("VQSymbolAddHistDailyTickData", h, "daily:" + Num(ft) + "," + Num(date), Num(ft) + "," + Num(date), true);
}
int VQSymbolRemoveHistDailyTickData(VQHANDLE h, FreqType ft, long date) {
  return Register("VQSymbolRemoveHistDailyTickData", h, "daily:" + Num(ft) + "," + Num(date), Num(ft) + "," + Num(date), false);
}
// The separate prefix keeps these counts apart from the plain daily ones for the same frequency
// and date.
int VQSymbolAddHistDailyTickTAData(VQHANDLE h, FreqType ft, long date) {
  return Register("VQSymbolAddHistDailyTickTAData", h, "dailyta:" + Num(ft) + "," + Num(date), Num(ft) + "," + Num(date), true);
}
int VQSymbolRemoveHistDailyTickTAData(VQHANDLE h, FreqType ft, long date) {
  return Register("VQSymbolRemoveHistDailyTickTAData", h, "dailyta:" + Num(ft) + "," + Num(date), Num(ft) + "," + Num(date), false);
}

// Passes an empty key, so the final false has no effect.
int VQSymbolClearBuffer(VQHANDLE h, long n, const char* text) {
  return Register("VQSymbolClearBuffer", h, "", Num(n) + "," + Text(text), false);
}
int VQSymbolUpdateData(VQHANDLE h, long n, const char* text) {
  return Register("VQSymbolUpdateData", h, "", Num(n) + "," + Text(text), false);
}

}  // extern "C"
