/*
 * Keeps a process-wide table of embedded resources, found by type text and number. Registrars add
 * entries and ZuFindResource hands out the stored pointers; no bytes are copied, so the data and
 * the type text must outlive their use.
 */
#include "zustock/platform/Resource.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace zustock::detail {
namespace {

struct ResourceEntry {
  const char* type;
  int id;
  const char* data;
  size_t size;
};

struct ResourceTable {
  std::mutex lock;
  std::vector<ResourceEntry> entries;
};

// Function-local so that registrars of any file may run first.
ResourceTable& Resources() {
  static ResourceTable table;
  return table;
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

ZuResourceRegistrar::ZuResourceRegistrar(const char* type, int id, const char* data, size_t size) {
  if (!type) return;
  ResourceTable& table = Resources();
  std::lock_guard<std::mutex> guard(table.lock);
  for (ResourceEntry& entry : table.entries) {
    if (entry.id == id && std::strcmp(entry.type, type) == 0) {
      // Registering the same key again replaces the data, which keeps one entry per key.
      entry.data = data;
      entry.size = size;
      return;
    }
  }
  table.entries.push_back({type, id, data, size});
}

bool ZuFindResource(const char* type, int id, const char** data, size_t* size) {
  if (!type) return false;
  ResourceTable& table = Resources();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const ResourceEntry& entry : table.entries) {
    if (entry.id == id && std::strcmp(entry.type, type) == 0) {
      // Either output may be null if the caller does not need it; on a miss both stay untouched.
      if (data) *data = entry.data;
      if (size) *size = entry.size;
      return true;
    }
  }
  return false;
}

HINSTANCE ZuGetModuleInstance() {
  // Only the address matters, as a non-null value unique to this variable.
  static char marker;
  return reinterpret_cast<HINSTANCE>(&marker);
}
