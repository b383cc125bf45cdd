#include "ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace zustock::tool {

size_t ReserveHeap(size_t bytes) {
#if defined(M_TOP_PAD) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  // The C library's largest threshold; a larger block is mapped alone.
  constexpr int kLargestFromHeap = 32 << 20;
  if (bytes == 0 || bytes > (size_t(1) << 30)) return 0;
  if (mallopt(M_MMAP_THRESHOLD, kLargestFromHeap) == 0) return 0;
  mallopt(M_TRIM_THRESHOLD, int(bytes * 2 > size_t(INT32_MAX) ? INT32_MAX : bytes * 2));
  mallopt(M_TOP_PAD, int(bytes));
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  // A block larger than the heap's free top makes it grow, by the pad too.
  void* probe = std::malloc(size_t(kHuge) * 4);
  // Kept: a block allocated and freed unused may otherwise be left out.
  asm volatile("" : : "r"(probe) : "memory");
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  std::free(probe);
  if (before == uintptr_t(-1) || after == uintptr_t(-1) || after <= before) return 0;
  const uintptr_t begin = (before + kHuge - 1) & ~(kHuge - 1), end = after & ~(kHuge - 1);
  if (end <= begin || ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0) return 0;
  return size_t(end - begin);
#else
  (void)bytes;
  return 0;
#endif
}

}  // namespace zustock::tool
