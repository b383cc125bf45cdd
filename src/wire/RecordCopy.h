#pragma once
// Comparing and copying a record's bytes. A carried tick record (17 to 32
// bytes) is two overlapping 16-byte moves inline: the library's call sorts
// sizes first, which costs more than the record, on every notification.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zustock::detail {

// Whether `n` bytes at a and b differ, as memcmp answers it. A record of 17
// to 32 bytes (the carried tick records) is two overlapping 16-byte
// compares inline instead of a call that sorts sizes first.
[[gnu::always_inline]] inline bool RecordBytesDiffer(const uint8_t* a, const uint8_t* b, size_t n) {
#if defined(__SSE2__)
  if (n > 16 && n <= 32) {
    const __m128i head = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m128i tail = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 16)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n - 16)));
    return _mm_movemask_epi8(_mm_and_si128(head, tail)) != 0xFFFF;
  }
#endif
  return std::memcmp(a, b, n) != 0;
}

// Copies `n` bytes between buffers that do not overlap; 17 to 32 bytes as
// two overlapping 16-byte moves inline.
[[gnu::always_inline]] inline void CopyRecordBytes(uint8_t* to, const uint8_t* from, size_t n) {
  if (n > 16 && n <= 32) {
    uint8_t head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + n - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + n - 16, tail, 16);
    return;
  }
  std::memcpy(to, from, n);
}

}  // namespace zustock::detail
