#pragma once
// What the history operations know of a key: its attributes, its records,
// the engine link, the reference rows they read and the state history
// keeps for the key. The key (src/key) builds a view for each call.
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "zustock/Field.h"
#include "zustock/Frequency.h"
#include "zustock/KeyGuide.h"
#include "zustock/ReferenceRecords.h"
#include "zustock/StockAttr.h"
#include "zustock/TAData.h"
#include "zustock/VQProxy.h"
#include "zustock/platform/CString.h"

struct HistDailyData;
struct HistDailyTAData;

namespace zustock::detail {

// The operations of other subsystems the history operations call on the
// key: registration (the key's core) and the field dispatch.
class HistoryHost {
 public:
  // As CStockKey::AddHistDataType and AddTADataType.
  virtual int AddHistDataType(FrequencyType f) = 0;
  virtual int AddTADataType(TADataType t, FrequencyType f, const char* param, int* info) = 0;
  // As CStockKey::GetField.
  virtual long GetField(Field f) const = 0;

 protected:
  ~HistoryHost() = default;
};

// Trading sections per (frequency, date), four values each.
using TradeTimeMap = std::map<std::pair<FrequencyType, long>, std::vector<long>>;

// History's own cache, kept with the key's parts: the number of bars each
// entry of the key's trade-time map was derived from.
struct HistoryCache {
  std::map<std::pair<FrequencyType, long>, int> tradeTimeBars;
};

// The past day that is registered, and its owned day and TA objects (the
// key's members).
struct PastDay {
  HistDailyData*& day;
  HistDailyTAData*& ta;
  FreqType& freq;
  long& date;
};

struct HistoryView {
  const CStockAttr& attr;        // the key's attributes (decimals, types, default sections, texts)
  const KeyGuide& guide;         // the quote record and the tick slots
  const VQHANDLE& symbol;        // the engine handle (0 when unbound)
  const CString& appID;          // passed to the engine's reads
  TradeTimeMap& tradeTime;       // the key's trade-time map
  HistoryCache& cache;
  PastDay past;
  std::span<const SymbolTypeInfo> symbolTypes;  // the process's symbol-type rows
  HistoryHost& host;
};

}  // namespace zustock::detail
