#pragma once
// A notification record (the lParam of an engine notification) read
// through its code's layout, for a host that routes notifications by the
// symbol they name. It reads the library's own layout table, so a host
// and the keys see the same members. Reads never leave the record: a text
// ends at its NUL or at its room, whichever comes first.
//
//   const zustock::NotifyRecord r(code, record);
//   if (auto it = routes.find(r.SymbolId()); it != routes.end()) ...
#include <string_view>

#include "zustock/Export.h"

namespace zustock {

class ZUSTOCK_API NotifyRecord {
 public:
  // record may be null; a code whose record the library does not read
  // reads as empty. The record must stay alive while the view is read.
  NotifyRecord(unsigned code, const void* record) : code_(code), record_(record) {}

  // The record is not null and its code has a layout.
  bool Valid() const;
  // The symbol id the record opens with, without its NUL: at most 20
  // bytes. Empty when the view is not valid or when the code's record
  // names no symbol (codes 1, 2, 31 and 33 carry an exchange instead).
  std::string_view SymbolId() const;
  // The exchange of the records that carry one (codes 1, 2, 31, 33); 0 for
  // any other record or when the view is not valid.
  long ExchangeId() const;
  // Bytes of the code's record: for a record that ends in a text or list
  // running to its end, the longest it may be. 0 for a code without a
  // layout.
  static int Size(unsigned code);

 private:
  unsigned code_;
  const void* record_;
};

}  // namespace zustock
