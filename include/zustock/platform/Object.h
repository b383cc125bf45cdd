#pragma once
// CObject: the object base with run-time class information. A class that
// uses DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE can be created from its
// class name: CRuntimeClass::FromName("CStockKey")->CreateObject().
#include "zustock/Export.h"
#include "zustock/platform/WinTypes.h"

class CObject;
// Serialization and diagnostics are not used; the virtuals keep their
// places and do nothing.
class CArchive;
class CDumpContext;

// One per class, a constant-initialised static of that class. Classes
// are registered by name when the library (or program) is loaded.
struct ZUSTOCK_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                      // 0xFFFF for dynamically creatable classes
  CObject* (*m_pfnCreateObject)();     // null unless dynamically creatable
  CRuntimeClass* (*m_pfnGetBaseClass)();
  CRuntimeClass* m_pBaseClass;         // null for CObject

  // A new object of this class (the caller owns it), or null when the
  // class is not creatable or memory is short.
  CObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // The registered class of that name, or null.
  static CRuntimeClass* FromName(const char* lpszClassName);
  static CObject* CreateObject(const char* lpszClassName);
};

class ZUSTOCK_API CObject {
 public:
  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();
  static CRuntimeClass* _GetBaseClass();

  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  bool IsKindOf(const CRuntimeClass* pClass) const;
  bool IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)            \
 public:                                       \
  static CRuntimeClass class##class_name;      \
  static CRuntimeClass* GetThisClass();        \
  static CRuntimeClass* _GetBaseClass();       \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

namespace zustock::detail {
// Adds a run-time class to the by-name registry (a static object of the
// file that implements the class).
struct ZUSTOCK_API ClassRegistrar {
  explicit ClassRegistrar(CRuntimeClass* pClass);
};
}  // namespace zustock::detail

#define ZU_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                    \
  CRuntimeClass class_name::class##class_name = {#class_name,          int(sizeof(class class_name)),            \
                                                 UINT(wSchema),        pfnNew,                                   \
                                                 &class_name::_GetBaseClass, &base_class_name::class##base_class_name}; \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                            \
  CRuntimeClass* class_name::_GetBaseClass() { return base_class_name::GetThisClass(); }                          \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }                   \
  static const ::zustock::detail::ClassRegistrar zuClassRegistrar##class_name(&class_name::class##class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  ZU_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                  \
  CObject* class_name::CreateObject() {                                                   \
    try {                                                                                 \
      return new class_name;                                                              \
    } catch (...) {                                                                       \
      return nullptr;                                                                     \
    }                                                                                     \
  }                                                                                       \
  ZU_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)
