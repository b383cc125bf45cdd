#pragma once
// History records: the bars and trade ticks a key hands to the host, and
// the engine's own records they are converted from. Wire formats shared
// with the engine, DO NOT reorder or resize. Every "long" of these records
// is 32 bits; natural alignment.
#include <cstddef>
#include <cstdint>

// One K bar; prices in the key's scaled units (price x 10^decimals).
struct ZUHistData {
  int32_t m_nTradeDate;  // trading date YYYYMMDD: the day whose sections the bar belongs to
  int32_t m_nDate;       // calendar date YYYYMMDD of the bar time (may be 0)
  int32_t m_nTime;       // bar time HHMMSS
  double m_dVolume;
  int32_t m_nIndex;      // the engine's record number within the same time; 0 in merged bars
  int32_t m_nClose;
  int32_t m_nOpen;
  int32_t m_nHigh;
  int32_t m_nLow;
};
static_assert(sizeof(ZUHistData) == 48);
static_assert(offsetof(ZUHistData, m_dVolume) == 16 && offsetof(ZUHistData, m_nLow) == 40);

// One trade tick; the price in the key's scaled units.
struct ZUHistTick {
  int32_t m_nTradeDate;
  int32_t m_nDate;
  int32_t m_nTime;
  double m_dVolume;
  int32_t m_nIndex;
  int32_t m_nPrice;
};
static_assert(sizeof(ZUHistTick) == 32);
static_assert(offsetof(ZUHistTick, m_nPrice) == 28);

// The engine's bar record (every frequency but 1); unscaled prices.
struct VQHistBar {
  int32_t m_nTradeDate;
  int32_t m_nDate;
  int32_t m_nTime;
  double m_dVolume;
  int32_t m_nIndex;
  double m_dClose;
  double m_dOpen;
  double m_dHigh;
  double m_dLow;
};
static_assert(sizeof(VQHistBar) == 64);
static_assert(offsetof(VQHistBar, m_dVolume) == 16 && offsetof(VQHistBar, m_nIndex) == 24 &&
              offsetof(VQHistBar, m_dClose) == 32 && offsetof(VQHistBar, m_dLow) == 56);

// The engine's trade tick record (frequency 1); unscaled price.
struct VQHistTick {
  int32_t m_nTradeDate;
  int32_t m_nDate;
  int32_t m_nTime;
  double m_dVolume;
  int32_t m_nIndex;
  double m_dPrice;
};
static_assert(sizeof(VQHistTick) == 40);
static_assert(offsetof(VQHistTick, m_nIndex) == 24 && offsetof(VQHistTick, m_dPrice) == 32);

// A converted record is never larger than the engine record it comes
// from, so the conversion can run in the buffer the engine filled.
static_assert(sizeof(ZUHistData) <= sizeof(VQHistBar) && sizeof(ZUHistTick) <= sizeof(VQHistTick));

// The engine's information on one history position; the library passes
// the caller's pointer through and never reads it.
struct HistInfo;
