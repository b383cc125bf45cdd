// The 64 info-table slots of CStockKey. A slot is taken on its type's
// first AddInfoData, counted by its users and freed with its last one. The
// slot after the one taken is always freed, so at most 63 tables are held.
// The host adds and removes tables from one thread, before and after the
// keys and calculators that read them run, so the slots take no lock.
#include "info/InfoRows.h"
#include "zustock/StockKey.h"

ZUInfoData CStockKey::m_aryInfoData1[64];

ZUInfoData::~ZUInfoData() { DeleteRecords(); }

void ZUInfoData::DeleteRecords() {
  for (void* row : m_arrRecords) delete static_cast<CStringArray*>(row);
  m_arrRecords.RemoveAll();
}

namespace {

constexpr int kSlotCount = int(sizeof(CStockKey::m_aryInfoData1) / sizeof(CStockKey::m_aryInfoData1[0]));

// Releases one user of the slot, or all of them; the last one deletes the
// rows, tells the engine and frees the slot.
void ReleaseSlot(ZUInfoData& slot, bool allUsers) {
  if (slot.m_nInfoType == INFO_NONE) return;
  if (slot.m_nRefCount > 0) {
    if (allUsers)
      slot.m_nRefCount = 0;
    else if (--slot.m_nRefCount > 0)
      return;
    slot.DeleteRecords();
    VQRemoveInfoData(slot.m_nInfoType);
  } else {
    // Taken, but the engine never served it.
    slot.DeleteRecords();
  }
  slot.m_nRefCount = 0;
  slot.m_nInfoType = INFO_NONE;
}

}  // namespace

ZUInfoData* CStockKey::GetInfoData(InfoType type) {
  // Type 0 marks a free slot, not a table.
  if (type == INFO_NONE) return nullptr;
  for (ZUInfoData& slot : m_aryInfoData1)
    if (slot.m_nInfoType == type) return &slot;
  return nullptr;
}

CPtrArray* CStockKey::GetInfoArray(InfoType type) {
  ZUInfoData* slot = GetInfoData(type);
  return slot ? &slot->m_arrRecords : nullptr;
}

int CStockKey::AddInfoData(InfoType type) {
  if (type == INFO_NONE) return 0;
  ZUInfoData* slot = GetInfoData(type);
  if (!slot) {
    int free = -1;
    for (int i = 0; i < kSlotCount; ++i) {
      if (m_aryInfoData1[i].m_nInfoType == INFO_NONE) {
        free = i;
        break;
      }
    }
    if (free < 0) return 0;
    slot = &m_aryInfoData1[free];
    slot->m_nRefCount = 0;
    slot->m_nInfoType = type;
    // Keeps the ring open: the oldest table goes even when it has users.
    ReleaseSlot(m_aryInfoData1[(free + 1) % kSlotCount], true);
  }
  if (slot->m_nRefCount > 0) {
    ++slot->m_nRefCount;
    return 1;
  }
  if (!VQAddInfoData(type)) return 0;
  SetInfoData(type);
  ++slot->m_nRefCount;
  return 1;
}

void CStockKey::SetInfoData(InfoType type) {
  ZUInfoData* slot = GetInfoData(type);
  if (!slot) return;
  char* text = nullptr;
  int length = 0;
  if (!VQGetInfoData(type, &text, &length)) {
    delete[] text;
    return;
  }
  zustock::detail::InfoRowList rows;
  bool built = text && length >= 0 && zustock::detail::BuildInfoRows(text, size_t(length), type, rows);
  delete[] text;
  if (!built) return;
  try {
    CPtrArray fresh;
    for (auto& row : rows) fresh.Add(row.get());
    slot->DeleteRecords();
    slot->m_arrRecords.Copy(fresh);
    for (auto& row : rows) row.release();
  } catch (...) {
    // Short of memory: the rows not yet handed over go with `rows`.
  }
}

void CStockKey::RemoveInfoData(InfoType type) {
  ZUInfoData* slot = GetInfoData(type);
  if (slot) ReleaseSlot(*slot, false);
}

void CStockKey::FreeInfoData() {
  for (ZUInfoData& slot : m_aryInfoData1) ReleaseSlot(slot, true);
}

void CStockKey::GetInfoStringArray(InfoType type, const char* key, CStringArray** out, const char* text, int column) {
  if (!out) return;
  *out = nullptr;
  if (!key || !*key) return;
  CPtrArray* rows = GetInfoArray(type);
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
