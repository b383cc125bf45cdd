#pragma once
// Minute bars of the technical-analysis series.
#include <cstddef>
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

#pragma pack(push, 1)
// One merged minute record as the engine writes it into a MinTick_K
// buffer. Words 3 and 4 and the tail are the engine's own.
struct MinTickRecord_K {
  int32_t m_nTime;       // bar time in seconds; its remainder modulo 86400 is the time of day
  int32_t m_nDayOffset;  // days after the key's start date
  int32_t m_nRollHHMM;   // HHMM after the first section's start: past midnight adds a day
  int32_t m_nWord3;
  int32_t m_nWord4;
  int32_t m_nOpen;
  int32_t m_nHigh;
  int32_t m_nLow;
  int32_t m_nClose;
  int32_t m_nVolume;     // board lots for symbol type 12
  int32_t m_nOddLot;     // odd-lot shares, symbol type 12 only
  uint8_t m_abTail[9];
};
// A record of a MinTick_L2 buffer; the library only grows such buffers.
struct MinTickRecord_L2 {
  uint8_t m_abData[56];
};
#pragma pack(pop)
static_assert(sizeof(MinTickRecord_K) == 53);
static_assert(offsetof(MinTickRecord_K, m_nOpen) == 20 && offsetof(MinTickRecord_K, m_nVolume) == 36 &&
              offsetof(MinTickRecord_K, m_nOddLot) == 40 && offsetof(MinTickRecord_K, m_abTail) == 44);
static_assert(sizeof(MinTickRecord_L2) == 56);
