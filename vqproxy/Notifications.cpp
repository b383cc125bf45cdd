// Notification records of the reference engine, laid out by the wire
// layer's tables, as a host's window loop receives them.
#include "vqproxy/Market.h"
#include "wire/NotifyRecords.h"
#include "zustock/Codes.h"

namespace vq::notify {
namespace {

using zustock::detail::NotifyMember;
using zustock::detail::NotifyWriter;

// Starts a record of the given code with the symbol id in place; callers add their own fields to
// it and finish with Take.
NotifyWriter WithId(unsigned code, const char* id) {
  NotifyWriter record(code);
  record.Text(NotifyMember::SymbolId, id);  // cut to 19 characters
  return record;
}

}  // namespace

std::vector<uint8_t> Exchange(int exchId) {
  NotifyWriter record(NOTIFY_EXCHANGE);
  record.Int(NotifyMember::ExchId, exchId);
  return record.Take();
}

std::vector<uint8_t> SymbolList(const std::vector<std::string>& ids, int exchId, int count) {
  NotifyWriter record(NOTIFY_SYMBOL_LIST);
  // A negative count stands for the size of the list; any other is written as given. With 12 ids
  // and count -1 the record says 12, though it carries only ten of them.
  record.Int(NotifyMember::ListCount, count < 0 ? long(ids.size()) : count);
  // Ids past the tenth have no room and are left out.
  for (size_t k = 0; k < ids.size(); ++k) record.Text(NotifyMember::ListIds, ids[k].c_str(), int(k));
  record.Int(NotifyMember::ExchId, exchId);
  return record.Take();
}

std::vector<uint8_t> Symbol(const char* id) { return WithId(NOTIFY_QUOTE, id).Take(); }

// The count written is the size of the list, and each tick id goes in at its own index, in the
// order given.
std::vector<uint8_t> Ticks(const char* id, const std::vector<int>& tickIds) {
  NotifyWriter record = WithId(NOTIFY_QUOTE_TICKS, id);
  record.Int(NotifyMember::TickIdCount, long(tickIds.size()));
  for (size_t k = 0; k < tickIds.size(); ++k) record.Int(NotifyMember::TickIds, tickIds[k], int(k));
  return record.Take();
}

// Tick(id, 5, 101, 3) writes tick id 5, start 101 and count 3.
std::vector<uint8_t> Tick(const char* id, int tickId, long a, long b) {
  NotifyWriter record = WithId(NOTIFY_TICK, id);
  record.Int(NotifyMember::TickId, tickId);
  record.Int(NotifyMember::TickStart, a);
  record.Int(NotifyMember::TickCount, b);
  return record.Take();
}

std::vector<uint8_t> DBData(const char* id, int dbType) {
  NotifyWriter record = WithId(NOTIFY_DB_DATA, id);
  record.Int(NotifyMember::DBType, dbType);
  return record.Take();
}

// Carries the same three parts that make up a taData key, so the record names one series of the
// symbol.
std::vector<uint8_t> TAData(const char* id, int taType, int freqType, const char* param) {
  NotifyWriter record = WithId(NOTIFY_TA_DATA, id);
  record.Int(NotifyMember::TADataType, taType);
  record.Int(NotifyMember::FreqType, freqType);
  record.Text(NotifyMember::TAParam, param);
  return record.Take();
}

// Names only the symbol and the frequency; the bars themselves are not in the record.
std::vector<uint8_t> HistData(const char* id, int freqType) {
  NotifyWriter record = WithId(NOTIFY_HIST_DATA, id);
  record.Int(NotifyMember::FreqType, freqType);
  return record.Take();
}

// The rows go in as text after the page number; the page's bytes are not part of the record.
std::vector<uint8_t> FixPage(const char* id, int page, const char* rows) {
  NotifyWriter record = WithId(NOTIFY_FIX_PAGE, id);
  record.Int(NotifyMember::Page, page);
  record.Text(NotifyMember::PageRows, rows);
  return record.Take();
}

}  // namespace vq::notify
