// The parameter parser of fixed-page row lists and of the host.
#include "zustock/ParamParser.h"

#include <cctype>
#include <climits>

namespace {

// The number at the start of text as atoi reads it (white space, a sign,
// digits; anything else ends it, no digits give 0), but a run of digits
// beyond the int range gives INT_MAX or INT_MIN instead of undefined
// behaviour, so "4294967296" can never read back as row 0.
int ReadNumber(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;  // stays past the range, never overflows
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

}  // namespace

int CParamParser::fnParseParam(CString text) {
  while (!text.IsEmpty()) {
    const int comma = text.Find(',');
    if (comma < 0) {
      fnParseItem(text);
      break;
    }
    fnParseItem(text.Left(comma));
    text = text.Mid(comma + 1);
  }
  return 1;
}

int CParamParser::fnParseItem(CString item) {
  if (item.IsEmpty()) return 0;
  const int semicolon = item.Find(';');
  const CString firstText = semicolon < 0 ? item : item.Left(semicolon);
  const CString secondText = semicolon < 0 ? CString() : item.Mid(semicolon + 1);
  const int first = ReadNumber(firstText);
  const int second = ReadNumber(secondText);
  m_aFirst.Add(UINT(first));
  m_aSecond.Add(second == 0 ? 1u : UINT(second));
  return 1;
}

int CParamParser::fnGetLength() const {
  return m_aFirst.GetSize() < m_aSecond.GetSize() ? m_aFirst.GetSize() : m_aSecond.GetSize();
}

int CParamParser::fnGetParamPair(int index, int& first, int& second) const {
  if (index < 0 || index >= fnGetLength()) return 0;
  first = int(m_aFirst[index]);
  second = int(m_aSecond[index]);
  return 1;
}
