#pragma once
// What the minute series and instant values know of a key: its attributes,
// records, engine handle, minute caches and the trading day's history view,
// and the key's own operations they call. The key (src/key) builds a view
// for each call; every function answers as the CTAStockKey member of the
// same name does.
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

// The state the local bar builder keeps between calls.
struct LocalBarState {
  int& tickId;
  FrequencyType& freq;
  MinTickResume& resume;
  MinTickInputs& inputs;
  MinTickQuoteMemo& quote;
};

struct TAView {
  const CStockAttr& attr;          // the key's attributes (types, id, tick layouts, default sections)
  const KeyGuide& guide;           // the quote record and the tick slots
  const VQHANDLE& symbol;          // the engine handle
  const uint32_t* tickRevision;    // per slot, how often held records were rewritten
  MinuteCaches minute;
  LocalBarState local;
  const HistoryView& history;      // trading sections and dates
  TAHost& host;
};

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
