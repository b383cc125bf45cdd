#pragma once
// Allocation of the key's quote and tick-series buffers. They start on
// 64-byte boundaries: this machine's C library copies 4 KiB and more
// between buffers that are not mutually 64-byte aligned many times slower.
// Arrays handed over from outside (engine series, a host's quote record)
// come from the array new; they are copied into such a buffer and freed
// with the array delete, so every key-owned buffer has one deallocator.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zustock::detail {

// `bytes` uninitialised bytes (at least one is allocated), with room to
// grow in place to `room` bytes when that is larger; null when the memory
// is not there.
uint8_t* NewRecordBuffer(size_t bytes, size_t room = 0);
// Grows a buffer of NewRecordBuffer in place to `bytes` (the new bytes
// uninitialised); false when its room is smaller.
bool ExtendRecordBuffer(uint8_t* buffer, size_t bytes);
// Frees a buffer of NewRecordBuffer; null is ignored.
void DeleteRecordBuffer(uint8_t* buffer);
// A zeroed buffer with the bytes of an array-new array of `bytes` bytes,
// which is freed here in every case; null when allocation fails.
uint8_t* AdoptArray(uint8_t* array, size_t bytes);

// Bytes of the buffer for n records of `size` bytes, grown in blocks of
// 1000 records; -1 when it would not fit the 32-bit capacity.
long long TickBlockCapacity(long long records, int size);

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
