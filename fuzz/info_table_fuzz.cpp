// Fuzz target of the per-exchange info document: any text builds a table
// or fails without fault; a built table answers every symbol and column
// with 1, and the cached answer equals the first one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "info/InfoTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text(reinterpret_cast<const char*>(data), int(size));
  CInfoTable* table = new CInfoTable;
  table->AddRef();
  if (table->fnBuild(text)) {
    // Ids an item of the text may carry, and ones that try to break out.
    const char* ids[] = {"2330.TW", "A", "", "x' or '1'='1", "\"]|//*|x[\""};
    for (const char* id : ids) {
      for (int column : {1, 2, 60, 0, -1}) {
        CString first, second;
        if (table->GetValue(1, id, column, first) != 1) std::abort();
        if (table->GetValue(1, id, column, second) != 1 || first != second) std::abort();
      }
    }
  }
  table->Release();
  return 0;
}
