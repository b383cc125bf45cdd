#pragma once
// CParamParser: a parameter text of number pairs, "first;second" items
// separated by commas, read into two parallel lists. A missing or zero
// second number is 1. The stock key reads the (start row, row count)
// pairs of a partial fixed-page update with it.
#include "zustock/Export.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

class ZUSTOCK_API CParamParser {
 public:
  CParamParser() = default;
  virtual ~CParamParser() = default;

  // Appends the pairs of text (earlier parses stay). Always 1.
  int fnParseParam(CString text);
  // The number of complete pairs.
  int fnGetLength() const;
  // 1 and the pair at index; 0 with the outputs untouched for an index
  // outside 0 .. fnGetLength() - 1.
  int fnGetParamPair(int index, int& first, int& second) const;

  // The numbers as read. Each holds an int's bits: a negative number comes
  // back negative through fnGetParamPair. A number beyond the int range is
  // taken as the nearest int (INT_MAX or INT_MIN), never wrapped.
  CUIntArray m_aFirst;
  CUIntArray m_aSecond;

 protected:
  // 1 when the item was not empty (and a pair was appended), else 0.
  int fnParseItem(CString item);
  // Parsing only appends; there is nothing to release.
  void fnRelease() {}
};
