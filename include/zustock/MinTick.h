#pragma once
// Minute bars of the technical-analysis series.
#include <cstdint>

// One minute bar; prices in the key's scaled units.
struct ZUMinTick {
  int32_t m_nDate;    // trading date YYYYMMDD
  int32_t m_nTime;    // bar start, seconds of day (0-86399)
  int32_t m_nOpen;
  int32_t m_nHigh;
  int32_t m_nLow;
  int32_t m_nClose;
  int32_t m_nVolume;  // volume in the bar
  int32_t m_nIndex;   // engine record sequence number; 0 for locally built bars
};
static_assert(sizeof(ZUMinTick) == 32);

// Buffers the engine fills with merged minute records (CStockKey::MinTick_K
// and CStockKey::MinTick_L2).
struct ZUMinTickBufK {
  uint8_t* m_pData = nullptr;  // records of 53 bytes
  int m_nSize = 0;             // capacity in records
  int m_nCount = 0;            // records filled
  int m_nState = 0;            // kept by the engine between merges
};
struct ZUMinTickBufL2 {
  uint8_t* m_pData = nullptr;  // records of 56 bytes
  int m_nSize = 0;
  int m_nCount = 0;
  int m_nState = 0;
};
