#pragma once
// What the minute series and instant values know of a key: its attributes,
// records, engine handle, minute caches and the trading day's history view,
// and the key's own operations they call. The key (src/key) builds its view
// once and keeps it with its parts; every function answers as the
// CTAStockKey member of the same name does.
#include <cstdint>
#include <map>
#include <vector>

#include "history/HistoryView.h"
#include "zustock/Field.h"
#include "zustock/Frequency.h"
#include "zustock/KeyGuide.h"
#include "zustock/MinTick.h"
#include "zustock/StockAttr.h"
#include "zustock/TAData.h"
#include "zustock/VQProxy.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

class CStockKey;

namespace zustock::detail {

// The key's operations of other subsystems (registration, tick series and
// field reads) that the TA operations call, as the CStockKey members of the
// same names.
class TAHost {
 public:
  virtual int GetTickIndexInBaseAttr(int tickId, int add) = 0;
  virtual long GetField(Field f) = 0;
  virtual long GetFieldString(Field f, CString& text, int mode) = 0;
  virtual long GetTickField(int tickId, int index, Field f) = 0;
  virtual long GetTickFieldString(int tickId, int index, Field f, CString& text, int mode) = 0;
  virtual int UpdateTick(int tickId, int start, int count) = 0;
  virtual int GetTickCurrentIndex(int tickId) = 0;
  virtual int GetStockValue(double& value) = 0;

 protected:
  ~TAHost() = default;
};

// The key's minute caches: the engine-merged buffers and bars, and the
// locally built bar cache.
struct MinuteCaches {
  std::map<FreqType, ZUMinTickBufK>& merged;
  std::map<FreqType, ZUMinTickBufL2>& mergedL2;
  std::map<FreqType, std::vector<ZUMinTick>>& bars;
  ZUMinTick*& buf;
  int& bufSize;
  int& count;
  long& tickPos;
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

// The local bar builder's state between two ticks of one section.
struct SectionState {
  // The section.
  int64_t barSec = 0, start = 0, end = 0, nextStart = 0, nextEnd = 0;
  int64_t lastBar = 0;  // SectionWalk::LastBarOf the section
  // The open bar and the running values.
  int64_t bar = 0, open = 0, high = 0, low = 0, last = 0, callerLast = 0, base = 0, vol = 0;
  int64_t lastTime = 0, carry = 0, prevTime = 0, seen = 0;
  int32_t bars = 0;   // bars of the section written before the open one
  int32_t count = 0;  // ticks with a running total read in the section
  int32_t pos = 0;    // first tick not yet read
};

// Where the local bar builder stopped at the newest trade, so that the
// next incremental pass goes on from there instead of re-reading the open
// bar's trades. Kept by the key; valid only for the cache it describes.
struct MinTickResume {
  int32_t m_bValid = 0;
  int32_t m_nSection = 0;  // merged section being built
  int32_t m_nOutBase = 0;  // cache index of that section's first bar
  SectionState m_state;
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
    uint64_t word = 0, mask = 0;  // the 8 bytes from offset on; mask keeps the row's own
  };
  int32_t m_bValid = 0;
  int32_t m_bHeld = 0;  // all values come from the header bytes below
  int32_t m_nHeaderType = 0, m_nBytes = 0, m_nSymbolType = 0, m_nSubType = 0;
  int32_t m_nQuoteLen = 0;  // of the quote buffer: rows within it compare as 8-byte words
  int32_t m_bWords = 0;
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
  // The start date (GetStartDate) the held values give.
  int64_t m_nStartDate = 0;
  // Fills so far: the values are unchanged while this is.
  uint64_t m_nFills = 0;
  // The sections merged for the last bar length asked for.
  int64_t m_nBarSec = 0;
  int32_t m_nDayBars = 0, m_nMerged = 0;
  int64_t m_anStarts[4] = {}, m_anEnds[4] = {};
};

// What the held bars of one frequency (the key's merged bars) were
// converted with: a merge that changes none of it converts only its newest
// bar and the new ones.
struct MergedBarsMemo {
  bool held = false;
  bool lots = false;
  long lot = 0;
  long base = 0;
  long start = 0;
  long days = 0, date = 0;  // the last day offset converted and its date
  // The first and the last settled record as converted: bytes that read
  // otherwise mean the engine merged again from the start.
  uint8_t first[53] = {}, settled[53] = {};
};

// What a frequency's minute bars are made of: worked out from the
// frequency alone, so kept for the last one asked for.
struct MinuteFrequency {
  bool known = false;
  FrequencyType f = FREQUENCY_NONE;
  bool minute = false;         // CFrequencyUtility::IsMin
  FreqType engine = FREQ_NONE;  // EngineFrequency
  long engineSec = 0;          // MinutesPerBar * 60: an engine-merged bar
  long localSec = 0;           // LocalBarSeconds: a locally built bar
};

// The TA operations' own state, kept with the key's parts. A local bar
// cache without a buffer (a fresh or released key) is built whole, so
// nothing here outlives the bars it describes.
struct TACache {
  // What the local bars were built from: a cache of another series or bar
  // length is rebuilt, never resumed.
  int tickId = 0;
  FrequencyType freq = FREQUENCY_NONE;
  MinTickResume resume;
  MinTickInputs inputs;  // what the bars of the saved state were built from
  uint64_t inputsFill = 0;  // the quote values' fill they were last found equal under
  MinTickQuoteMemo quote;
  std::map<FreqType, MergedBarsMemo> merged;
  MinuteFrequency frequency;
};

struct TAView {
  const CStockAttr& attr;          // the key's attributes (types, id, tick layouts, default sections)
  const KeyGuide& guide;           // the quote record and the tick slots
  const VQHANDLE& symbol;          // the engine handle
  const uint32_t* tickRevision;    // per slot, how often held records were rewritten
  MinuteCaches minute;
  TACache& own;
  const HistoryView& history;      // trading sections and dates
  TAHost& host;
  CStockKey* const& companion;     // the key's companion (null without one), which takes its registrations too
};

// The key's start date (GetStartDate as a 32-bit value), through the quote
// values when they are held and up to date in this call.
long StartDateOf(TAView& v);

// Engine-merged minute bars.
void UpdateMinTickData(TAView& v, FrequencyType f);
std::vector<ZUMinTick> GetMinTickData(const TAView& v, FrequencyType f);
void GrowthBuf(const TAView& v, ZUMinTickBufK& buffer, FreqType ft);
void GrowthBuf(const TAView& v, ZUMinTickBufL2& buffer, FreqType ft);
// Bars per day over the merged sections, into arrays of at most 4.
int TradeTimeSize(const TAView& v, int& sections, long barSec, long (&starts)[4], long (&ends)[4]);
int GetTradeTimeSize(const TAView& v, int& sections, long barSec, CUIntArray& starts, CUIntArray& ends);

// Minute bars built from a trade series.
int GetNewMinTickData(TAView& v, int tickId, FrequencyType f, ZUMinTick*& out, bool full);
int GetMinTickData_1(TAView& v, int tickIndex, long barSec, long start, long end, long nextStart, long nextEnd,
                     ZUMinTick* out, int* tickPos, long* lastPrice, long* volumeBase);

// Minute technical-analysis series.
int GetNewTAMinTickData(TAView& v, int valueType, int tickId, int* fieldIds, int kind, FrequencyType f,
                        TAData** out);
int GetTAMinTickData(TAView& v, int valueType, int kind, int tickId, int* fieldIds, int tickIndex, long barSec,
                     long start, long end, long nextStart, long nextEnd, TAData* out, int* tickPos);
int CalcTAMinTickData(TAView& v, int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values);
int CalcInOutMinTickData(TAView& v, int tickId, int tickPos, int* fieldIds, double* values);
int CalcAvgInOutMinTickData(TAView& v, int tickId, int tickPos, double* values);
void AddTAMinData(int kind, double* values, int index, long date, TAData* out);

// Instant indicator values.
long GetTradeDate(TAView& v);
// The instant value of field f as the number of its text over scale; the
// greeks (tickGated) wait for records of series 21.
int InstantText(TAView& v, Field f, bool tickGated, double scale, TAData_1& record);
int InstantTheoryPrice(TAView& v, TAData_1& record);
// Field f over 10^4.
int InstantScaled(TAView& v, Field f, TAData_1& record);
int GetFieldDouble(TAView& v, Field f, double& value);
int InstantFieldDouble(TAView& v, Field f, TAData_1& record);
int GetInstant_StockValue(TAView& v, TAData_1& record);
int GetInstant_AvgTrade(TAView& v, TAData_1& record);
int GetInstant_AvgBidAsk(TAView& v, TAData_2& record);
void CalcRealInOutValue(TAView& v, long& A, long& B, int& nIn, int& nOut);
int GetInstant_InOut(TAView& v, TAData_2& record, int type);
void GetOpenBidAskTickInfo(const TAView& v, int& tickId, int& index, int fields[2]);
int GetInstant_OpenBidAsk(TAView& v, TAData_2& record, bool adjust);
int GetInstant_BidAsk(TAView& v, TAData_3& record);
int GetInstant_Relation(TAView& v, TAData_4& record);

}  // namespace zustock::detail
