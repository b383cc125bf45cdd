// The three engine tables held by CStockKey: exchanges, symbol types and
// technical-analysis data types. The host loads and frees them while no
// key reads them, so they take no lock.
#include "refdata/Frequencies.h"
#include "zustock/StockKey.h"

ExchInfo* CStockKey::m_pExchInfo = nullptr;
int CStockKey::m_nExchInfoCount = 0;
SymbolTypeInfo* CStockKey::m_pSymbolTypeInfo = nullptr;
int CStockKey::m_nSymbolTypeInfoCount = 0;
TADataInfo* CStockKey::m_pTADataInfo = nullptr;
int CStockKey::m_nTADataCount = 0;

namespace {

// Takes the engine's array when it brought rows; otherwise frees whatever
// it handed out and keeps the table in place. 1 when a new table was taken.
template <class Record>
int TakeTable(int ok, Record* fresh, int freshCount, Record*& table, int& count) {
  if (!ok || !fresh || freshCount <= 0) {
    delete[] fresh;
    return 0;
  }
  delete[] table;
  table = fresh;
  count = freshCount;
  return 1;
}

template <class Record>
void FreeTable(Record*& table, int& count) {
  delete[] table;
  table = nullptr;
  count = 0;
}

// TA data records: longs counted from 0, [0] the type, [s] symbol type s,
// [42 + f] engine frequency f.
constexpr int kTAFrequencyBase = 42;
constexpr int kTALongCount = int(sizeof(TADataInfo::m_anValue) / sizeof(TADataInfo::m_anValue[0]));
constexpr int kMaxTADataType = 83;
constexpr int kMaxEngineFrequency = 31;
static_assert(kTAFrequencyBase + kMaxEngineFrequency < kTALongCount);

}  // namespace

int CStockKey::SetExchInfo() {
  ExchInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetExch(&fresh, &count, 1);
  return TakeTable(ok, fresh, count, m_pExchInfo, m_nExchInfoCount);
}

int CStockKey::SetSymbolTypeInfo() {
  SymbolTypeInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetSymbolType(&fresh, &count);
  return TakeTable(ok, fresh, count, m_pSymbolTypeInfo, m_nSymbolTypeInfoCount);
}

int CStockKey::SetTADataInfo() {
  TADataInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetTAData(&fresh, &count);
  return TakeTable(ok, fresh, count, m_pTADataInfo, m_nTADataCount);
}

void CStockKey::FreeExchInfo() { FreeTable(m_pExchInfo, m_nExchInfoCount); }
void CStockKey::FreeSymbolTypeInfo() { FreeTable(m_pSymbolTypeInfo, m_nSymbolTypeInfoCount); }
void CStockKey::FreeTADataInfo() { FreeTable(m_pTADataInfo, m_nTADataCount); }

int CStockKey::GetExchInfo(ExchInfo** out) {
  if (out) *out = m_pExchInfo;
  return m_nExchInfoCount;
}

int CStockKey::IsTADataTypeSupported(TADataType t, FrequencyType f, int* info) const {
  if (m_hSymbol == 0) return 0;
  int ft = int(zustock::detail::EngineFrequency(f));
  if (ft < 1 || ft > kMaxEngineFrequency) return 0;
  if (t < 1 || t > kMaxTADataType) return 0;
  if (!m_pTADataInfo || m_nTADataCount <= 0) return 0;
  const TADataInfo* record = nullptr;
  for (int i = 0; i < m_nTADataCount; ++i) {
    if (m_pTADataInfo[i].m_anValue[0] == int32_t(t)) {
      record = &m_pTADataInfo[i];
      break;
    }
  }
  if (!record) return 0;
  // A symbol type beyond the record's longs cannot be supported.
  int symbolType = m_baseAttr.m_nSymbolType;
  if (symbolType < 0 || symbolType >= kTALongCount) return 0;
  if (record->m_anValue[symbolType] == 0 || record->m_anValue[kTAFrequencyBase + ft] == 0) return 0;
  if (info) *info = record->m_nValueCount;
  return 1;
}
