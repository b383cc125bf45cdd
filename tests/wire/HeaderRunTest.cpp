// ReadHeaderRun and ReadHeaderLong give each field as ReadHeaderRecord does, cut to a long
// as a field read cuts it: every field id of every header type, over a
// record of mixed bytes (no-value marks, doubles beyond a long, NaN, texts
// with and without their NUL) held whole and cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/DataCheck.h"
#include "wire/RecordReaders.h"

namespace {
using namespace zustock::detail;

long AsFieldLong(double d) { return d == NO_VALUE_DOUBLE ? NO_VALUE : CDataTypeConvert::TruncateToLong(d); }

int Extent(int type) {
  int extent = 0;
  for (const LayoutRow& row : HeaderLayout(type))
    extent = std::max(extent, row.offset + (row.kind == FieldKind::Text ? 16 : FieldKindWidth(row.kind)));
  return extent;
}

// Bytes of a pseudo-random pattern, then values of their own in the rows
// of the layout by turns: the no-value mark, values beyond 32 bits and
// beyond a long, NaN, a negative double, a text without its NUL.
std::vector<BYTE> MixedRecord(int type, int size) {
  std::vector<BYTE> bytes(size_t(size) + 32);
  uint32_t x = 2463534242u + uint32_t(type);
  for (BYTE& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = BYTE(x);
  }
  int turn = 0;
  for (const LayoutRow& row : HeaderLayout(type)) {
    BYTE* p = bytes.data() + row.offset;
    const int k = turn++ % 4;
    switch (row.kind) {
      case FieldKind::I32:
      case FieldKind::U32: {
        const int32_t v[] = {INT32_MIN, -1, 0, INT32_MAX};
        std::memcpy(p, &v[k], 4);
        break;
      }
      case FieldKind::F64: {
        const double v[] = {NO_VALUE_DOUBLE, 1e19, std::numeric_limits<double>::quiet_NaN(), -12345.75};
        std::memcpy(p, &v[k], 8);
        break;
      }
      case FieldKind::Text:
        if (k == 0) *p = 0;
        if (k == 1) std::memset(p, 'A', 16);
        break;
      default: break;
    }
  }
  return bytes;
}

TEST(HeaderRun, EachFieldAsTheHeaderReadCutToALong) {
  for (int type = 1; type <= kHeaderTypeCount; ++type) {
    SCOPED_TRACE(type);
    const int extent = Extent(type);
    const std::vector<BYTE> record = MixedRecord(type, extent);
    int largest = 0;
    for (const LayoutRow& row : HeaderLayout(type)) largest = std::max(largest, int(row.field));
    for (int bytes : {extent + 16, extent, extent - 1, extent / 2, 20, 0}) {
      if (bytes < 0) continue;
      std::vector<long> run(size_t(largest) + 3);
      ReadHeaderRun(type, record.data(), bytes, -1, int(run.size()), run.data());
      for (int f = -1; f <= largest + 1; ++f) {
        const long expected = AsFieldLong(ReadHeaderRecord(type, record.data(), bytes, Field(f)));
        EXPECT_EQ(run[size_t(f + 1)], expected) << "field " << f << ", " << bytes << " bytes";
        EXPECT_EQ(ReadHeaderLong(type, record.data(), bytes, Field(f)), expected) << "field " << f;
      }
    }
  }
}

TEST(HeaderRun, NoRecordOrTypeReadsAsNoValue) {
  const std::vector<BYTE> record(64, 1);
  for (const auto& [type, data, bytes] :
       {std::tuple{0, record.data(), 64}, {28, record.data(), 64}, {2, static_cast<const BYTE*>(nullptr), 64}, {2, record.data(), -1}}) {
    long out[3] = {1, 1, 1};
    ReadHeaderRun(type, data, bytes, 5, 3, out);
    for (long v : out) EXPECT_EQ(v, NO_VALUE);
    EXPECT_EQ(ReadHeaderLong(type, data, bytes, Field(6)), NO_VALUE);
  }
}

}  // namespace
