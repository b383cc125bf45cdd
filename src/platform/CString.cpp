/*
 * Implements the string class on a std::string, with int positions and lengths and -1 for not
 * found. A null C string argument counts as empty text, and cutting and editing calls clamp their
 * positions instead of failing. Callers that write into the text directly take a pointer from a
 * GetBuffer call and must finish with ReleaseBuffer, which sets the real length. Formatting builds
 * its result in a separate string before the text changes, and the trimming calls all end in the
 * two versions that take a character set.
 */
#include "zustock/platform/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "zustock/platform/Host.h"

namespace {

constexpr char kWhiteSpace[] = " \t\n\v\f\r";

// The text of a C string up to its first NUL; the empty text for null.
std::string_view CText(const char* psz) { return psz ? std::string_view(psz) : std::string_view(); }

// Pins a position or count to 0..length, so that substr, insert and erase get no index past the
// end, which would throw. With length 5, -3 gives 0 and 9 gives 5.
int ClampIndex(int n, int length) { return n < 0 ? 0 : (n > length ? length : n); }

}  // namespace

// Growing pads the text with NUL bytes, and these stay part of the string until ReleaseBuffer cuts
// them off. The pointer is good only until the string next changes its storage.
char* CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) m_str.resize(size_t(nMinBufLength));
  return m_str.data();
}

// Unlike GetBuffer this can also shorten the text; a negative length empties it.
char* CString::GetBufferSetLength(int nNewLength) {
  m_str.resize(nNewLength > 0 ? size_t(nNewLength) : 0);
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    // A std::string has a NUL after its last character, so strlen stops at the end even when the
    // caller filled the whole buffer.
    m_str.resize(std::strlen(m_str.c_str()));
    return;
  }
  // A length above the present one is ignored: the text can only shrink here.
  if (nNewLength < GetLength()) m_str.resize(size_t(nNewLength));
}

namespace {

// Formats into out (replacing it). The arguments may point into the
// string that receives the result, so the text is never written in place.
void FormatInto(std::string& out, const char* pszFormat, va_list args) {
  out.clear();
  if (!pszFormat) return;
  // Most display texts fit the stack buffer: one formatting pass.
  char small[256];
  va_list copy;
  // vsnprintf uses up the va_list it is given, so each pass gets its own copy.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
  va_end(copy);
  if (n <= 0) return;
  // n does not count the terminator: 255 characters fit the 256 bytes, while 256 need the second
  // pass into a string of exact size.
  if (size_t(n) < sizeof small) {
    out.assign(small, size_t(n));
    return;
  }
  out.resize(size_t(n));
  va_copy(copy, args);
  // The extra byte is for the NUL, which lands on the string's own terminator.
  std::vsnprintf(out.data(), size_t(n) + 1, pszFormat, copy);
  va_end(copy);
}

}  // namespace

void CString::FormatV(const char* pszFormat, va_list args) {
  std::string text;
  FormatInto(text, pszFormat, args);
  m_str.swap(text);
}

void CString::AppendFormatV(const char* pszFormat, va_list args) {
  std::string text;
  FormatInto(text, pszFormat, args);
  m_str += text;
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
}

bool CString::LoadString(UINT nID) {
  // Emptied first, so old text does not survive a host callback that fails without writing.
  Empty();
  return ZuLoadString(nID, *this);
}

int CString::Find(char ch, int nStart) const noexcept {
  if (nStart < 0) nStart = 0;
  if (nStart >= GetLength()) return -1;
  size_t at = m_str.find(ch, size_t(nStart));
  return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* pszSub, int nStart) const noexcept {
  if (nStart < 0) nStart = 0;
  // A start equal to the length is allowed here, unlike in the search for a character, because an
  // empty substring matches there: searching "abc" for empty text from 3 gives 3.
  if (nStart > GetLength()) return -1;
  size_t at = m_str.find(CText(pszSub), size_t(nStart));
  return at == std::string::npos ? -1 : int(at);
}

int CString::ReverseFind(char ch) const noexcept {
  size_t at = m_str.rfind(ch);
  return at == std::string::npos ? -1 : int(at);
}

int CString::FindOneOf(const char* pszCharSet) const noexcept {
  std::string_view set = CText(pszCharSet);
  if (set.empty()) return -1;
  size_t at = m_str.find_first_of(set);
  return at == std::string::npos ? -1 : int(at);
}

CString CString::Left(int nCount) const {
  return CString(m_str.substr(0, size_t(ClampIndex(nCount, GetLength()))));
}

CString CString::Right(int nCount) const {
  int n = ClampIndex(nCount, GetLength());
  return CString(m_str.substr(size_t(GetLength() - n)));
}

CString CString::Mid(int nFirst) const {
  int first = ClampIndex(nFirst, GetLength());
  return CString(m_str.substr(size_t(first)));
}

CString CString::Mid(int nFirst, int nCount) const {
  int first = ClampIndex(nFirst, GetLength());
  // The count is limited to what remains after first: Mid(3, 10) on 5 characters returns the last
  // 2.
  int count = ClampIndex(nCount, GetLength() - first);
  return CString(m_str.substr(size_t(first), size_t(count)));
}

CString CString::SpanIncluding(const char* pszCharSet) const {
  std::string_view set = CText(pszCharSet);
  // When every character is in the set, end is npos and substr returns the whole text. An empty
  // set stops at position 0 and gives an empty result.
  size_t end = m_str.find_first_not_of(set);
  return CString(m_str.substr(0, end));
}

CString CString::SpanExcluding(const char* pszCharSet) const {
  std::string_view set = CText(pszCharSet);
  size_t end = set.empty() ? std::string::npos : m_str.find_first_of(set);
  return CString(m_str.substr(0, end));
}

// Skips leading separators, returns the run up to the next one and moves iStart past it. Splitting
// "a,,b" at commas from 0 gives "a" with iStart 2, then "b" with iStart 5, then empty text with
// iStart -1. Empty fields are thus skipped, and -1 is the sign that no token was returned.
CString CString::Tokenize(const char* pszTokens, int& iStart) const {
  std::string_view tokens = CText(pszTokens);
  if (iStart >= 0 && iStart < GetLength()) {
    if (tokens.empty()) {
      // The whole rest is one token; the next call ends the walk.
      CString rest(m_str.substr(size_t(iStart)));
      iStart = GetLength();
      return rest;
    }
    size_t from = m_str.find_first_not_of(tokens, size_t(iStart));
    if (from != std::string::npos) {
      size_t until = m_str.find_first_of(tokens, from);
      if (until == std::string::npos) until = m_str.size();
      iStart = int(until) + 1;
      return CString(m_str.substr(from, until - from));
    }
  }
  iStart = -1;
  return CString();
}

CString& CString::TrimLeft(const char* pszTargets) {
  size_t from = m_str.find_first_not_of(CText(pszTargets));
  // If every character is a target, from is npos and erase clears the text; an empty set gives 0
  // and cuts nothing.
  m_str.erase(0, from);
  return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
  size_t last = m_str.find_last_not_of(CText(pszTargets));
  m_str.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

// With the right end cut first, the left trim has fewer characters to shift.
CString& CString::Trim(const char* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }
CString& CString::Trim() { return Trim(kWhiteSpace); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::Trim(char chTarget) {
  const char set[2] = {chTarget, '\0'};
  // A NUL target would read as an empty set, so it trims nothing.
  return chTarget ? Trim(set) : *this;
}

CString& CString::TrimLeft(char chTarget) {
  const char set[2] = {chTarget, '\0'};
  return chTarget ? TrimLeft(set) : *this;
}

CString& CString::TrimRight(char chTarget) {
  const char set[2] = {chTarget, '\0'};
  return chTarget ? TrimRight(set) : *this;
}

CString& CString::MakeUpper() noexcept {
  // Works byte by byte in the current C locale. The cast keeps bytes of 128 and above from
  // reaching toupper as negative numbers, which it does not accept.
  for (char& c : m_str) c = char(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() noexcept {
  for (char& c : m_str) c = char(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() noexcept {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

int CString::Replace(char chOld, char chNew) noexcept {
  int count = 0;
  for (char& c : m_str) {
    if (c == chOld) {
      c = chNew;
      ++count;
    }
  }
  return count;
}

// Copies the stretches between matches and the replacements into a new string, so inserted text is
// not searched again: replacing "aa" by "b" in "aaa" gives "ba" and returns 1. Both arguments may
// point into this string, since it stays unchanged until the swap.
int CString::Replace(const char* pszOld, const char* pszNew) {
  std::string_view from = CText(pszOld);
  std::string_view to = CText(pszNew);
  if (from.empty()) return 0;
  size_t at = m_str.find(from);
  if (at == std::string::npos) return 0;
  std::string out;
  out.reserve(m_str.size());
  int count = 0;
  size_t done = 0;
  for (; at != std::string::npos; at = m_str.find(from, done)) {
    out.append(m_str, done, at - done);
    out.append(to);
    done = at + from.size();
    ++count;
  }
  out.append(m_str, done);
  m_str.swap(out);
  return count;
}

int CString::Remove(char chRemove) {
  size_t before = m_str.size();
  // std::remove packs the kept characters to the front; erase then cuts the leftover tail.
  m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
  return int(before - m_str.size());
}

// A negative index inserts at the front, one past the end appends. Returns the new length.
int CString::Insert(int nIndex, char ch) {
  m_str.insert(size_t(ClampIndex(nIndex, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
  m_str.insert(size_t(ClampIndex(nIndex, GetLength())), CText(psz));
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  int at = ClampIndex(nIndex, GetLength());
  int count = ClampIndex(nCount, GetLength() - at);
  m_str.erase(size_t(at), size_t(count));
  return GetLength();
}

// Stops at the first NUL, so text behind an embedded NUL does not count. Null compares as empty
// text.
int CString::Compare(const char* psz) const noexcept { return std::strcmp(m_str.c_str(), psz ? psz : ""); }

int CString::CompareNoCase(const char* psz) const noexcept {
  return ::strcasecmp(m_str.c_str(), psz ? psz : "");
}

// The order follows the collation rules of the current C locale, so it can differ from Compare.
int CString::Collate(const char* psz) const noexcept { return std::strcoll(m_str.c_str(), psz ? psz : ""); }
