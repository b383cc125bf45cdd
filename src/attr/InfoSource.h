#pragma once
// Where a key's info-service texts come from. The info service sits above
// the attributes; it installs itself here when the library loads, so that
// CStockAttr::GetStockInfoString reaches it without a call that climbs.
#include "zustock/Field.h"
#include "zustock/platform/Platform.h"

namespace zustock::detail {

struct InfoSource {
  // As zuStockGetFieldString.
  int (*fieldString)(Field field, int exchange, const CString& symbol, CString& text) = nullptr;
  // Drops every table the service holds.
  void (*dropTables)() = nullptr;
};

// Installed once while the library loads, before any key asks; returns
// the source it replaces.
InfoSource SetInfoSource(const InfoSource& source);

// The installed service's answer to a field request; 0 (text untouched)
// without a service.
int InfoFieldString(Field field, int exchange, const CString& symbol, CString& text);

// What zuStockFini does, for callers below the info service: deletes the
// log manager and drops the service's tables. Never throws.
void FinishLibrary();

}  // namespace zustock::detail
