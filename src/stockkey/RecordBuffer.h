#pragma once
// Allocation of the key's quote and tick-series buffers. They start on
// 64-byte boundaries: this machine's C library copies 4 KiB and more
// between buffers that are not mutually 64-byte aligned many times slower.
// Arrays handed over from outside (engine series, a host's quote record)
// come from the array new; they are copied into such a buffer and freed
// with the array delete, so every key-owned buffer has one deallocator.
#include <cstddef>
#include <cstdint>

#include "wire/RecordCopy.h"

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

}  // namespace zustock::detail
