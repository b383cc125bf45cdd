#include "stockkey/RecordBuffer.h"

#include <cstring>
#include <new>

namespace zustock::detail {

namespace {
constexpr std::align_val_t kRecordAlignment{64};
}

uint8_t* NewRecordBuffer(size_t bytes) {
  return static_cast<uint8_t*>(::operator new[](bytes ? bytes : 1, kRecordAlignment, std::nothrow));
}

void DeleteRecordBuffer(uint8_t* buffer) {
  if (buffer) ::operator delete[](buffer, kRecordAlignment);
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
