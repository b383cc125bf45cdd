// Symbol binding and attribute reads of the reference engine.
#include <cstring>
#include <sstream>

#include "Calls.h"
#include "MarketState.h"

using vq::detail::Enter;
using vq::detail::State;

namespace {

// Splits at commas and drops empty pieces, so "A,,B" gives A and B. Spaces are kept as part of an
// id, and null gives an empty list.
std::vector<std::string> SplitIds(const char* ids) {
  std::vector<std::string> out;
  if (!ids) return out;
  std::stringstream in(ids);
  std::string id;
  while (std::getline(in, id, ','))
    if (!id.empty()) out.push_back(id);
  return out;
}

// The array comes from new[] and passes to the caller, so it must be freed with delete[]. Empty
// rows would still give a non-null pointer, which is why callers check for rows first.
template <class T>
T* CopyOut(const std::vector<T>& rows) {
  T* out = new T[rows.size()];
  std::copy(rows.begin(), rows.end(), out);
  return out;
}

// Records follow the order of the ids, and an id given twice yields two records. Unknown or
// unflagged ids are skipped; the call fails only when nothing is left. It takes the state lock
// itself, so a caller must not already hold it.
int BaseAttrs(const char* ids, BaseAttr** records, int* count, bool traded) {
  if (!records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::lock_guard lock(State().mutex);
  std::vector<BaseAttr> rows;
  for (const std::string& id : SplitIds(ids)) {
    auto it = State().symbols.find(id);
    if (it == State().symbols.end()) continue;
    if (traded ? it->second.traded : it->second.listed) rows.push_back(it->second.attr);
  }
  if (rows.empty()) return 0;
  *records = CopyOut(rows);
  *count = int(rows.size());
  return 1;
}

}  // namespace

extern "C" {

// A handle is the 1-based position of the id in handles, which leaves 0 free to mean failure.
// Asking again for a listed id returns its existing handle.
VQHANDLE VQGetSymbol(const char* id) {
  if (!Enter("VQGetSymbol") || !id) return 0;
  std::lock_guard lock(State().mutex);
  auto it = State().symbols.find(id);
  if (it == State().symbols.end() || !it->second.listed) return 0;
  auto& handles = State().handles;
  auto known = State().handleOf.find(std::string_view(id));
  if (known != State().handleOf.end()) return known->second;
  handles.push_back(id);
  State().handleOf.emplace(id, VQHANDLE(handles.size()));
  return VQHANDLE(handles.size());
}

int VQReleaseSymbol(VQHANDLE h) {
  if (!Enter("VQReleaseSymbol")) return 0;
  std::lock_guard lock(State().mutex);
  // Only checks that the handle resolves. The entry stays, so the number remains valid for other
  // holders of the same symbol.
  return State().FindHandle(h) ? 1 : 0;
}

int VQGetSymbolBaseAttr(VQHANDLE h, BaseAttr* record) {
  if (!Enter("VQGetSymbolBaseAttr") || !record) return 0;
  std::lock_guard lock(State().mutex);
  auto* s = State().FindHandle(h);
  if (!s) return 0;
  *record = s->attr;
  return 1;
}

int VQGetBaseAttrs(const char* ids, BaseAttr** records, int* count, int) {
  if (!Enter("VQGetBaseAttrs")) return 0;
  return BaseAttrs(ids, records, count, false);
}

int VQGetTradeBaseAttrs(const char* ids, BaseAttr** records, int* count) {
  if (!Enter("VQGetTradeBaseAttrs")) return 0;
  return BaseAttrs(ids, records, count, true);
}

int VQGetExtendedAttr(const char* id, ExtendedAttr** records, int* count) {
  if (!Enter("VQGetExtendedAttr") || !id || !records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::lock_guard lock(State().mutex);
  auto it = State().symbols.find(id);
  if (it == State().symbols.end()) return 0;
  const auto& attrs = it->second.extended;
  // A known symbol without extended attributes succeeds with a null array and count 0.
  if (!attrs.empty()) *records = CopyOut(attrs);
  *count = int(attrs.size());
  return 1;
}

int VQGetExtendAttr(const char* id, int attrId, ExtendedAttr** records, int* count) {
  if (!Enter("VQGetExtendAttr") || !id || !records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::lock_guard lock(State().mutex);
  auto it = State().symbols.find(id);
  if (it == State().symbols.end()) return 0;
  // The first match wins; unlike VQGetExtendedAttr, finding none is a failure.
  for (const ExtendedAttr& a : it->second.extended) {
    if (a.m_nID != attrId) continue;
    *records = CopyOut(std::vector<ExtendedAttr>{a});
    *count = 1;
    return 1;
  }
  return 0;
}

int VQGetSymbolRelation(VQHANDLE h, int kind, VQRelation** records, int* count) {
  if (!Enter("VQGetSymbolRelation") || !records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::lock_guard lock(State().mutex);
  auto* s = State().FindHandle(h);
  if (!s || s->relation.empty()) return 0;
  VQRelation r{};
  r.m_nKind = int16_t(kind);
  // The record starts zeroed and its last byte is never written, so a long id is cut but still
  // terminated.
  std::strncpy(r.m_szID, s->relation.c_str(), sizeof(r.m_szID) - 1);
  *records = CopyOut(std::vector<VQRelation>{r});
  *count = 1;
  return 1;
}

long VQGetSymbolLotSize(VQHANDLE h, FreqType) {
  if (!Enter("VQGetSymbolLotSize")) return 0;
  std::lock_guard lock(State().mutex);
  auto* s = State().FindHandle(h);
  // The frequency does not affect the result, and an unknown handle gives 0.
  return s ? s->lotSize : 0;
}

}  // extern "C"
