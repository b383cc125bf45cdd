#pragma once
// Process-wide reference records as the data engine fills them.
#include <cstdint>

#pragma pack(push, 1)

// One exchange. Handed to the host whole; the library reads no field.
struct ExchInfo {
  uint8_t m_data[184];
};
static_assert(sizeof(ExchInfo) == 184);

// One symbol type.
struct SymbolTypeInfo {
  int16_t m_nSymbolType;
  uint8_t m_reserved2[90];
  int32_t m_bAdjustedHistory;  // non-zero: adjusted history available
  uint8_t m_reserved96[124];
};
static_assert(sizeof(SymbolTypeInfo) == 220);

// One technical-analysis data type: which symbol types and engine
// frequencies support it, and how many values a record holds.
struct TADataInfo {
  int32_t m_anValue[75];  // [0] type; [s] symbol type s; [42 + f] frequency f
  int16_t m_nValueCount;  // kind 1-4
  uint8_t m_reserved302[2];
};
static_assert(sizeof(TADataInfo) == 304);

#pragma pack(pop)
