// The key's notifications, forwarded to the core's dispatch.
#include <cstring>

#include "key/KeyCoreView.h"
#include "wire/NotifyRecords.h"

int CStockKey::OnOtherKeyVQSDataNotify(UINT code, LONG lParam) {
  return m_pOtherKey ? m_pOtherKey->OnVQSDataNotify(code, lParam) : 0;
}

int CStockKey::OnVQSDataNotify(UINT code, LONG lParam) {
  // A record naming this key with its very bytes needs no comparison that
  // ignores case; any other record still gets it.
  return DispatchNotify(code, lParam,
                        zustock::detail::NotifyIdIs(code, reinterpret_cast<const void*>(lParam), m_baseAttr.m_szID));
}

int CStockKey::OnMatchedVQSDataNotify(UINT code, LONG lParam, std::string_view id) {
  // Equal bytes: the comparison of the record's id (which ignores case)
  // could only agree.
  const char* own = m_baseAttr.m_szID;
  constexpr size_t kRoom = sizeof m_baseAttr.m_szID;
  const bool same = id.size() <= kRoom && std::memcmp(own, id.data(), id.size()) == 0 &&
                    (id.size() == kRoom || own[id.size()] == '\0');
  return DispatchNotify(code, lParam, same);
}

int CStockKey::DispatchNotify(UINT code, LONG lParam, bool idMatched) {
  if (m_bPassive) return 0;
  return zustock::detail::CoreViewOf(*this).DispatchNotify(code, lParam, idMatched);
}
