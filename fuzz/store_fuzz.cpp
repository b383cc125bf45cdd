// Fuzz target of the key-value store's file parser: any input is parsed
// without fault, and whatever parses writes back to text that parses to
// the same tables and writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/UndefDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zustock::detail::UndefDataTables tables;
  std::string error;
  if (!zustock::detail::ParseUndefData(text, tables, error)) {
    if (!tables.ints.empty() || !tables.intArrays.empty() || !tables.stringArrays.empty()) std::abort();
    return 0;
  }
  std::string written = zustock::detail::SerializeUndefData(tables);
  zustock::detail::UndefDataTables again;
  if (!zustock::detail::ParseUndefData(written, again, error)) std::abort();
  if (!(again == tables)) std::abort();
  if (zustock::detail::SerializeUndefData(again) != written) std::abort();
  return 0;
}
