// A key's views are built with the key: readers of one const key that was
// never read before share them, none makes one (ThreadSanitizer checks
// this in the thread tests' build).
#include <string>
#include <thread>
#include <vector>

#include "fields/FieldFixture.h"

namespace {

using zutest::HeaderExtent;
using zutest::HeaderRecord;
using zutest::MakeAttr;

class KeyViewsConcurrencyTest : public zutest::FieldTest {};

TEST_F(KeyViewsConcurrencyTest, ReadersOfAKeyNeverReadBeforeShareItsViews) {
  // Fresh keys, so that each round's reads are its key's first.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string id = "K" + std::to_string(round) + ".TW";
    BaseAttr attr = MakeAttr(id.c_str());
    attr.m_nHeaderType = 2;
    attr.m_nHeaderSize = int16_t(HeaderExtent(2));
    const std::vector<BYTE> header = HeaderRecord(2, attr.m_nHeaderSize, {{6, 10050}, {3, 1700000000}});
    CStockKey key;
    Serve(key, attr, header);
    const CStockKey& reader = key;
    long seen[2][2] = {};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
      readers.emplace_back([&reader, &seen, r] {
        seen[r][0] = reader.GetField(Field(6));
        seen[r][1] = reader.GetField(Field(3));
      });
    for (std::thread& t : readers) t.join();
    for (const auto& s : seen) {
      EXPECT_EQ(s[0], 10050);
      EXPECT_EQ(s[1], 1700000000);
    }
  }
}

}  // namespace
