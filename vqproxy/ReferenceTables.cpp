// The reference engine's process-wide tables and info documents. Hosts call
// these functions from several threads while tests feed new documents, so
// one mutex guards every table; each answer is a fresh copy made with the
// array new, which the caller frees with the array delete.
#include "ReferenceTables.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Calls.h"
#include "vqproxy/Market.h"

namespace vq::detail {
namespace {

struct ReferenceState {
  std::mutex mutex;
  bool exchSet = false;
  bool symbolTypeSet = false;
  bool taDataSet = false;
  std::vector<ExchInfo> exch;
  std::vector<SymbolTypeInfo> symbolTypes;
  std::vector<TADataInfo> taData;
  std::map<int, std::string> infoData;     // info type -> document
  std::map<int, int> infoUsers;            // info type -> VQAddInfoData minus VQRemoveInfoData
  std::map<std::string, std::string> tradeInfo;   // exchange id text -> document
  std::map<std::string, std::string> extendData;  // exchange id text -> document
};

ReferenceState& Reference() {
  static ReferenceState state;
  return state;
}

// Copies the rows into a new array; a table that was never fed fails, an
// empty one succeeds with no array.
template <class Record>
int HandOutRows(bool fed, const std::vector<Record>& rows, Record** out, int* count) {
  if (out) *out = nullptr;
  if (count) *count = 0;
  if (!fed || !out || !count) return 0;
  if (rows.empty()) return 1;
  Record* copy = new (std::nothrow) Record[rows.size()];
  if (!copy) return 0;
  std::memcpy(copy, rows.data(), rows.size() * sizeof(Record));
  *out = copy;
  *count = int(rows.size());
  return 1;
}

// A NUL-terminated copy of the document (null: none); `length` excludes the NUL.
int HandOutText(const std::string* doc, char** text, int* length) {
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (!doc || !text || !length) return 0;
  char* copy = new (std::nothrow) char[doc->size() + 1];
  if (!copy) return 0;
  std::memcpy(copy, doc->data(), doc->size());
  copy[doc->size()] = '\0';
  *text = copy;
  *length = int(doc->size());
  return 1;
}

template <class Key>
const std::string* FindDoc(const std::map<Key, std::string>& docs, const Key& key) {
  auto it = docs.find(key);
  return it == docs.end() ? nullptr : &it->second;
}

}  // namespace

void ResetReferenceTables() {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.exchSet = state.symbolTypeSet = state.taDataSet = false;
  state.exch.clear();
  state.symbolTypes.clear();
  state.taData.clear();
  state.infoData.clear();
  state.infoUsers.clear();
  state.tradeInfo.clear();
  state.extendData.clear();
}

}  // namespace vq::detail

namespace vq {

using detail::Reference;
using detail::ReferenceState;

void Market::SetExchInfo(const std::vector<ExchInfo>& rows) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.exch = rows;
  state.exchSet = true;
}

void Market::SetSymbolTypeInfo(const std::vector<SymbolTypeInfo>& rows) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.symbolTypes = rows;
  state.symbolTypeSet = true;
}

void Market::SetTADataInfo(const std::vector<TADataInfo>& rows) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.taData = rows;
  state.taDataSet = true;
}

void Market::SetInfoData(int infoType, const std::string& xml) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.infoData[infoType] = xml;
}

void Market::SetTradeInfo(const std::string& exch, const std::string& xml) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.tradeInfo[exch] = xml;
}

void Market::SetExtendData(const std::string& exch, const std::string& xml) {
  ReferenceState& state = Reference();
  std::lock_guard lock(state.mutex);
  state.extendData[exch] = xml;
}

}  // namespace vq

extern "C" {

int VQGetExch(ExchInfo** records, int* count, int flag) {
  (void)flag;
  if (!vq::detail::Enter("VQGetExch")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  return vq::detail::HandOutRows(state.exchSet, state.exch, records, count);
}

int VQGetSymbolType(SymbolTypeInfo** records, int* count) {
  if (!vq::detail::Enter("VQGetSymbolType")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  return vq::detail::HandOutRows(state.symbolTypeSet, state.symbolTypes, records, count);
}

int VQGetTAData(TADataInfo** records, int* count) {
  if (!vq::detail::Enter("VQGetTAData")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  return vq::detail::HandOutRows(state.taDataSet, state.taData, records, count);
}

// Registers one more user of an info type the engine has a document for.
int VQAddInfoData(int infoType) {
  if (!vq::detail::Enter("VQAddInfoData")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  if (state.infoData.find(infoType) == state.infoData.end()) return 0;
  ++state.infoUsers[infoType];
  return 1;
}

int VQGetInfoData(int infoType, char** text, int* length) {
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (!vq::detail::Enter("VQGetInfoData")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  return vq::detail::HandOutText(vq::detail::FindDoc(state.infoData, infoType), text, length);
}

// Drops one user; fails for a type with none.
int VQRemoveInfoData(int infoType) {
  if (!vq::detail::Enter("VQRemoveInfoData")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  auto it = state.infoUsers.find(infoType);
  if (it == state.infoUsers.end() || it->second <= 0) return 0;
  if (--it->second == 0) state.infoUsers.erase(it);
  return 1;
}

int VQGetTradeInfo(const char* exch, char** text, int* length) {
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (!vq::detail::Enter("VQGetTradeInfo")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  if (!exch) return 0;
  return vq::detail::HandOutText(vq::detail::FindDoc(state.tradeInfo, std::string(exch)), text, length);
}

int VQGetExtendData(const char* exch, char** text, int* length) {
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (!vq::detail::Enter("VQGetExtendData")) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  if (!exch) return 0;
  return vq::detail::HandOutText(vq::detail::FindDoc(state.extendData, std::string(exch)), text, length);
}

// Forgets the exchange's trade-info document until it is fed again.
int VQRemoveTradeInfoData(const char* exch) {
  if (!vq::detail::Enter("VQRemoveTradeInfoData")) return 0;
  if (!exch) return 0;
  vq::detail::ReferenceState& state = vq::detail::Reference();
  std::lock_guard lock(state.mutex);
  return state.tradeInfo.erase(exch) ? 1 : 0;
}

}  // extern "C"
