#pragma once
// The symbol record tests and fuzz targets give the reference engine; free
// of the test framework, so that the fuzz targets can use it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "zustock/Records.h"

namespace zutest {

// A symbol record with a header of 64 bytes and the given tick slots.
struct SlotSpec {
  int tickId;
  int tickType;
  int size;
  bool inQuote;
};

inline BaseAttr MakeAttr(const char* id, int symbolType = 1, std::initializer_list<SlotSpec> slots = {}) {
  BaseAttr a{};
  std::memcpy(a.m_szID, id, std::min<size_t>(std::strlen(id), 19));
  std::memcpy(a.m_szName, "TEST NAME", 9);
  a.m_nExchID = 1;
  a.m_nSymbolType = int16_t(symbolType);
  a.m_nDecimal = 2;
  a.m_nHeaderType = 1;
  a.m_nHeaderSize = 64;
  int i = 0;
  for (const SlotSpec& s : slots) {
    a.m_anTickID[i] = int16_t(s.tickId);
    a.m_anTickType[i] = int16_t(s.tickType);
    a.m_anTickSize[i] = int16_t(s.size);
    a.m_abTickInQuote[i] = s.inQuote ? 1 : 0;
    ++i;
  }
  a.m_nTickCount = int16_t(i);
  return a;
}

}  // namespace zutest
