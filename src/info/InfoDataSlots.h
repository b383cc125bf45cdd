#pragma once
// The info-table slots' users: the tables the host adds through the key
// (CStockKey::AddInfoData and the rest forward here).
#include "zustock/InfoData.h"

namespace zustock::detail {

// One more user of table `type`: the first takes a slot (freeing the one
// after it) and has the engine serve and fill it. 1 on success, 0 for
// INFO_NONE, no free slot, or an engine that refuses the table.
int AddInfoTable(InfoType type);
// Rebuilds the rows of the slot of `type` from the engine's document; the
// rows stay as they were when the document cannot be had or read.
void FillInfoTable(InfoType type);
// One user fewer; the last one frees the slot and tells the engine.
void RemoveInfoTable(InfoType type);
// Frees every slot, whatever its users.
void FreeInfoTables();

}  // namespace zustock::detail
