// The inline compare and copy of a carried record answer as memcmp and
// memcpy do for every length, the 17 to 32 bytes they take inline above all:
// one changed byte anywhere inside is seen, bytes outside are neither read
// into the answer nor written.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "stockkey/RecordBuffer.h"

using zustock::detail::CopyRecordBytes;
using zustock::detail::RecordBytesDiffer;

namespace {

constexpr size_t kLengths[] = {1, 8, 16, 17, 24, 29, 31, 32, 33, 64};
constexpr size_t kPad = 16;  // changed or guarded bytes on both sides

// n bytes of a pattern with kPad bytes of another around them.
std::vector<uint8_t> Padded(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n + 2 * kPad, uint8_t(seed ^ 0x5A));
  for (size_t i = 0; i < n; ++i) bytes[kPad + i] = uint8_t(seed + 7 * i);
  return bytes;
}

TEST(RecordBytesTest, EveryChangedByteInsideDiffersAndBytesOutsideDoNot) {
  for (size_t n : kLengths) {
    const std::vector<uint8_t> a = Padded(n, 3);
    std::vector<uint8_t> b = Padded(n, 3);
    EXPECT_FALSE(RecordBytesDiffer(a.data() + kPad, b.data() + kPad, n)) << n;
    for (size_t p = 0; p < n; ++p) {
      b[kPad + p] ^= 0x80;
      EXPECT_TRUE(RecordBytesDiffer(a.data() + kPad, b.data() + kPad, n)) << n << " at " << p;
      b[kPad + p] ^= 0x80;
    }
    for (size_t p = 0; p < kPad; ++p) b[p] ^= 1, b[kPad + n + p] ^= 1;  // only the padding differs
    EXPECT_FALSE(RecordBytesDiffer(a.data() + kPad, b.data() + kPad, n)) << n;
  }
}

// Out of line: inlined into the loop below, GCC 12 warns of a copy bound
// on a length the table never holds (-Wstringop-overflow).
[[gnu::noinline]] void Copy(uint8_t* to, const uint8_t* from, size_t n) { CopyRecordBytes(to, from, n); }

TEST(RecordBytesTest, CopyWritesExactlyTheRecord) {
  for (size_t n : kLengths) {
    const std::vector<uint8_t> from = Padded(n, 11);
    std::vector<uint8_t> to(n + 2 * kPad, 0xEE);
    Copy(to.data() + kPad, from.data() + kPad, n);
    for (size_t i = 0; i < to.size(); ++i) {
      const bool inside = i >= kPad && i < kPad + n;
      EXPECT_EQ(to[i], inside ? from[i] : 0xEE) << n << " at " << i;
    }
  }
}

}  // namespace
