#pragma once
// A database block: dated rows of text values parsed from the engine's XML.
#include <cstdint>

#include "zustock/Export.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"

// One row of a block; owned by the block's item array.
struct ZUDBItem {
  int32_t m_nDate = 0;     // the row's own date, or 0
  CStringArray m_arValues; // the row's values in order
};

class ZUSTOCK_API ZUDBData {
 public:
  ZUDBData() = default;
  ZUDBData(const ZUDBData&) = delete;
  ZUDBData& operator=(const ZUDBData&) = delete;
  ~ZUDBData() { RemoveAll(); }

  // Deletes every row and forgets the date and block text.
  void RemoveAll() {
    for (int i = 0; i < m_arItems.GetSize(); ++i) delete static_cast<ZUDBItem*>(m_arItems[i]);
    m_arItems.RemoveAll();
    m_nDate = 0;
    m_strBlock.Empty();
  }

  int32_t m_nDate = 0;    // the document's date YYYYMMDD, 0 when none
  CPtrArray m_arItems;    // ZUDBItem*, owned; slots may be null
  CString m_strBlock;     // text of the block element
};
