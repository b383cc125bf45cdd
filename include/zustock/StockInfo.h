#pragma once
// The info service's entry points: fields of any symbol from the engine's
// per-exchange trade-info and extend-data documents, the engine notices
// that renew them, and the library's shutdown. Any host thread may call
// them, also while another renews the documents.
#include "zustock/Export.h"
#include "zustock/Field.h"
#include "zustock/Types.h"
#include "zustock/platform/CString.h"

// The text of `field` for symbol `symbol` of exchange `exchange`. 1 with
// `text` set (empty when the document has no value for the symbol); 0 for
// a field neither document carries, or when the document cannot be had
// (`text` then left as it was).
ZUSTOCK_API int zuStockGetFieldString(Field field, int exchange, const CString& symbol, CString& text);

// Hands an engine notice to the info service; `param` is the address of
// the notice's record. Code 3 with the notice-window kind switches the
// host's notices on for `wnd` (or off); codes 31 and 33 from that window
// renew or drop the exchange's trade-info or extend-data table and post
// message 1124 (wParam 32 or 34, lParam the exchange id) to it. Always 0.
ZUSTOCK_API long zuStockVQSDataNotify(HWND wnd, UINT msg, LONG param);

// Deletes the log manager and drops every info table. The process-wide
// reference tables are freed by their Free… operations.
ZUSTOCK_API void zuStockFini();
