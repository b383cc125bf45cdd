#pragma once
// Keys with history: a TAIFEX-like symbol (header type 12, prices without
// decimals) whose quote carries the quote time and the two segment times,
// engine bars built minute by minute, and the test seam to the key's
// private history operations (key/KeyTestAccess.h).
#include <ctime>
#include <cstring>
#include <vector>

#include "MarketFixture.h"
#include "key/KeyTestAccess.h"
#include "zustock/StockKey.h"

namespace zutest {

constexpr FrequencyType kMin1 = FrequencyType(2);
constexpr FreqType kEngineMin1 = FreqType(2);

// Header type 12: quote time at 0, field 124 at 107, field 125 at 111.
inline BaseAttr FuturesAttr(const char* id, std::initializer_list<int32_t> sections, int exch = 2) {
  BaseAttr a = MakeAttr(id, 8);
  a.m_nExchID = int16_t(exch);
  a.m_nDecimal = 0;
  a.m_nHeaderType = 12;
  a.m_nHeaderSize = 123;
  int i = 0;
  for (int32_t s : sections) a.m_anTradeTime[i++] = s;
  return a;
}

// Local time of a date and HHMMSS, seconds since 1970.
inline int32_t LocalTime(int date, int hhmmss = 0) {
  std::tm tm{};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_hour = hhmmss / 10000;
  tm.tm_min = hhmmss / 100 % 100;
  tm.tm_sec = hhmmss % 100;
  tm.tm_isdst = -1;
  return int32_t(std::mktime(&tm));
}

inline std::vector<uint8_t> QuoteHeader(int32_t quoteTime, int32_t firstSeg, int32_t lastSeg) {
  std::vector<uint8_t> h(123, 0);
  std::memcpy(h.data() + 0, &quoteTime, 4);
  std::memcpy(h.data() + 107, &firstSeg, 4);
  std::memcpy(h.data() + 111, &lastSeg, 4);
  return h;
}

inline VQHistBar Bar(int tradeDate, int date, int hhmmss, double close, double volume = 1, double open = 0,
                     double high = 0, double low = 0) {
  VQHistBar b{};
  b.m_nTradeDate = tradeDate;
  b.m_nDate = date;
  b.m_nTime = hhmmss;
  b.m_dVolume = volume;
  b.m_dClose = close;
  b.m_dOpen = open ? open : close;
  b.m_dHigh = high ? high : close;
  b.m_dLow = low ? low : close;
  return b;
}

// One bar a minute from (date, hhmm) for `minutes` minutes, the calendar
// date moving on at midnight; closes 100, 101, ...
inline std::vector<VQHistBar> MinuteBars(int tradeDate, int date, int hhmm, int minutes, double firstClose = 100) {
  std::vector<VQHistBar> bars;
  int m = hhmm / 100 * 60 + hhmm % 100;
  std::tm tm{};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_hour = 12;
  for (int i = 0; i < minutes; ++i, ++m) {
    if (m == 1440) {
      m = 0;
      tm.tm_mday += 1;
      std::mktime(&tm);
    }
    const int d = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    bars.push_back(Bar(tradeDate, d, (m / 60) * 10000 + (m % 60) * 100, firstClose + i));
  }
  return bars;
}

class HistoryTest : public MarketTest {
 protected:
  // Adds the symbol and sets the key up for it, quote read.
  void SetUpKey(const BaseAttr& attr, const std::vector<uint8_t>& header = {}) {
    market().AddSymbol(attr);
    if (!header.empty()) market().SetQuote(attr.m_szID, header.data(), int(header.size()));
    ASSERT_EQ(key.Setup(attr.m_szID), 1);
    key.UpdateQuote();
  }
  CStockKey key;
};

}  // namespace zutest
