#pragma once
// The reference engine's feeding interface. Tests and the command-line
// program fill the in-memory market through it; the library itself only
// sees the engine's C API (<zustock/VQProxy.h>).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zustock/Codes.h"
#include "zustock/VQProxy.h"

namespace vq {

// Notification records as the engine posts them, written by the layout
// tables the library reads them by (src/wire/NotifyRecords.cpp). Every
// record but those of codes 1 and 2 begins with the symbol id.
namespace notify {
// NOTIFY_EXCHANGE: the exchange id.
VQPROXY_API std::vector<uint8_t> Exchange(int exchId);
// NOTIFY_SYMBOL_LIST: the count, the ids (19 characters each) and the
// exchange id. Ids past the tenth are left out; the count is written as
// given (the number of ids when negative).
VQPROXY_API std::vector<uint8_t> SymbolList(const std::vector<std::string>& ids, int exchId, int count = -1);
// The engine's symbol record (NOTIFY_QUOTE, NOTIFY_QUOTE_ONLY and the
// codes of relevance only): the id, the rest zero-filled.
VQPROXY_API std::vector<uint8_t> Symbol(const char* id);
// NOTIFY_QUOTE_TICKS: the number of tick ids, then the ids.
VQPROXY_API std::vector<uint8_t> Ticks(const char* id, const std::vector<int>& tickIds);
// NOTIFY_TICK: the tick id, then the range to fetch (start, count).
VQPROXY_API std::vector<uint8_t> Tick(const char* id, int tickId, long a, long b);
// NOTIFY_DB_DATA: the DBType.
VQPROXY_API std::vector<uint8_t> DBData(const char* id, int dbType);
// NOTIFY_TA_DATA: the TADataType, the FreqType and the parameter text.
VQPROXY_API std::vector<uint8_t> TAData(const char* id, int taType, int freqType, const char* param);
// NOTIFY_HIST_DATA: the FreqType.
VQPROXY_API std::vector<uint8_t> HistData(const char* id, int freqType);
// NOTIFY_FIX_PAGE: the page and its change text.
VQPROXY_API std::vector<uint8_t> FixPage(const char* id, int page, const char* rows);
}  // namespace notify

// Past-day blobs as the engine hands them out (VQGetSymbolHistDailyTickData
// and VQGetSymbolHistDailyTickTAData), little-endian and packed, with the
// one byte that follows the records.
namespace blob {
// One bar of a day blob; prices unscaled. `date` is written only with
// withDates (layout 1: 48-byte records; else 44 bytes without the date).
struct DayBar {
  uint32_t date = 0;
  int32_t time = 0;  // HHMMSS
  double open = 0, high = 0, low = 0, close = 0, volume = 0;
};
// Header of 78 bytes: u32 size 78 at 0, the reference price at 38, two
// values at 46 and 54, u32 record count at 70, record size at 74 (16 bits:
// the layout byte follows at 76).
VQPROXY_API std::vector<uint8_t> Day(double refPrice, double header46, double header54,
                                     const std::vector<DayBar>& bars, bool withDates = true);
// One value of a TA blob (layout 1: 12-byte records; else 8 without date).
struct TAValue {
  uint32_t date = 0;
  uint32_t time = 0;  // HHMMSS
  uint32_t value = 0;
};
// Header of 42 bytes: u32 size 42 at 0, u32 count at 34, record size at 38
// (16 bits: the layout byte follows at 40).
VQPROXY_API std::vector<uint8_t> TA(const std::vector<TAValue>& values, bool withDates = true);
}  // namespace blob

// One trade of a symbol's minute series, with its calendar date.
struct MinuteTrade {
  int32_t date = 0;    // YYYYMMDD
  int32_t time = 0;    // seconds after midnight
  int32_t price = 0;   // scaled like the symbol's prices
  int32_t volume = 0;  // board lots for symbol type 12
  int32_t oddLot = 0;  // odd-lot shares beside them (symbol type 12)
};

// Every feeder copies what it is given (the caller keeps its buffers) and
// takes the market's lock, so feeding from any thread is safe. Data fed
// for an id not added yet is kept for it; a null id counts as "".
class VQPROXY_API Market {
 public:
  using NotifySink = std::function<void(unsigned code, const void* record)>;

  // The one market of the process.
  static Market& Get();

  // Forgets symbols, data, counters, the call log, injected failures, the
  // reference tables, the spread rules and the sink; handles given out
  // before stop naming a symbol.
  void Reset();

  // Symbols served by VQGetSymbol, VQGetSymbolBaseAttr and VQGetBaseAttrs.
  void AddSymbol(const BaseAttr& attr);
  // Symbols served by VQGetTradeBaseAttrs only; a symbol added by
  // AddSymbol keeps its attributes.
  void AddTradeSymbol(const BaseAttr& attr);
  // Replace what the symbol had.
  void SetExtendedAttrs(const char* id, const std::vector<ExtendedAttr>& attrs);
  void SetRelation(const char* id, const std::string& relatedId);
  void SetLotSize(const char* id, long lotSize);

  // The header part of the quote record; the engine appends the newest
  // record of each carried tick slot itself. A null header or a length
  // <= 0 forgets it.
  void SetQuote(const char* id, const void* header, int headerLen);
  // count records of the size the symbol's attributes give tickId (add the
  // symbol first); nothing for a series the attributes do not list, a
  // null records or count <= 0. SetTicks empties the series first.
  void AppendTicks(const char* id, int tickId, const void* records, int count);
  void SetTicks(const char* id, int tickId, const void* records, int count);
  // The whole contents of fixed page 0 or 1 (rows × row size bytes); other
  // pages are ignored, null data or len <= 0 empties the page.
  void SetFixPage(const char* id, int page, const void* data, int len);
  // The document of database block dbType (an empty text forgets it).
  void SetDBData(const char* id, int dbType, const std::string& xml);

  // History, served while the frequency is registered. Bars of one
  // frequency (not 1) and the trade ticks (frequency 1), in trading order.
  void SetHistBars(const char* id, int freqType, const std::vector<VQHistBar>& bars);
  // Replaces the newest bar when it has the same trading date, date and
  // time, else appends.
  void UpdateHistBar(const char* id, int freqType, const VQHistBar& bar);
  // Replaces the trade ticks; AppendHistTicks adds (nothing for null or
  // count <= 0).
  void SetHistTicks(const char* id, const std::vector<VQHistTick>& ticks);
  // UpdateHistBar for each of the bars and AppendHistTicks, in one step.
  void UpdateHistory(const char* id, int freqType, const VQHistBar* bars, int barCount, const VQHistTick* ticks,
                     int tickCount);
  void AppendHistTicks(const char* id, const VQHistTick* ticks, int count);
  // The date VQGetSymbolHistAckDate answers for the frequency.
  void SetHistAckDate(const char* id, int freqType, long date);
  // A TA series of count records of recordSize bytes, each beginning with
  // its i32 date, in date order; replaces the series (null records, a size
  // or count <= 0 leaves it empty).
  void SetTAData(const char* id, int taType, int freqType, const char* param, const void* records, int recordSize,
                 int count);
  // The blobs of one past day (vq::blob builds them), served while the
  // day's bar (or TA) data is registered for that frequency and date.
  void SetHistDailyBlob(const char* id, int freqType, long date, std::vector<uint8_t> bytes);
  void SetHistDailyTABlob(const char* id, int freqType, long date, std::vector<uint8_t> bytes);
  // The trades VQMergeMinData merges into minute bars, in trading order;
  // a merged record counts its days from startDate (YYYYMMDD). Replaces
  // the trades; AppendMinuteTrades adds (nothing for null or count <= 0).
  void SetMinuteTrades(const char* id, long startDate, const std::vector<MinuteTrade>& trades);
  void AppendMinuteTrades(const char* id, const MinuteTrade* trades, int count);

  // Reference tables, each replacing the last. Until a table is fed its
  // engine query fails; once fed (even empty) it succeeds. The documents
  // are kept per info type or per exchange text.
  void SetExchInfo(const std::vector<ExchInfo>& rows);
  void SetSymbolTypeInfo(const std::vector<SymbolTypeInfo>& rows);
  void SetTADataInfo(const std::vector<TADataInfo>& rows);
  void SetSpreadRules(const std::vector<SpreadInfo>& rows);
  void SetInfoData(int infoType, const std::string& xml);
  void SetTradeInfo(const std::string& exch, const std::string& xml);
  void SetExtendData(const std::string& exch, const std::string& xml);

  // Makes that engine function fail (answer 0) until cleared.
  void FailCall(const char* vqFunction, bool fail = true);
  // Calls of that engine function since Reset, failed ones included.
  long CallCount(const char* vqFunction) const;
  // Every registration call since Reset, as "VQSymbolAddTick(2330.TW,1)".
  std::vector<std::string> RegistrationLog() const;
  // Registrations of `what` ("quote", "tick:5", "page:0", "hist:2", …) that
  // the symbol holds: every add counts one, every remove takes one back.
  int RegistrationCount(const char* id, const std::string& what) const;

  // The quote lists the engine holds (VQAddQuote until VQRemoveQuote), by
  // list handle: the id list text and the flag as last given.
  struct QuoteList {
    std::string ids;
    int flag = 0;
  };
  std::map<unsigned long, QuoteList> QuoteLists() const;

  // Notifications: Post hands a copy of the record to the sink, as a
  // host's window loop would receive it. The sink runs on the posting
  // thread, outside the lock; its record (len bytes and a 0 byte after
  // them) lives only during the call. Nothing without a sink or for a
  // length above 16 MiB. An empty sink stops delivery.
  void SetNotifySink(NotifySink sink);
  void Post(unsigned code, const void* record, size_t len);
  void Post(unsigned code, const std::vector<uint8_t>& record) { Post(code, record.data(), record.size()); }
  // Typed posts of the records a key reacts to (layouts: vq::notify).
  void PostExchange(int exchId) { Post(NOTIFY_EXCHANGE, notify::Exchange(exchId)); }
  void PostSymbolList(const std::vector<std::string>& ids, int exchId) { Post(NOTIFY_SYMBOL_LIST, notify::SymbolList(ids, exchId)); }
  void PostSymbol(unsigned code, const char* id) { Post(code, notify::Symbol(id)); }
  void PostQuote(const char* id) { Post(NOTIFY_QUOTE, notify::Symbol(id)); }
  void PostQuoteOnly(const char* id) { Post(NOTIFY_QUOTE_ONLY, notify::Symbol(id)); }
  void PostTicks(const char* id, const std::vector<int>& tickIds) { Post(NOTIFY_QUOTE_TICKS, notify::Ticks(id, tickIds)); }
  void PostTick(const char* id, int tickId, long a, long b) { Post(NOTIFY_TICK, notify::Tick(id, tickId, a, b)); }
  void PostDBData(const char* id, int dbType) { Post(NOTIFY_DB_DATA, notify::DBData(id, dbType)); }
  void PostTAData(const char* id, int taType, int freqType, const char* param) {
    Post(NOTIFY_TA_DATA, notify::TAData(id, taType, freqType, param));
  }
  void PostHistData(const char* id, int freqType) { Post(NOTIFY_HIST_DATA, notify::HistData(id, freqType)); }
  void PostFixPage(const char* id, int page, const char* rows) { Post(NOTIFY_FIX_PAGE, notify::FixPage(id, page, rows)); }

 private:
  Market() = default;
};

}  // namespace vq
