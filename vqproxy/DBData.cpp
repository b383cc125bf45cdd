// Database block documents of the reference engine.
#include <cstring>
#include <new>

#include "Calls.h"
#include "MarketState.h"

namespace vq {

// An empty xml removes the document, after which the getter returns 0 for that type.
void Market::SetDBData(const char* id, int dbType, const std::string& xml) {
  std::lock_guard lock(detail::State().mutex);
  auto& docs = detail::State().Ensure(id).dbData;
  if (xml.empty())
    docs.erase(dbType);
  else
    docs[dbType] = xml;
}

}  // namespace vq

extern "C" int VQGetSymbolDBData(VQHANDLE h, int type, char** text, int* length, const char*) {
  // Cleared before any check, so a failed call leaves null and 0 behind.
  if (text) *text = nullptr;
  if (length) *length = 0;
  if (!vq::detail::Enter("VQGetSymbolDBData") || !text || !length) return 0;
  std::lock_guard lock(vq::detail::State().mutex);
  const vq::detail::SymbolState* s = vq::detail::State().FindHandle(h);
  if (!s) return 0;
  const auto it = s->dbData.find(type);
  if (it == s->dbData.end()) return 0;
  // The caller owns this new[] copy. The extra byte carries the terminator, which the reported
  // length leaves out.
  char* copy = new (std::nothrow) char[it->second.size() + 1];
  if (!copy) return 0;
  std::memcpy(copy, it->second.data(), it->second.size() + 1);
  *text = copy;
  *length = int(it->second.size());
  return 1;
}
