// The parameter parser of fixed-page row lists and of the host.
#include "zustock/ParamParser.h"

#include "attr/LeadingNumber.h"

using zustock::detail::LeadingInt;

// "7;2,9" adds the pairs 7, 2 and 9, 1. Empty items between commas are skipped. Pairs are appended
// to those already held, as nothing is cleared here.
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
  const int first = LeadingInt(firstText);
  const int second = LeadingInt(secondText);
  m_aFirst.Add(UINT(first));
  // A missing, zero or non-numeric second number counts as 1.
  m_aSecond.Add(second == 0 ? 1u : UINT(second));
  return 1;
}

int CParamParser::fnGetLength() const {
  // The shorter array sets the length, so an index below it is valid in both.
  return m_aFirst.GetSize() < m_aSecond.GetSize() ? m_aFirst.GetSize() : m_aSecond.GetSize();
}

int CParamParser::fnGetParamPair(int index, int& first, int& second) const {
  // A bad index leaves first and second untouched.
  if (index < 0 || index >= fnGetLength()) return 0;
  first = int(m_aFirst[index]);
  second = int(m_aSecond[index]);
  return 1;
}
