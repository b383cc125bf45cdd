/*
 * Provides run-time class information: records linked to their base classes, and one process-wide
 * list of them that is searched by name to create objects. Registrars fill the list, and IsKindOf
 * starts at the object's own record and follows the base links.
 */
#include "zustock/platform/Object.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace zustock::detail {
namespace {

struct ClassRegistry {
  std::mutex lock;
  std::vector<CRuntimeClass*> classes;
};

// Function-local so that registrars of any file may run first.
ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

// Stores the bare pointer, so the record must live as long as lookups can happen, as a static one
// does.
ClassRegistrar::ClassRegistrar(CRuntimeClass* pClass) {
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.classes.push_back(pClass);
}

}  // namespace zustock::detail

// The schema 0xFFFF is what IsSerializable takes to mean not serializable.
CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, &CObject::_GetBaseClass,
                                       nullptr};
static const zustock::detail::ClassRegistrar zuClassRegistrarCObject(&CObject::classCObject);

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// A class counts as derived from itself, since the walk starts at this record. A null base gives
// false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (!pBaseClass) return false;
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == pBaseClass) return true;
  }
  return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  if (!lpszClassName) return nullptr;
  auto& registry = zustock::detail::Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (CRuntimeClass* c : registry.classes) {
    // If two records share a name, the one registered first is found.
    if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  // FromName has released the registry lock by now, so the constructor may use the registry too.
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetThisClass() { return &CObject::classCObject; }
CRuntimeClass* CObject::_GetBaseClass() { return nullptr; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }
CObject::~CObject() = default;
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
