// The key's process-wide reference tables: the exported statics live
// here, and the layers below the face read them through refdata/, to
// which their addresses are handed when the library loads.
#include "refdata/Frequencies.h"
#include "refdata/ReferenceTables.h"
#include "zustock/StockKey.h"

namespace refdata = zustock::detail;

// Each table starts as a null pointer with a count of zero. These are constant initial values, so
// they are in place before the binding below runs.
ExchInfo* CStockKey::m_pExchInfo = nullptr;
int CStockKey::m_nExchInfoCount = 0;
SymbolTypeInfo* CStockKey::m_pSymbolTypeInfo = nullptr;
int CStockKey::m_nSymbolTypeInfoCount = 0;
TADataInfo* CStockKey::m_pTADataInfo = nullptr;
int CStockKey::m_nTADataCount = 0;
// Static storage makes all 64 slots start zeroed.
ZUInfoData CStockKey::m_aryInfoData1[64];

namespace {

// Runs the binding while the library's statics are initialized; the bool exists only to carry that
// call. The order between source files is not fixed by the language, so another file's static
// initializer must not rely on the tables being bound.
[[maybe_unused]] const bool kTablesBound = [] {
  // Addresses are bound, not values, so a table loaded later is seen through the same pointers.
  // The slot count is derived from the array and follows a change of its size.
  refdata::BindReferenceTables({&CStockKey::m_pExchInfo, &CStockKey::m_nExchInfoCount, &CStockKey::m_pSymbolTypeInfo,
                                &CStockKey::m_nSymbolTypeInfoCount, &CStockKey::m_pTADataInfo,
                                &CStockKey::m_nTADataCount, CStockKey::m_aryInfoData1,
                                int(sizeof(CStockKey::m_aryInfoData1) / sizeof(CStockKey::m_aryInfoData1[0]))});
  return true;
}();

}  // namespace

// The loaders and the free calls below act on process-wide tables, so freeing one affects all
// keys, not just one.
int CStockKey::SetExchInfo() { return refdata::LoadExchTable(); }
int CStockKey::SetSymbolTypeInfo() { return refdata::LoadSymbolTypeTable(); }
int CStockKey::SetTADataInfo() { return refdata::LoadTADataTable(); }

void CStockKey::FreeExchInfo() { refdata::FreeExchTable(); }
void CStockKey::FreeSymbolTypeInfo() { refdata::FreeSymbolTypeTable(); }
void CStockKey::FreeTADataInfo() { refdata::FreeTADataTable(); }

int CStockKey::GetExchInfo(ExchInfo** out) { return refdata::ExchTable(out); }

// A key without a symbol supports nothing: the answer is 0 and info is not written. Otherwise the
// host frequency is first turned into the engine's, which the lookup takes.
int CStockKey::IsTADataTypeSupported(TADataType t, FrequencyType f, int* info) const {
  if (m_hSymbol == 0) return 0;
  return refdata::TADataSupported(refdata::TADataRows(), t, m_baseAttr.m_nSymbolType, refdata::EngineFrequency(f),
                                  info);
}

ZUInfoData* CStockKey::GetInfoData(InfoType type) { return refdata::InfoSlotOf(refdata::InfoSlots(), type); }

CPtrArray* CStockKey::GetInfoArray(InfoType type) { return refdata::InfoRowsOf(refdata::InfoSlots(), type); }

// Finds the type's rows first and searches only those; the match is reported through out, as there
// is no return value.
void CStockKey::GetInfoStringArray(InfoType type, const char* key, CStringArray** out, const char* text, int column) {
  refdata::FindInfoRow(refdata::InfoRowsOf(refdata::InfoSlots(), type), key, out, text, column);
}
