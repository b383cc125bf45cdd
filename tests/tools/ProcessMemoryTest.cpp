// The program's heap set-up: grown once, in huge pages, and large blocks
// served from it afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessMemory.h"

namespace {

// The VmFlags line of the mapping that holds `address`, or "" when none does.
std::string FlagsOfMapping(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      inside = begin <= at && at < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line + " ";
  }
  return "";
}

// The checks, in a process of their own: ReserveHeap is meant for a heap
// as a program's start finds it, not one that earlier tests grew.
void ReserveAndCheck() {
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::_Exit(1);
  };
  // Sizes it refuses change nothing.
  if (zustock::tool::ReserveHeap(0) != 0 || zustock::tool::ReserveHeap(size_t(4) << 30) != 0) fail("a refused size grew the heap");
  const size_t advised = zustock::tool::ReserveHeap(size_t(64) << 20);
  if (advised < size_t(60) << 20) fail("advised " + std::to_string(advised) + " bytes");
  // A block of megabytes now comes from the advised heap, not from a map of
  // its own (its first bytes may lie below the first whole huge page).
  std::vector<char> block(size_t(16) << 20, 1);
  const std::string flags = FlagsOfMapping(block.data() + block.size() - 1);
  if (flags.find(" hg ") == std::string::npos) fail("the block's mapping: " + flags);
  // The room is there already: a second call grows nothing.
  if (zustock::tool::ReserveHeap(size_t(64) << 20) != 0) fail("a second call grew the heap");
  std::_Exit(0);
}

TEST(ProcessMemoryTest, HeapGrowsOnceInHugePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has no heap to grow";
#endif
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "the kernel has no huge pages to give";
  // "threadsafe": the statement runs in a freshly started copy of this program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReserveAndCheck(), testing::ExitedWithCode(0), "");
}

}  // namespace
