#pragma once
// CString: the counted char string of the class library, with the members
// the library uses. Positions and lengths are ints; an index or count out
// of range is clamped (or the call does nothing) instead of failing, so no
// member ever reads or writes outside the text. A null const char* counts
// as the empty text. The text may hold embedded NULs; the members that the
// class library bases on C strings (Find, Trim sets…) see it the same way.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "zustock/Export.h"
#include "zustock/platform/WinTypes.h"

class ZUSTOCK_API CString {
 public:
  CString() noexcept = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const char* psz) : m_str(psz ? psz : "") {}
  // The first nLength chars of pch (fewer when pch ends earlier is not
  // checked: pch must hold nLength chars). A negative length is empty.
  CString(const char* pch, int nLength) : m_str(pch && nLength > 0 ? std::string(pch, size_t(nLength)) : std::string()) {}
  CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? size_t(nRepeat) : 0, ch) {}
  CString(const std::string& s) : m_str(s) {}
  CString(std::string&& s) noexcept : m_str(std::move(s)) {}
  explicit CString(std::string_view s) : m_str(s) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* psz) { m_str.assign(psz ? psz : ""); return *this; }
  CString& operator=(char ch) { m_str.assign(1, ch); return *this; }
  CString& operator=(const std::string& s) { m_str = s; return *this; }
  // The first nLength chars of pch (pch must hold them); a null pch or a
  // length <= 0 is the empty text.
  void SetString(const char* pch, int nLength) {
    if (pch && nLength > 0) {
      m_str.assign(pch, size_t(nLength));
    } else {
      m_str.clear();
    }
  }

  CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
  CString& operator+=(const char* psz) { if (psz) m_str += psz; return *this; }
  CString& operator+=(char ch) { m_str += ch; return *this; }
  CString& operator+=(std::string_view s) { m_str += s; return *this; }

  // Length and access.
  int GetLength() const noexcept { return int(m_str.size()); }
  bool IsEmpty() const noexcept { return m_str.empty(); }
  void Empty() noexcept { m_str.clear(); }
  // '\0' for an index outside the text.
  char GetAt(int nIndex) const noexcept { return nIndex >= 0 && nIndex < GetLength() ? m_str[size_t(nIndex)] : '\0'; }
  // Any integer index (one template, so no index type is ambiguous with
  // the conversion to const char*).
  template <class Index>
    requires std::is_integral_v<Index>
  char operator[](Index nIndex) const noexcept {
    return std::cmp_greater_equal(nIndex, 0) && std::cmp_less(nIndex, m_str.size()) ? m_str[size_t(nIndex)] : '\0';
  }
  // Does nothing for an index outside the text.
  void SetAt(int nIndex, char ch) noexcept { if (nIndex >= 0 && nIndex < GetLength()) m_str[size_t(nIndex)] = ch; }
  operator const char*() const noexcept { return m_str.c_str(); }
  const char* GetString() const noexcept { return m_str.c_str(); }
  // Not class-library members: views for code of this library.
  const std::string& str() const noexcept { return m_str; }
  std::string_view view() const noexcept { return m_str; }

  // Writable buffer of at least nMinBufLength chars plus a terminating NUL,
  // holding the current text. After writing call ReleaseBuffer: -1 takes
  // the length up to the first NUL, otherwise the given length (clamped).
  char* GetBuffer(int nMinBufLength = 0);
  char* GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);

  // printf formatting of any length. Pass CString arguments as
  // GetString() (or a const char* cast): the compiler checks the format.
  void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* pszFormat, va_list args);
  void AppendFormatV(const char* pszFormat, va_list args);
  // Loads string resource nID through the host; false (text emptied) when
  // the host has none.
  bool LoadString(UINT nID);

  // Searching: index of the match, -1 when absent or nStart is outside.
  int Find(char ch, int nStart = 0) const noexcept;
  int Find(const char* pszSub, int nStart = 0) const noexcept;
  int ReverseFind(char ch) const noexcept;
  int FindOneOf(const char* pszCharSet) const noexcept;

  // Extraction; counts and positions are clamped to the text.
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString SpanIncluding(const char* pszCharSet) const;
  CString SpanExcluding(const char* pszCharSet) const;
  // Next token after skipping the delimiters from iStart; at the end
  // returns the empty text and sets iStart to -1. With no delimiters the
  // rest of the text is one token.
  CString Tokenize(const char* pszTokens, int& iStart) const;

  // Trimming: no argument trims white space; a char or a set of chars.
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(const char* pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(const char* pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(const char* pszTargets);

  CString& MakeUpper() noexcept;
  CString& MakeLower() noexcept;
  CString& MakeReverse() noexcept;

  // Editing; each returns the count replaced or removed, or the new length.
  int Replace(char chOld, char chNew) noexcept;
  int Replace(const char* pszOld, const char* pszNew);
  int Remove(char chRemove);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, const char* psz);
  int Delete(int nIndex, int nCount = 1);

  // Comparison: <0, 0 or >0 like strcmp, strcasecmp (ASCII) and strcoll.
  int Compare(const char* psz) const noexcept;
  int CompareNoCase(const char* psz) const noexcept;
  int Collate(const char* psz) const noexcept;

  friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
  friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(CString&& a, const CString& b) { a += b; return std::move(a); }
  friend CString operator+(CString&& a, const char* b) { a += b; return std::move(a); }
  friend CString operator+(CString&& a, char b) { a += b; return std::move(a); }

  friend bool operator==(const CString& a, const CString& b) noexcept { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, const char* b) noexcept { return a.m_str.compare(b ? b : "") == 0; }
  friend bool operator==(const CString& a, char b) noexcept { return a.m_str.size() == 1 && a.m_str[0] == b; }
  friend bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) noexcept { return !(a == b); }
  friend bool operator!=(const CString& a, char b) noexcept { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) noexcept { return a.m_str < b.m_str; }
  friend bool operator<(const CString& a, const char* b) noexcept { return a.Compare(b) < 0; }
  friend bool operator<(const char* a, const CString& b) noexcept { return b.Compare(a) > 0; }
  friend bool operator>(const CString& a, const CString& b) noexcept { return a.m_str > b.m_str; }
  friend bool operator>(const CString& a, const char* b) noexcept { return a.Compare(b) > 0; }
  friend bool operator>(const char* a, const CString& b) noexcept { return b.Compare(a) < 0; }
  friend bool operator<=(const CString& a, const CString& b) noexcept { return a.m_str <= b.m_str; }
  friend bool operator<=(const CString& a, const char* b) noexcept { return a.Compare(b) <= 0; }
  friend bool operator<=(const char* a, const CString& b) noexcept { return b.Compare(a) >= 0; }
  friend bool operator>=(const CString& a, const CString& b) noexcept { return a.m_str >= b.m_str; }
  friend bool operator>=(const CString& a, const char* b) noexcept { return a.Compare(b) >= 0; }
  friend bool operator>=(const char* a, const CString& b) noexcept { return b.Compare(a) <= 0; }

 private:
  std::string m_str;
};

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string_view>{}(s.view()); }
};
