// The key's saved settings: its symbol's store and its symbol type's,
// loaded by the settings reader.
#include "engine/StockStores.h"
#include "zustock/StockKey.h"

// Loads and edits two saved stores held by the key, one for its symbol and one for its symbol
// type. The load methods fill a store through the settings reader and return 1 whatever was found,
// so that result does not show whether any settings exist. The getters, setters and array calls
// then work on the loaded store, handing back its result unchanged, with values read out through
// reference arguments. The update methods act on one store each.
int CStockKey::fnLoadStockFile(CString id) {
  zustock::detail::LoadSymbolStore(m_stockData, id);
  return 1;
}

int CStockKey::fnLoadSymbolFile(int symbolType) {
  zustock::detail::LoadSymbolTypeStore(m_symbolTypeData, symbolType);
  return 1;
}

// Covers the symbol's store only; a change made through fnSymbolTypeSetInt needs
// fnUpdateSymbolFile instead.
int CStockKey::fnUpdateStockFile() { return m_stockData.fnUpdateData(); }
int CStockKey::fnUpdateSymbolFile() { return m_symbolTypeData.fnUpdateData(); }

int CStockKey::fnStockDataGetInt(const CString& key, int& value) { return m_stockData.fnGetInt(key, value); }
int CStockKey::fnStockDataSetInt(const CString& key, int value) { return m_stockData.fnSetInt(key, value); }
int CStockKey::fnStockDataRemoveInt(const CString& key) { return m_stockData.fnRemoveInt(key); }
int CStockKey::fnStockDataGetSizeOfIntArray(const CString& key) { return m_stockData.fnGetSizeOfIntArray(key); }
// The int result is the store's status and the element itself arrives in value, so check the
// result before using value.
int CStockKey::fnStockDataGetIntFromArray(const CString& key, int index, int& value) {
  return m_stockData.fnGetIntFromArray(key, index, value);
}
int CStockKey::fnStockDataArrayAddInt(const CString& key, int value) { return m_stockData.fnArrayAddInt(key, value); }
int CStockKey::fnStockDataRemoveIntArray(const CString& key) { return m_stockData.fnRemoveIntArray(key); }
int CStockKey::fnStockDataGetSizeOfStringArray(const CString& key) { return m_stockData.fnGetSizeOfStringArray(key); }
int CStockKey::fnStockDataGetStringFromArray(const CString& key, int index, CString& value) {
  return m_stockData.fnGetStringFromArray(key, index, value);
}
int CStockKey::fnStockDataArrayAddString(const CString& key, const CString& value) {
  return m_stockData.fnArrayAddString(key, value);
}
int CStockKey::fnStockDataRemoveStringArray(const CString& key) { return m_stockData.fnRemoveStringArray(key); }
// Looks in the symbol type's store alone: the same key set through fnStockDataSetInt is a separate
// entry and is not consulted.
int CStockKey::fnSymbolTypeGetInt(const CString& key, int& value) { return m_symbolTypeData.fnGetInt(key, value); }
int CStockKey::fnSymbolTypeSetInt(const CString& key, int value) { return m_symbolTypeData.fnSetInt(key, value); }
int CStockKey::fnSymbolTypeRemoveInt(const CString& key) { return m_symbolTypeData.fnRemoveInt(key); }
