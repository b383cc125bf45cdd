#pragma once
// The data engine's C API, as the library calls it. Non-zero = success.
// Arrays and texts handed out through out-pointers are allocated with the
// array new and become the caller's: free them with the array delete.
#include <cstddef>
#include <cstdint>

#include "zustock/Export.h"
#include "zustock/Frequency.h"
#include "zustock/HistData.h"
#include "zustock/Records.h"
#include "zustock/ReferenceRecords.h"
#include "zustock/SpreadInfo.h"

// The engine's handle of one symbol; 0 = no such symbol.
using VQHANDLE = uint32_t;

// Describes a range of one tick series. Natural alignment, 16 bytes. The
// engine may rewrite the first index, the count and the size.
struct VQTickRequest {
  int16_t m_nTickID;
  int32_t m_nFirst;     // 1-based index of the first record
  int32_t m_nCount;     // number of records
  int16_t m_nTickSize;  // bytes of one record
};
static_assert(sizeof(VQTickRequest) == 16);

#pragma pack(push, 1)
// One related symbol, as VQGetSymbolRelation hands it out.
struct VQRelation {
  int16_t m_nKind;
  char m_szID[20];  // the related symbol's id
};
#pragma pack(pop)
static_assert(sizeof(VQRelation) == 22);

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

extern "C" {

// Symbols.
VQPROXY_API VQHANDLE VQGetSymbol(const char* id);
VQPROXY_API int VQReleaseSymbol(VQHANDLE h);

// Attributes. `ids` is a list of symbol ids separated by commas.
VQPROXY_API int VQGetSymbolBaseAttr(VQHANDLE h, BaseAttr* record);
VQPROXY_API int VQGetBaseAttrs(const char* ids, BaseAttr** records, int* count, int flag);
VQPROXY_API int VQGetTradeBaseAttrs(const char* ids, BaseAttr** records, int* count);
VQPROXY_API int VQGetExtendedAttr(const char* id, ExtendedAttr** records, int* count);
VQPROXY_API int VQGetExtendAttr(const char* id, int attrId, ExtendedAttr** records, int* count);
VQPROXY_API int VQGetSymbolRelation(VQHANDLE h, int kind, VQRelation** records, int* count);
VQPROXY_API long VQGetSymbolLotSize(VQHANDLE h, FreqType ft);

// Quote. `buffer` receives the whole quote record (header and carried
// ticks, as long as the QuoteAttr says); `info` the 104-byte information record.
VQPROXY_API int VQSymbolAddQuote(VQHANDLE h, int flag);
VQPROXY_API int VQSymbolRemoveQuote(VQHANDLE h, int flag);
VQPROXY_API int VQGetSymbolQuote(VQHANDLE h, uint8_t* buffer, QuoteAttr* qa, QuoteInfo* info, const char* appID);

// Quote lists: symbols registered with the engine as one list, so that it
// fetches and updates their quotes together. `ids` is separated by commas.
// VQAddQuote answers the list's handle (0 = refused).
VQPROXY_API unsigned long VQAddQuote(const char* ids, int flag, int n);
VQPROXY_API int VQUpdateQuote(unsigned long list, const char* ids, int flag, int n);
VQPROXY_API int VQRemoveQuote(unsigned long list, int a, int b);
// Fills `count` entries laid back to back in `buffer` of `size` bytes: each
// is a 19-byte symbol id (NUL-ended when shorter, blanks for no symbol), the
// caller's 108-byte QuoteAttr, then the quote record of the length that
// QuoteAttr gives, written by the engine.
VQPROXY_API int VQGetQuote(uint8_t* buffer, int size, int count, const char* appID);
VQPROXY_API int VQUpdateData(const char* ids, long n, const char* text);

// Tick series.
VQPROXY_API int VQSymbolAddTick(VQHANDLE h, int tickId, int flag);
VQPROXY_API int VQSymbolRemoveTick(VQHANDLE h, int tickId, int flag);
VQPROXY_API int VQGetSymbolTick(VQHANDLE h, uint8_t* dest, VQTickRequest* request, const char* appID);
VQPROXY_API int VQGetSymbolTickArray(VQHANDLE h, uint8_t** records, VQTickRequest* request, const char* appID);
VQPROXY_API int VQSymbolAskPageupTickData(VQHANDLE h, long a, long b, long c);

// Fixed pages.
VQPROXY_API int VQSymbolAddFixPage(VQHANDLE h, int page, int flag);
VQPROXY_API int VQSymbolRemoveFixPage(VQHANDLE h, int page, int flag);
// Reads the whole page (rows empty) or the rows named by `rows`, packed one
// after another, into `dest` of `size` bytes.
VQPROXY_API int VQGetSymbolFixPage(VQHANDLE h, int page, int pageID, const char* rows, uint8_t* dest, int size);

// Database blocks.
VQPROXY_API int VQSymbolAddDBData(VQHANDLE h, int type, const char* param);
VQPROXY_API int VQSymbolRemoveDBData(VQHANDLE h, int type);
// The block document of `type` as fed: *text gets a NUL-terminated copy
// the caller frees with the array delete, *length its length without the
// NUL. 0 (both cleared) for an unknown handle or a type with no document.
VQPROXY_API int VQGetSymbolDBData(VQHANDLE h, int type, char** text, int* length, const char* appID);

// History and TA registrations.
VQPROXY_API int VQSymbolAddHistData(VQHANDLE h, FreqType ft);
VQPROXY_API int VQSymbolRemoveHistData(VQHANDLE h, FreqType ft);
VQPROXY_API int VQSymbolAddTAData(VQHANDLE h, int taType, FreqType ft, const char* param);
VQPROXY_API int VQSymbolRemoveTAData(VQHANDLE h, int taType, FreqType ft, const char* param);
VQPROXY_API int VQSymbolAddHistDailyTickData(VQHANDLE h, FreqType ft, long date);
VQPROXY_API int VQSymbolRemoveHistDailyTickData(VQHANDLE h, FreqType ft, long date);
VQPROXY_API int VQSymbolAddHistDailyTickTAData(VQHANDLE h, FreqType ft, long date);
VQPROXY_API int VQSymbolRemoveHistDailyTickTAData(VQHANDLE h, FreqType ft, long date);

// History. Fetches write whole records (VQHistTick for frequency 1,
// VQHistBar for the others) into `buffer` of `bytes` bytes and return the
// number written, 0 for none; they answer only while the frequency is
// registered. A record's position is its calendar date (the trading date
// when 0), time and index; records are kept in trading order.
// Records first..end-1 (0-based).
VQPROXY_API int VQGetSymbolHistData(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, int first, int end,
                                    const char* appID);
// Up to `count` records ending at the anchor (Before2) or beginning at it
// (After2); the anchor is the record at that position, or the nearest one
// before it (Before2) or after it (After2); `include` = 0 leaves an exact
// anchor out.
VQPROXY_API int VQGetSymbolHistDataBefore2(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, long time,
                                           int count, const char* appID, long index, int include);
VQPROXY_API int VQGetSymbolHistDataAfter2(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date, long time,
                                          int count, const char* appID, long index, int include);
// Records whose trading date is `date`, and their number.
VQPROXY_API int VQGetSymbolDesignateDateHistDataSize(VQHANDLE h, FreqType ft, long date, const char* appID);
VQPROXY_API int VQGetSymbolDesignateDateHistData(VQHANDLE h, FreqType ft, uint8_t* buffer, int bytes, long date,
                                                 const char* appID);
// Index of the record at (date, a, time, index), the time being the third
// long; -1 when there is none. The second long is not used.
VQPROXY_API int VQGetDataIndexByDate(VQHANDLE h, FreqType ft, long date, long a, long time, long index,
                                     const char* appID);
VQPROXY_API long VQGetSymbolHistDataCount(VQHANDLE h, FreqType ft, const char* appID);
VQPROXY_API int VQGetSymbolHDBeforeData(VQHANDLE h, FreqType ft, long a, long b, int c, long d, HistInfo* info,
                                        int flag);
VQPROXY_API int VQGetSymbolHDAfterData(VQHANDLE h, FreqType ft, long a, long b, int c, long d, HistInfo* info,
                                       int flag);
VQPROXY_API long VQGetSymbolHistAckDate(VQHANDLE h, FreqType ft);

// Technical-analysis series: up to `count` records of the registered
// series, those up to `date` (Before, the newest ones) or from it (After);
// records as fed, of the series' record size.
VQPROXY_API int VQGetSymbolTADataBefore(VQHANDLE h, int taType, FreqType ft, uint8_t* buffer, int bytes, long date,
                                        int count, const char* appID, const char* param);
VQPROXY_API int VQGetSymbolTADataAfter(VQHANDLE h, int taType, FreqType ft, uint8_t* buffer, int bytes, long date,
                                       int count, const char* appID, const char* param);

// Past days: the day's bar blob and TA blob of a registered (frequency,
// date), handed over as a new array of `length` bytes.
VQPROXY_API int VQGetSymbolHistDailyTickData(VQHANDLE h, FreqType ft, long date, uint8_t** blob, int* length);
VQPROXY_API int VQGetSymbolHistDailyTickTAData(VQHANDLE h, FreqType ft, long date, uint8_t** blob, int* length);

// Buffers.
VQPROXY_API int VQSymbolClearBuffer(VQHANDLE h, long n, const char* text);
VQPROXY_API int VQSymbolUpdateData(VQHANDLE h, long n, const char* text);

// Reference tables and info data.
VQPROXY_API int VQGetExch(ExchInfo** records, int* count, int flag);
VQPROXY_API int VQGetSymbolType(SymbolTypeInfo** records, int* count);
VQPROXY_API int VQGetTAData(TADataInfo** records, int* count);
VQPROXY_API int VQGetSpreadRule(SpreadInfo** table, int* count);
VQPROXY_API int VQAddInfoData(int infoType);
VQPROXY_API int VQGetInfoData(int infoType, char** text, int* length);
VQPROXY_API int VQRemoveInfoData(int infoType);
VQPROXY_API int VQGetTradeInfo(const char* exch, char** text, int* length);
VQPROXY_API int VQGetExtendData(const char* exch, char** text, int* length);
VQPROXY_API int VQRemoveTradeInfoData(const char* exch);

// Minute bars: merges the symbol's minute series (the series of tick slot
// tickIndex) into records of ft (MinTickRecord_K, 53 bytes) in `data` of
// `size` records, going on from *count records and the engine's own
// *state. 0 when the buffer is too small (grow it, keep count and state
// and call again) or on failure.
VQPROXY_API int VQMergeMinData(VQHANDLE h, int tickIndex, uint8_t* data, int size, int* count, int* state,
                               FreqType ft);

}  // extern "C"
