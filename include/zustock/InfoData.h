#pragma once
// One reference info-table slot: the rows of one info type, shared by the
// keys and calculators that read it and counted by their users.
#include "zustock/Export.h"
#include "zustock/Types.h"
#include "zustock/platform/Collections.h"

class ZUSTOCK_API ZUInfoData {
 public:
  ZUInfoData() = default;
  // Deletes the rows.
  virtual ~ZUInfoData();
  ZUInfoData(const ZUInfoData&) = delete;
  ZUInfoData& operator=(const ZUInfoData&) = delete;

  // Deletes every row and empties the array.
  void DeleteRecords();

  int m_nRefCount = 0;             // number of users
  InfoType m_nInfoType = INFO_NONE;  // 0 = free slot
  CPtrArray m_arrRecords;          // CStringArray* per row; owned
};
