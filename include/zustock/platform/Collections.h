#pragma once
// The class library's arrays and maps with the members the library uses.
// Indexes are ints. Reads outside an array answer a default element (an
// empty text, null, 0); writes outside it do nothing, except SetAtGrow and
// InsertAt, which grow the array as the class library does.
//
// Maps iterate with POSITION: GetStartPosition, then GetNextAssoc until the
// position is null. The order of an iteration is unspecified. Removing the
// element just returned by GetNextAssoc is allowed during an iteration;
// other changes to the map end the iteration's validity.
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zustock/platform/CString.h"
#include "zustock/platform/WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;

  int GetSize() const noexcept { return int(m_data.size()); }
  int GetCount() const noexcept { return int(m_data.size()); }
  int GetUpperBound() const noexcept { return int(m_data.size()) - 1; }
  bool IsEmpty() const noexcept { return m_data.empty(); }
  // nGrowBy is the class library's allocation step; the vector grows on its own.
  void SetSize(int nNewSize, int nGrowBy = -1) {
    (void)nGrowBy;
    m_data.resize(nNewSize > 0 ? size_t(nNewSize) : 0);
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() noexcept { m_data.clear(); }

  const TYPE& GetAt(int nIndex) const { return InRange(nIndex) ? m_data[size_t(nIndex)] : Missing(); }
  void SetAt(int nIndex, ARG_TYPE newElement) {
    if (InRange(nIndex)) m_data[size_t(nIndex)] = newElement;
  }
  TYPE& ElementAt(int nIndex) { return InRange(nIndex) ? m_data[size_t(nIndex)] : Scratch(); }
  const TYPE& ElementAt(int nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
  const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
  TYPE* GetData() noexcept { return m_data.data(); }
  const TYPE* GetData() const noexcept { return m_data.data(); }

  // Returns the index of the new element.
  int Add(ARG_TYPE newElement) {
    m_data.push_back(newElement);
    return GetUpperBound();
  }
  void SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) return;
    if (nIndex >= GetSize()) m_data.resize(size_t(nIndex) + 1);
    m_data[size_t(nIndex)] = newElement;
  }
  // Inserts nCount copies before nIndex; an index past the end first grows
  // the array to nIndex.
  void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0) return;
    if (nIndex > GetSize()) m_data.resize(size_t(nIndex));
    TYPE copy(newElement);  // newElement may be an element of this array
    m_data.insert(m_data.begin() + nIndex, size_t(nCount), copy);
  }
  void InsertAt(int nStartIndex, const CArray* pNewArray) {
    if (nStartIndex < 0 || !pNewArray || pNewArray->IsEmpty()) return;
    if (nStartIndex > GetSize()) m_data.resize(size_t(nStartIndex));
    std::vector<TYPE> copy(pNewArray->m_data);
    m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
  }
  // Removes up to nCount elements from nIndex (clamped to the array).
  void RemoveAt(int nIndex, int nCount = 1) {
    if (nIndex < 0 || nIndex >= GetSize() || nCount <= 0) return;
    int end = nCount > GetSize() - nIndex ? GetSize() : nIndex + nCount;
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + end);
  }
  // Appends a copy of src and returns the index of its first element.
  int Append(const CArray& src) {
    int first = GetSize();
    std::vector<TYPE> copy(src.m_data);
    m_data.insert(m_data.end(), copy.begin(), copy.end());
    return first;
  }
  void Copy(const CArray& src) {
    if (&src != this) m_data = src.m_data;
  }

  // Not class-library members: for range-for in code of this library.
  auto begin() noexcept { return m_data.begin(); }
  auto end() noexcept { return m_data.end(); }
  auto begin() const noexcept { return m_data.begin(); }
  auto end() const noexcept { return m_data.end(); }

 private:
  bool InRange(int nIndex) const noexcept { return nIndex >= 0 && size_t(nIndex) < m_data.size(); }
  static const TYPE& Missing() {
    static const TYPE missing{};
    return missing;
  }
  // What a write through an index outside the array lands on.
  static TYPE& Scratch() {
    static thread_local TYPE scratch{};
    scratch = TYPE{};
    return scratch;
  }

  std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {
 public:
  using CArray::CArray;
};

class CPtrArray : public CArray<void*, void*> {
 public:
  using CArray::CArray;
};

class CUIntArray : public CArray<UINT, UINT> {
 public:
  using CArray::CArray;
};

class CDWordArray : public CArray<DWORD, DWORD> {
 public:
  using CArray::CArray;
};

namespace zustock::detail {

// Hash and equality of map keys. Text keys are looked up by const char*
// without building a CString.
template <class KEY>
struct MapKeyHash : std::hash<KEY> {};

template <>
struct MapKeyHash<CString> {
  using is_transparent = void;
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string_view>{}(s.view()); }
  size_t operator()(const char* s) const noexcept { return std::hash<std::string_view>{}(s ? s : ""); }
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class KEY>
struct MapKeyEqual : std::equal_to<KEY> {};

template <>
struct MapKeyEqual<CString> {
  using is_transparent = void;
  bool operator()(const CString& a, const CString& b) const noexcept { return a == b; }
  bool operator()(const CString& a, const char* b) const noexcept { return a == b; }
  bool operator()(const char* a, const CString& b) const noexcept { return b == a; }
  bool operator()(const CString& a, std::string_view b) const noexcept { return a.view() == b; }
  bool operator()(std::string_view a, const CString& b) const noexcept { return b.view() == a; }
};

}  // namespace zustock::detail

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  // nBlockSize is the class library's allocation step; kept for its callers.
  explicit CMap(int nBlockSize = 10) { (void)nBlockSize; }

  int GetCount() const noexcept { return int(m_map.size()); }
  int GetSize() const noexcept { return int(m_map.size()); }
  bool IsEmpty() const noexcept { return m_map.empty(); }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    rValue = it->second;
    return TRUE;
  }
  // Inserts a default value when the key is absent.
  VALUE& operator[](ARG_KEY key) { return m_map[KEY(key)]; }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key) {
    auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    m_map.erase(it);
    return TRUE;
  }
  void RemoveAll() noexcept { m_map.clear(); }
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE) {
    (void)bAllocNow;
    m_map.reserve(nHashSize);
  }
  UINT GetHashTableSize() const noexcept { return UINT(m_map.bucket_count()); }

  POSITION GetStartPosition() const noexcept { return m_map.empty() ? nullptr : ToPosition(*m_map.begin()); }
  // Fills the key and value at rNextPosition and moves it on (null at the end).
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    if (!rNextPosition) return;
    const Pair& pair = *reinterpret_cast<const Pair*>(rNextPosition);
    auto it = m_map.find(pair.first);
    rKey = pair.first;
    rValue = pair.second;
    ++it;
    rNextPosition = it == m_map.end() ? nullptr : ToPosition(*it);
  }

 private:
  using Map = std::unordered_map<KEY, VALUE, zustock::detail::MapKeyHash<KEY>, zustock::detail::MapKeyEqual<KEY>>;
  using Pair = typename Map::value_type;
  static POSITION ToPosition(const Pair& pair) noexcept {
    return reinterpret_cast<POSITION>(const_cast<Pair*>(&pair));
  }

  Map m_map;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
 public:
  using CMap::CMap;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
 public:
  using CMap::CMap;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
 public:
  using CMap::CMap;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
 public:
  using CMap::CMap;
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
 public:
  using CMap::CMap;
};
