#include "stockkey/RecordBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zustock::detail {

namespace {
constexpr std::align_val_t kRecordAlignment{64};
// The room of a buffer is kept in front of it, one alignment unit, so that
// the records still start on a 64-byte boundary.
constexpr size_t kPrefix = 64;

size_t& Room(uint8_t* buffer) { return *reinterpret_cast<size_t*>(buffer - kPrefix); }

// Under AddressSanitizer the room beyond the bytes in use stays poisoned,
// so a read past them is still caught.
void MarkInUse(uint8_t* buffer, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(buffer, bytes);
  ASAN_POISON_MEMORY_REGION(buffer + bytes, Room(buffer) - bytes);
#else
  (void)buffer;
  (void)bytes;
#endif
}
}  // namespace

uint8_t* NewRecordBuffer(size_t bytes, size_t room) {
  if (bytes == 0) bytes = 1;
  room = std::max(room, bytes);
  if (room > SIZE_MAX - kPrefix) return nullptr;
  auto* block = static_cast<uint8_t*>(::operator new[](kPrefix + room, kRecordAlignment, std::nothrow));
  if (!block) return nullptr;
  uint8_t* buffer = block + kPrefix;
  Room(buffer) = room;
  MarkInUse(buffer, bytes);
  return buffer;
}

bool ExtendRecordBuffer(uint8_t* buffer, size_t bytes) {
  if (!buffer || bytes > Room(buffer)) return false;
  MarkInUse(buffer, bytes);
  return true;
}

void DeleteRecordBuffer(uint8_t* buffer) {
  if (!buffer) return;
  MarkInUse(buffer, Room(buffer));
  ::operator delete[](buffer - kPrefix, kRecordAlignment);
}

uint8_t* AdoptArray(uint8_t* array, size_t bytes) {
  uint8_t* buffer = NewRecordBuffer(bytes);
  if (buffer) {
    std::memset(buffer, 0, bytes);
    if (array && bytes) std::memcpy(buffer, array, bytes);
  }
  delete[] array;
  return buffer;
}

long long TickBlockCapacity(long long records, int size) {
  if (records <= 0 || size <= 0) return 0;
  const long long bytes = (records + 999) / 1000 * size * 1000;
  return bytes > 0x7FFFFFFFLL ? -1 : bytes;
}

}  // namespace zustock::detail
