// The public view of a notification record: NotifyView's reads of the
// members a host routes by.
#include "zustock/NotifyRecord.h"

#include "wire/NotifyRecords.h"

namespace zustock {

using detail::NotifyMember;
using detail::NotifyView;

bool NotifyRecord::Valid() const { return NotifyView(code_, record_).Valid(); }

std::string_view NotifyRecord::SymbolId() const { return NotifyView(code_, record_).Text(NotifyMember::SymbolId); }

long NotifyRecord::ExchangeId() const { return NotifyView(code_, record_).Int(NotifyMember::ExchId); }

int NotifyRecord::Size(unsigned code) {
  const detail::NotifyLayout* layout = detail::FindNotifyLayout(code);
  return layout ? layout->size : 0;
}

}  // namespace zustock
