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
  // What the held bars of this frequency (m_mapMinTick) were converted
  // with: a merge that changes none of it converts only its newest bar
  // and the new ones.
  bool m_bBarsHeld = false;
  bool m_bBarsLots = false;
  long m_nBarsLot = 0;
  long m_nBarsBase = 0;
  long m_nBarsStart = 0;
  long m_nBarsDays = 0, m_nBarsDate = 0;  // the last day offset converted and its date
  // The first and the last settled record as converted: bytes that read
  // otherwise mean the engine merged again from the start.
  uint8_t m_abBarsFirst[53] = {}, m_abBarsSettled[53] = {};
};
struct ZUMinTickBufL2 {
  uint8_t* m_pData = nullptr;  // records of 56 bytes
  int m_nSize = 0;
  int m_nCount = 0;
  int m_nState = 0;
};

// Everything besides the trades that the local bars depend on: a saved
// builder state is only gone on from while these are as they were.
struct MinTickInputs {
  int32_t m_nSlot = -1;
  uint32_t m_nRevision = 0;  // of the slot's held records
  int32_t m_nTickType = 0, m_nTickSize = 0, m_nOpenRule = 0, m_nSymbolType = 0, m_nSubType = 0;
  int64_t m_nLot = 0;
  int64_t m_nRefPrice = 0;
  int32_t m_nSections = 0;
  int64_t m_anStarts[4] = {}, m_anEnds[4] = {};
  // What a bar's date is worked out from.
  int32_t m_nSegCount = 0;
  int64_t m_anSegStarts[2] = {}, m_anSegEnds[2] = {}, m_anSegDates[2] = {};
  bool operator==(const MinTickInputs&) const = default;
};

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

// The quote's values every local bar pass reads (reference price, trading
// sections, what a bar's date is worked out from), kept with the header
// bytes they were read from: while those bytes, the header's type and
// extent and the key's attributes are unchanged, so are the values.
struct MinTickQuoteMemo {
  struct Row {
    uint16_t offset = 0;
    uint8_t width = 0;
    uint8_t bytes[8] = {};
  };
  int32_t m_bValid = 0;
  int32_t m_bHeld = 0;  // all values come from the header bytes below
  int32_t m_nHeaderType = 0, m_nBytes = 0, m_nSymbolType = 0, m_nSubType = 0;
  int32_t m_anTradeTime[4] = {};  // the key's default sections
  int32_t m_nRows = 0;
  Row m_aRows[7];
  // The values.
  int64_t m_nRefPrice = 0;
  int64_t m_anSections[4] = {};  // as the key's GetTradeTime(0..3) gives them
  int32_t m_nSegCount = 0;
  int64_t m_anSegStarts[2] = {}, m_anSegEnds[2] = {}, m_anSegDates[2] = {};
  // The date of the last bar asked for.
  int64_t m_nDateBar = -1, m_nDate = 0;
  // The sections merged for the last bar length asked for.
  int64_t m_nBarSec = 0;
  int32_t m_nDayBars = 0, m_nMerged = 0;
  int64_t m_anStarts[4] = {}, m_anEnds[4] = {};
};
