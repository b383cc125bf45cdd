#include "key/KeyParts.h"

#include "key/KeyCoreView.h"    // the key keeps a core view
#include "key/KeyFieldsView.h"  // a field view
#include "key/KeyTA.h"          // and, once made, a TA view

namespace zustock::detail {
namespace {

// The views the parts point to, right after the parts in the key's storage,
// so that the core view lies a few lines after the key's last members.
struct Views {
  CoreOf core;
  KeyFieldView fields;
  explicit Views(const CStockKey& key) : core(key), fields(key) {}
};

constexpr size_t kViewsAt = (sizeof(KeyParts) + alignof(Views) - 1) / alignof(Views) * alignof(Views);
static_assert(kViewsAt + sizeof(Views) <= KeyPartsAccess::kStorageBytes, "the key's storage holds its parts and views");
static_assert(alignof(KeyParts) <= 16 && alignof(Views) <= 16, "the key's storage is 16-byte aligned");

Views& ViewsOf(const CStockKey& key) {
  return *std::launder(reinterpret_cast<Views*>(KeyPartsAccess::Storage(key) + kViewsAt));
}

}  // namespace

void MakeParts(const CStockKey& key) {
  unsigned char* storage = KeyPartsAccess::Storage(key);
  KeyParts* parts = new (storage) KeyParts;
  // The core view reads the parts' tick revisions: the parts come first.
  Views* views = new (storage + kViewsAt) Views(key);
  parts->coreView = &views->core;
  parts->fieldView = &views->fields;
}

void DestroyParts(const CStockKey& key) {
  ViewsOf(key).~Views();
  KeyPartsAccess::Of(key).~KeyParts();
}

}  // namespace zustock::detail

zustock::detail::KeyParts& CStockKey::Parts() const { return zustock::detail::KeyPartsAccess::Of(*this); }
