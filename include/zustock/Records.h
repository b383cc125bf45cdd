#pragma once
// Attribute records as the data engine lays them out. Byte-packed: these
// are wire formats shared with the engine, DO NOT reorder or resize.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One fixed page of a symbol: rows of equal size kept whole by the engine.
struct FixPageAttr {
  int32_t m_nPageID;   // passed back on every page read
  int32_t m_nRows;
  int32_t m_nRowSize;  // bytes of one row
};
static_assert(sizeof(FixPageAttr) == 12);

// The engine's static description of one symbol. Texts are NUL-padded.
struct BaseAttr {
  int16_t m_nExchID;
  char m_szID[20];            // 19 used; exchange suffix after the last '.'
  char m_szReadID[20];        // close-month contract this key follows, or empty
  char m_szName[49];          // 48 used
  int16_t m_nSymbolType;
  int16_t m_nSubType;
  int16_t m_nDecimal;         // decimal places of prices
  int16_t m_nSpreadType;      // tick-size rule type
  int32_t m_anTradeTime[4];   // HHMMhhmm; below 1 = no section
  char m_szCurrency[17];      // 16 used
  char m_cSubExchange;
  char m_szAttr136[5];        // 4 used
  char m_szSpotID[20];        // underlying symbol, 19 used
  uint8_t m_reserved158[56];
  int32_t m_nLotSize;         // board lot
  int32_t m_nAttr172;         // NO_VALUE when absent
  char m_szAttr155[65];
  char m_szAttr157[65];
  char m_szAttr156[49];
  char m_szAttr164[49];
  int32_t m_nDate182;         // YYYYMMDD
  int32_t m_nDate183;         // YYYYMMDD
  char m_szProductCode[6];    // read as 6 characters, no NUL of its own
  uint8_t m_reserved464[21];
  char m_szNID[20];           // 19 used
  int16_t m_nHeaderType;      // 1-based index into the header reader table
  int16_t m_nHeaderSize;      // bytes of the quote record header
  int16_t m_nTickCount;       // tick slots used, at most 25
  int16_t m_anTickType[25];
  int16_t m_anTickID[25];
  int16_t m_anTickSize[25];
  int32_t m_abTickInQuote[25];  // non-zero: newest record carried in the quote
  int32_t m_reserved761[25];
  int32_t m_anTickOpenRule[25];
  int32_t m_anTickExtent[25];
  int16_t m_nFixPageCount;    // 0 to 2
  FixPageAttr m_aFixPageAttr[2];
  uint8_t m_reserved1087[17];
  int32_t m_anOddTradeTime[4];
};
static_assert(sizeof(BaseAttr) == 1120);
static_assert(offsetof(BaseAttr, m_nSymbolType) == 91);
static_assert(offsetof(BaseAttr, m_anTradeTime) == 99);
static_assert(offsetof(BaseAttr, m_szCurrency) == 115);
static_assert(offsetof(BaseAttr, m_cSubExchange) == 132);
static_assert(offsetof(BaseAttr, m_szSpotID) == 138);
static_assert(offsetof(BaseAttr, m_nLotSize) == 214);
static_assert(offsetof(BaseAttr, m_szAttr155) == 222);
static_assert(offsetof(BaseAttr, m_szAttr164) == 401);
static_assert(offsetof(BaseAttr, m_nDate182) == 450);
static_assert(offsetof(BaseAttr, m_szProductCode) == 458);
static_assert(offsetof(BaseAttr, m_szNID) == 485);
static_assert(offsetof(BaseAttr, m_nHeaderType) == 505);
static_assert(offsetof(BaseAttr, m_anTickType) == 511);
static_assert(offsetof(BaseAttr, m_anTickID) == 561);
static_assert(offsetof(BaseAttr, m_anTickSize) == 611);
static_assert(offsetof(BaseAttr, m_abTickInQuote) == 661);
static_assert(offsetof(BaseAttr, m_anTickOpenRule) == 861);
static_assert(offsetof(BaseAttr, m_anTickExtent) == 961);
static_assert(offsetof(BaseAttr, m_nFixPageCount) == 1061);
static_assert(offsetof(BaseAttr, m_aFixPageAttr) == 1063);
static_assert(offsetof(BaseAttr, m_anOddTradeTime) == 1104);

// Layout of a quote record: the header and the carried tick records.
struct QuoteAttr {
  int32_t m_nCount;           // tick records carried in the quote record
  int16_t m_nHeaderSize;
  int16_t m_anTickID[25];     // packed from index 0, in slot order
  int16_t m_anTickSize[25];
  uint8_t m_reserved106[2];
};
static_assert(sizeof(QuoteAttr) == 108);

// The information record that comes with each quote read: the number of
// tick slots and, per slot, the engine's count of records in that series.
struct QuoteInfo {
  int32_t m_nTickCount;
  int32_t m_anTickTotal[25];
};
static_assert(sizeof(QuoteInfo) == 104);

// One extended attribute: a text of name='value' pairs.
struct ExtendedAttr {
  int16_t m_nID;
  char m_szText[128];
};
static_assert(sizeof(ExtendedAttr) == 130);

#pragma pack(pop)
