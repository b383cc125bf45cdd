/*
 * Checks run-time class information on three small classes: lookup by name, creation and type
 * tests along the chain of bases. A DECLARE macro inside the class pairs with an IMPLEMENT macro
 * outside it, which names the direct base. The DYNCREATE pair permits creation by name; the
 * DYNAMIC pair gives identity and lookup without it.
 */
#include "zustock/platform/Object.h"

#include <gtest/gtest.h>

#include <memory>

// Outside the anonymous namespace: a registered class is used by name only.

class CTestBase : public CObject {
  DECLARE_DYNCREATE(CTestBase)
 public:
  // A non-zero default lets a test see that creation by name ran the constructor.
  int m_nValue = 7;
};

class CTestDerived : public CTestBase {
  DECLARE_DYNCREATE(CTestDerived)
};

class CTestAbstractish : public CObject {
  DECLARE_DYNAMIC(CTestAbstractish)
};

IMPLEMENT_DYNCREATE(CTestBase, CObject)
IMPLEMENT_DYNCREATE(CTestDerived, CTestBase)
IMPLEMENT_DYNAMIC(CTestAbstractish, CObject)

namespace {

TEST(RuntimeClass, CreatesByName) {
  CRuntimeClass* c = CRuntimeClass::FromName("CTestDerived");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->m_lpszClassName, "CTestDerived");
  EXPECT_EQ(c->m_wSchema, 0xFFFFu);
  EXPECT_EQ(c->m_nObjectSize, int(sizeof(CTestDerived)));
  EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CTestBase));
  EXPECT_EQ(CTestDerived::_GetBaseClass(), RUNTIME_CLASS(CTestBase));
  // The caller owns the created object, so it goes straight into a smart pointer.
  std::unique_ptr<CObject> o(c->CreateObject());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CTestDerived));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CTestBase)));
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
  // Both classes descend from CObject, but on separate branches, and a shared base isn't enough.
  EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CTestAbstractish)));
  EXPECT_EQ(static_cast<CTestBase*>(o.get())->m_nValue, 7);
  std::unique_ptr<CObject> b(CRuntimeClass::CreateObject("CTestBase"));
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->IsKindOf(RUNTIME_CLASS(CTestDerived)));
}

TEST(RuntimeClass, UnknownOrNotCreatable) {
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
  ASSERT_NE(CRuntimeClass::FromName("CTestAbstractish"), nullptr);
  // The class is registered and found, yet creation gives null because it was declared without
  // DYNCREATE.
  EXPECT_EQ(CRuntimeClass::FromName("CTestAbstractish")->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  // The chain of bases ends in null at CObject; reaching that end must not count as a match for a
  // null argument.
  EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(nullptr));
}

}  // namespace
