// The reference tables the key's face hands down, their engine reads and
// the lookups in them.
#include "refdata/ReferenceTables.h"

#include "zustock/VQProxy.h"

namespace zustock::detail {

namespace {

// Constant-initialized: empty until the face binds the tables.
ReferenceTables bound;

template <class Record>
std::span<const Record> RowsOf(Record* const* table, const int* count) {
  if (!table || !*table || !count || *count <= 0) return {};
  return {*table, size_t(*count)};
}

// Takes the engine's array when it brought rows; otherwise frees whatever
// it handed out and keeps the table in place. 1 when a new table was taken.
template <class Record>
int TakeTable(int ok, Record* fresh, int freshCount, Record** table, int* count) {
  if (!ok || !fresh || freshCount <= 0 || !table || !count) {
    delete[] fresh;
    return 0;
  }
  delete[] *table;
  *table = fresh;
  *count = freshCount;
  return 1;
}

template <class Record>
void FreeTable(Record** table, int* count) {
  if (!table || !count) return;
  delete[] *table;
  *table = nullptr;
  *count = 0;
}

// TA data records: longs counted from 0, [0] the type, [s] symbol type s,
// [42 + f] engine frequency f.
constexpr int kTAFrequencyBase = 42;
constexpr int kTALongCount = int(sizeof(TADataInfo::m_anValue) / sizeof(TADataInfo::m_anValue[0]));
constexpr int kMaxTADataType = 83;
constexpr int kMaxEngineFrequency = 31;
static_assert(kTAFrequencyBase + kMaxEngineFrequency < kTALongCount);

}  // namespace

void BindReferenceTables(const ReferenceTables& tables) { bound = tables; }

std::span<const ExchInfo> ExchRows() { return RowsOf(bound.exch, bound.exchCount); }
std::span<const SymbolTypeInfo> SymbolTypeRows() { return RowsOf(bound.symbolTypes, bound.symbolTypeCount); }
std::span<const TADataInfo> TADataRows() { return RowsOf(bound.taData, bound.taDataCount); }

std::span<ZUInfoData> InfoSlots() {
  if (!bound.infoSlots || bound.infoSlotCount <= 0) return {};
  return {bound.infoSlots, size_t(bound.infoSlotCount)};
}

int LoadExchTable() {
  ExchInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetExch(&fresh, &count, 1);
  return TakeTable(ok, fresh, count, bound.exch, bound.exchCount);
}

int LoadSymbolTypeTable() {
  SymbolTypeInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetSymbolType(&fresh, &count);
  return TakeTable(ok, fresh, count, bound.symbolTypes, bound.symbolTypeCount);
}

int LoadTADataTable() {
  TADataInfo* fresh = nullptr;
  int count = 0;
  int ok = VQGetTAData(&fresh, &count);
  return TakeTable(ok, fresh, count, bound.taData, bound.taDataCount);
}

void FreeExchTable() { FreeTable(bound.exch, bound.exchCount); }
void FreeSymbolTypeTable() { FreeTable(bound.symbolTypes, bound.symbolTypeCount); }
void FreeTADataTable() { FreeTable(bound.taData, bound.taDataCount); }

int ExchTable(ExchInfo** out) {
  if (out) *out = bound.exch ? *bound.exch : nullptr;
  return bound.exchCount ? *bound.exchCount : 0;
}

int TADataSupported(std::span<const TADataInfo> rows, TADataType t, int symbolType, FreqType ft, int* info) {
  if (ft < 1 || ft > kMaxEngineFrequency) return 0;
  if (t < 1 || t > kMaxTADataType) return 0;
  const TADataInfo* record = nullptr;
  for (const TADataInfo& row : rows) {
    if (row.m_anValue[0] == int32_t(t)) {
      record = &row;
      break;
    }
  }
  if (!record) return 0;
  // A symbol type beyond the record's longs cannot be supported.
  if (symbolType < 0 || symbolType >= kTALongCount) return 0;
  if (record->m_anValue[symbolType] == 0 || record->m_anValue[kTAFrequencyBase + ft] == 0) return 0;
  if (info) *info = record->m_nValueCount;
  return 1;
}

ZUInfoData* InfoSlotOf(std::span<ZUInfoData> slots, InfoType type) {
  // Type 0 marks a free slot, not a table.
  if (type == INFO_NONE) return nullptr;
  for (ZUInfoData& slot : slots)
    if (slot.m_nInfoType == type) return &slot;
  return nullptr;
}

CPtrArray* InfoRowsOf(std::span<ZUInfoData> slots, InfoType type) {
  ZUInfoData* slot = InfoSlotOf(slots, type);
  return slot ? &slot->m_arrRecords : nullptr;
}

void FindInfoRow(const CPtrArray* rows, const char* key, CStringArray** out, const char* text, int column) {
  if (!out) return;
  *out = nullptr;
  if (!key || !*key) return;
  if (!rows || rows->IsEmpty()) return;
  // The symbol text without its exchange suffix (2330.TW -> 2330); a text
  // of 260 characters or more never matches.
  bool anyText = !text || !*text;
  bool longText = false;
  CString cut;
  if (!anyText) {
    cut = text;
    longText = cut.GetLength() >= 260;
    int dot = cut.ReverseFind('.');
    if (dot >= 0) cut = cut.Left(dot);
  }
  for (void* p : *rows) {
    CStringArray* row = static_cast<CStringArray*>(p);
    if (!row || row->GetSize() < 1 || row->GetAt(0).Compare(key) != 0) continue;
    if (anyText || column >= row->GetSize()) {
      *out = row;
      return;
    }
    if (!longText && column >= 0 && row->GetAt(column).Find(cut) >= 0) {
      *out = row;
      return;
    }
  }
}

}  // namespace zustock::detail

ZUInfoData::~ZUInfoData() { DeleteRecords(); }

void ZUInfoData::DeleteRecords() {
  for (void* row : m_arrRecords) delete static_cast<CStringArray*>(row);
  m_arrRecords.RemoveAll();
}
