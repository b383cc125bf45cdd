#pragma once
// One entry of the batched quote read (VQGetQuote), as the pool writes it
// and the engine fills it: the symbol id in 19 bytes (NUL-padded), the
// QuoteAttr the engine fills the record by, then the record, of the length
// that QuoteAttr gives. Entries follow each other without padding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "zustock/Records.h"

namespace zustock::detail {

inline constexpr size_t kBatchIdWidth = 19;
inline constexpr size_t kBatchAttrAt = kBatchIdWidth;
inline constexpr size_t kBatchRecordAt = kBatchAttrAt + sizeof(QuoteAttr);
static_assert(kBatchRecordAt == 127);

// Bytes of an entry whose record is recordLength bytes.
constexpr size_t BatchEntrySize(size_t recordLength) { return kBatchRecordAt + recordLength; }

// Writes an entry's id (cut to its 19 bytes) and attributes at entry; the
// rest of the id's room is left as it is (the caller zero-fills the buffer).
inline void WriteBatchHead(uint8_t* entry, std::string_view id, const QuoteAttr& qa) {
  std::memcpy(entry, id.data(), std::min(id.size(), kBatchIdWidth));
  std::memcpy(entry + kBatchAttrAt, &qa, sizeof qa);
}

// The entry's id: up to its NUL or its room, trailing spaces dropped.
inline std::string_view BatchId(const uint8_t* entry) {
  const char* id = reinterpret_cast<const char*>(entry);
  std::string_view v(id, strnlen(id, kBatchIdWidth));
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

inline QuoteAttr BatchAttr(const uint8_t* entry) {
  QuoteAttr qa;
  std::memcpy(&qa, entry + kBatchAttrAt, sizeof qa);
  return qa;
}

inline const uint8_t* BatchRecord(const uint8_t* entry) { return entry + kBatchRecordAt; }
inline uint8_t* BatchRecord(uint8_t* entry) { return entry + kBatchRecordAt; }

}  // namespace zustock::detail
