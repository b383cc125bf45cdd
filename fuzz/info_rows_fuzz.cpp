// Fuzz target of the info data document reader: any text builds rows or
// fails without fault; a failure leaves the rows untouched, a success
// gives rows that are all present, and the same text builds the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "info/InfoRows.h"

namespace {

bool SameRows(const zustock::detail::InfoRowList& a, const zustock::detail::InfoRowList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i]->GetSize() != b[i]->GetSize()) return false;
    for (int c = 0; c < a[i]->GetSize(); ++c)
      if (a[i]->GetAt(c) != b[i]->GetAt(c)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the requested type, so that "InfoType" can match.
  int type = size ? data[0] % 32 : 0;
  const char* text = size ? reinterpret_cast<const char*>(data) + 1 : "";
  size_t length = size ? size - 1 : 0;

  zustock::detail::InfoRowList rows;
  rows.push_back(std::make_unique<CStringArray>());
  if (!zustock::detail::BuildInfoRows(text, length, type, rows)) {
    if (rows.size() != 1) std::abort();
    return 0;
  }
  for (const auto& row : rows)
    if (!row) std::abort();
  zustock::detail::InfoRowList again;
  if (!zustock::detail::BuildInfoRows(text, length, type, again) || !SameRows(rows, again)) std::abort();
  return 0;
}
