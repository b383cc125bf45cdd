#include "key/KeyParts.h"

#include "key/KeyCoreView.h"    // the parts own a core view
#include "key/KeyFieldsView.h"  // a field view
#include "key/KeyTA.h"          // and a TA view

namespace {

void DeleteParts(zustock::detail::KeyParts* parts) { delete parts; }

}  // namespace

zustock::detail::KeyParts& CStockKey::Parts() const {
  if (!m_parts) m_parts = decltype(m_parts)(new zustock::detail::KeyParts, &DeleteParts);
  return *m_parts;
}

namespace zustock::detail {

KeyCore& MakeCoreView(const CStockKey& key) {
  KeyParts& parts = KeyPartsAccess::Of(key);
  parts.coreView = std::make_unique<CoreOf>(key);
  return parts.coreView->View();
}

}  // namespace zustock::detail
