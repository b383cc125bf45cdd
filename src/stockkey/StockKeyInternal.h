#pragma once
// Helpers shared by the stock key's source files.
class CStockKey;

namespace zustock::detail {

// Tick descriptors from the attribute record: id, first 1, none held, size.
void FillTickDescriptors(CStockKey& key);
// Removes every TA registration of the key and empties its map.
void RemoveAllTAData(CStockKey& key);
// Puts back any width missing from the shared extend-data text-length map.
void EnsureExtendDataStringLengths();

}  // namespace zustock::detail
