// The 64 info-table slots of the key. A slot is taken on its type's
// first AddInfoData, counted by its users and freed with its last one. The
// slot after the one taken is always freed, so at most 63 tables are held.
// The host adds and removes tables from one thread, before and after the
// keys and calculators that read them run, so the slots take no lock.
#include "info/InfoDataSlots.h"

#include "info/InfoRows.h"
#include "refdata/ReferenceTables.h"
#include "zustock/VQProxy.h"

namespace zustock::detail {
namespace {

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

int AddInfoTable(InfoType type) {
  if (type == INFO_NONE) return 0;
  const auto slots = InfoSlots();
  ZUInfoData* slot = InfoSlotOf(slots, type);
  if (!slot) {
    size_t free = slots.size();
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].m_nInfoType == INFO_NONE) {
        free = i;
        break;
      }
    }
    if (free == slots.size()) return 0;
    slot = &slots[free];
    slot->m_nRefCount = 0;
    slot->m_nInfoType = type;
    // Keeps the ring open: the oldest table goes even when it has users.
    ReleaseSlot(slots[(free + 1) % slots.size()], true);
  }
  if (slot->m_nRefCount > 0) {
    ++slot->m_nRefCount;
    return 1;
  }
  if (!VQAddInfoData(type)) return 0;
  FillInfoTable(type);
  ++slot->m_nRefCount;
  return 1;
}

void FillInfoTable(InfoType type) {
  ZUInfoData* slot = InfoSlotOf(InfoSlots(), type);
  if (!slot) return;
  char* text = nullptr;
  int length = 0;
  if (!VQGetInfoData(type, &text, &length)) {
    delete[] text;
    return;
  }
  InfoRowList rows;
  bool built = text && length >= 0 && BuildInfoRows(text, size_t(length), type, rows);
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

void RemoveInfoTable(InfoType type) {
  ZUInfoData* slot = InfoSlotOf(InfoSlots(), type);
  if (slot) ReleaseSlot(*slot, false);
}

void FreeInfoTables() {
  for (ZUInfoData& slot : InfoSlots()) ReleaseSlot(slot, true);
}

}  // namespace zustock::detail
