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

// Where the local bar builder stopped at the newest trade, so that the
// next incremental pass goes on from there instead of re-reading the open
// bar's trades. Kept by the key; valid only for the cache it describes.
struct MinTickResume {
  int32_t m_bValid = 0;
  int32_t m_nSection = 0;     // merged section being built
  int32_t m_nOutBase = 0;     // cache index of that section's first bar
  int32_t m_nBars = 0;        // bars of the section written before the open one
  int32_t m_nTickPos = 0;     // first tick not yet read
  int32_t m_nTickCount = 0;   // ticks with a running total read in the section
  int64_t m_nStart = 0, m_nEnd = 0, m_nNextStart = 0, m_nNextEnd = 0;
  int64_t m_nBar = 0;         // start of the open bar
  int64_t m_nOpen = 0, m_nHigh = 0, m_nLow = 0, m_nLast = 0, m_nCallerLast = 0;
  int64_t m_nBase = 0, m_nVolume = 0, m_nLastTime = 0, m_nCarry = 0, m_nPrevTime = 0, m_nSeen = 0;
};
