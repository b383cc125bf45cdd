#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

#include <gtest/gtest.h>

TEST(CString, Smoke) {
  CString s("abc");
  s.Format("%d-%s", 5, "x");
  EXPECT_EQ(s, "5-x");
  CMapStringToPtr m;
  m.SetAt("a", nullptr);
  void* p = &m;
  EXPECT_TRUE(m.Lookup("a", p));
  EXPECT_EQ(p, nullptr);
  CStringArray a;
  EXPECT_EQ(a.Add("q"), 0);
  EXPECT_EQ(a[0], "q");
}

enum class FieldX { A = 1, B = 2 };

TEST(CMap, Smoke) {
  CMap<CString, LPCSTR, bool, bool> t(10);
  t["x"] = true;
  bool b = false;
  EXPECT_TRUE(t.Lookup("x", b));
  CMap<FieldX, FieldX, int, int> f;
  f.SetAt(FieldX::A, 3);
  CMapStringToString ss;
  ss.SetAt("k", "v");
  CString v;
  EXPECT_TRUE(ss.Lookup("k", v));
  CMapWordToPtr w;
  w.SetAt(3, nullptr);
  POSITION pos = ss.GetStartPosition();
  CString k;
  while (pos) ss.GetNextAssoc(pos, k, v);
  EXPECT_EQ(k, "k");
  const char* c = v;
  EXPECT_STREQ(c, "v");
  CString sum = "a" + v + 'c';
  EXPECT_TRUE("avc" == sum);
  EXPECT_TRUE(sum != "x");
}
