#pragma once
// The key's two saved-settings stores, one per symbol and one per symbol
// type, in files under <root>/User/Data/StockDat/.
#include "zustock/UndefData.h"
#include "zustock/platform/Platform.h"

namespace zustock::detail {

// Loads the store of symbol `id` into `store`. An id that could leave the
// store folder (a separator, "..", a control character, "." alone or empty)
// is refused: the store is emptied and unbound, and the refusal logged.
void LoadSymbolStore(CzuUndefData& store, const CString& id);

// Loads the store of symbol type `symbolType` ("Symbol_<type>.dat").
void LoadSymbolTypeStore(CzuUndefData& store, int symbolType);

}  // namespace zustock::detail
