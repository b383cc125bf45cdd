/*
 * Exercises the array and map containers at their edges: growth, clamped removal, elements taken
 * from the array being changed, and maps that are altered while being walked. Map iteration starts
 * from GetStartPosition, and GetNextAssoc hands out a pair and advances the position until it is
 * null.
 */
#include "zustock/platform/Collections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A bar ends every element, so empty ones stay visible: a|b|||e| has five elements, two of them
// empty.
std::string Join(const CStringArray& a) {
  std::string out;
  for (int i = 0; i < a.GetSize(); ++i) out += std::string(a.GetAt(i).GetString()) + "|";
  return out;
}

TEST(Arrays, InsertAndRemove) {
  CStringArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.Add("a"), 0);
  EXPECT_EQ(a.Add(CString("c")), 1);
  a.InsertAt(1, "b");
  a.InsertAt(0, "z", 2);
  EXPECT_EQ(Join(a), "z|z|a|b|c|");
  a.RemoveAt(0, 2);
  a.RemoveAt(2, 99);  // clamped to the end
  a.RemoveAt(99);
  a.RemoveAt(-1);
  EXPECT_EQ(Join(a), "a|b|");
  a.InsertAt(4, "e");  // past the end: grows first
  EXPECT_EQ(Join(a), "a|b|||e|");
  // The value comes from storage that the insertion itself shifts, yet the new first element must
  // be the old a[1], b.
  a.InsertAt(0, a[1]);  // an element of the array itself
  EXPECT_EQ(a.GetAt(0), "b");
  // Six elements are present here, so storing at index 7 grows the array to eight.
  a.SetAtGrow(7, "h");
  EXPECT_EQ(a.GetCount(), 8);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(Arrays, OutsideIndexesAreHarmless) {
  CStringArray a;
  a.Add("x");
  EXPECT_EQ(a.GetAt(5), "");
  EXPECT_EQ(a.GetAt(-1), "");
  a.SetAt(5, "y");
  // Outside the array the operator still yields something assignable, but the value isn't kept and
  // the size doesn't grow.
  a[3] = "lost";
  EXPECT_EQ(a[3], "");
  EXPECT_EQ(a.GetSize(), 1);
  CPtrArray p;
  EXPECT_EQ(p.GetAt(0), nullptr);
  CUIntArray u;
  EXPECT_EQ(u.GetAt(0), 0u);
}

TEST(Arrays, CopyAppendSizeData) {
  CUIntArray a, b;
  a.Add(1);
  a.Add(2);
  b.Copy(a);
  // Append returns the index of the first added element, which is the old size, 2.
  EXPECT_EQ(b.Append(a), 2);
  EXPECT_EQ(b.GetSize(), 4);
  EXPECT_EQ(b.Append(b), 4);  // appending itself doubles it
  EXPECT_EQ(b.GetSize(), 8);
  b.SetSize(3);
  EXPECT_EQ(b.GetData()[2], 1u);
  // Growing again fills the new elements with zero instead of bringing back the values cut off by
  // SetSize(3).
  b.SetSize(5);
  EXPECT_EQ(b[4], 0u);
  b.ElementAt(4) = 9;
  EXPECT_EQ(b.GetAt(4), 9u);
  CPtrArray p;
  int x = 0;
  p.Add(&x);
  CPtrArray q;
  // Given a pointer to an array, this inserts the elements of p and not the address of p.
  q.InsertAt(0, &p);
  EXPECT_EQ(q.GetAt(0), &x);
}

TEST(Maps, LookupSetRemove) {
  CMapStringToPtr m(10);
  int one = 1;
  m.SetAt("a", &one);
  // A null value still makes an entry, which is why the count below is 2.
  m["b"] = nullptr;
  void* v = nullptr;
  EXPECT_TRUE(m.Lookup("a", v));
  EXPECT_EQ(v, &one);
  EXPECT_FALSE(m.Lookup("c", v));
  EXPECT_EQ(v, &one);  // untouched on a miss
  EXPECT_EQ(m.GetCount(), 2);
  EXPECT_TRUE(m.RemoveKey("a"));
  EXPECT_FALSE(m.RemoveKey("a"));
  EXPECT_EQ(m.GetSize(), 1);
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.GetStartPosition(), nullptr);

  CMapStringToString s;
  s.SetAt("k", "v1");
  s.SetAt("k", "v2");
  CString text;
  EXPECT_TRUE(s.Lookup(CString("k"), text));
  EXPECT_EQ(text, "v2");

  CMap<CString, LPCSTR, bool, bool> used(10);
  used["2330.TW"] = true;
  bool b = false;
  EXPECT_TRUE(used.Lookup("2330.TW", b) && b);
}

TEST(Maps, IterationVisitsEachOnceAndAllowsRemovingTheCurrent) {
  CMapWordToPtr m;
  std::map<WORD, void*> want;
  for (WORD k = 1; k <= 50; ++k) {
    m.SetAt(k, reinterpret_cast<void*>(uintptr_t(k) * 8));
    want[k] = reinterpret_cast<void*>(uintptr_t(k) * 8);
  }
  std::map<WORD, void*> seen;
  POSITION pos = m.GetStartPosition();
  while (pos) {
    WORD key = 0;
    void* value = nullptr;
    m.GetNextAssoc(pos, key, value);
    // emplace reports false for a key already seen, so a repeated visit fails here.
    EXPECT_TRUE(seen.emplace(key, value).second);
    // The position has already moved on, so the current key can go without breaking the walk. The
    // 25 odd keys are removed and the 25 even ones remain.
    if (key % 2) m.RemoveKey(key);
  }
  EXPECT_EQ(seen, want);
  EXPECT_EQ(m.GetCount(), 25);

  enum class Key { A = 1, B = 2 };
  CMap<Key, Key, int, int> e;
  e[Key::A] = 3;
  int v = 0;
  EXPECT_TRUE(e.Lookup(Key::A, v));
  EXPECT_EQ(v, 3);
}

}  // namespace
