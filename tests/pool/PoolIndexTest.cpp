// The pool's index of ids: exact ids of up to 40 bytes, removals that keep
// every other id reachable, and the pool's ids too long for it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PoolFixture.h"
#include "pool/PoolIndex.h"

namespace {

using zustock::detail::PoolIndex;

// Stand-ins for the pointers the index keeps: it never reads through them.
CStockKeyProxy* EntryNo(size_t n) { return reinterpret_cast<CStockKeyProxy*>(0x1000 + 16 * n); }
CStockKey* KeyNo(size_t n) { return reinterpret_cast<CStockKey*>(0x900000 + 16 * n); }

TEST(PoolIndexTest, HoldsExactIdsUpToItsRoom) {
  using namespace std::string_literals;
  const std::string room(PoolIndex::kIdRoom, 'R');
  const std::vector<std::string> held = {"A", "2330.TW", "ABCDEFGH", "TXO202108C17200.TF", "AB", "AB\0"s, room};
  PoolIndex index;
  for (size_t i = 0; i < held.size(); ++i) ASSERT_TRUE(index.Insert(held[i], EntryNo(i), KeyNo(i))) << i;
  EXPECT_EQ(index.Size(), held.size());
  for (size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    const PoolIndex::Slot* slot = index.Find(held[i]);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->entry, EntryNo(i));
    EXPECT_EQ(slot->key, KeyNo(i));
  }
  struct {
    std::string id;
    const char* why;
  } absent[] = {
      {"", "empty"},
      {"2330.tw", "case counts"},
      {"2330.T", "a prefix"},
      {"2330.TWX", "longer"},
      {"ABCDEFGHI", "a word and one byte more"},
      {"AB\0\0"s, "padding equal, length not"},
      {room.substr(1) + "S", "last byte of the room"},
  };
  for (const auto& c : absent) EXPECT_EQ(index.Find(c.id), nullptr) << c.why;

  EXPECT_FALSE(index.Insert(room + "R", EntryNo(99), KeyNo(99)));
  EXPECT_FALSE(index.Insert("", EntryNo(99), KeyNo(99)));
  EXPECT_EQ(index.Find(room + "R"), nullptr);
  EXPECT_EQ(index.Size(), held.size());

  // Inserting a held id replaces its pointers.
  ASSERT_TRUE(index.Insert("2330.TW", EntryNo(50), KeyNo(51)));
  EXPECT_EQ(index.Size(), held.size());
  EXPECT_EQ(index.Find("2330.TW")->key, KeyNo(51));
}

// Each byte of an id of each length up to the room counts (an id is read
// as whole words and a last partial word of 1-7 bytes).
TEST(PoolIndexTest, EveryByteOfAnIdOfEveryLengthCounts) {
  PoolIndex index;
  std::vector<std::string> held;
  for (size_t length = 1; length <= PoolIndex::kIdRoom; ++length) {
    std::string id;
    for (size_t i = 0; i < length; ++i) id += char('a' + (i * 7 + length) % 26);
    held.push_back(id);
    ASSERT_TRUE(index.Insert(id, EntryNo(length), KeyNo(length)));
  }
  for (const std::string& id : held) {
    SCOPED_TRACE(id);
    ASSERT_NE(index.Find(id), nullptr);
    EXPECT_EQ(index.Find(id)->key, KeyNo(id.size()));
    for (size_t at = 0; at < id.size(); ++at) {
      std::string other = id;
      other[at] = char(other[at] ^ 0x20);
      EXPECT_EQ(index.Find(other), nullptr) << "byte " << at;
    }
  }
}

// Inserts and removals in a random order, checked against a map: a
// removal that did not move the later slots of its run back (or moved one
// away from its home's reach, around the table's end too) loses ids the
// map still holds. Twelve ids in the first table (16 slots) whose hashes
// start their probes at its last or first slots make runs that wrap around
// its end; 300 make it grow.
TEST(PoolIndexTest, EveryIdStaysReachableThroughInsertsAndRemovals) {
  struct {
    int ids;
    bool wrapping;
    int steps;
  } cases[] = {{12, true, 20000}, {300, false, 6000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids);
    std::vector<std::string> ids;
    for (int i = 0; int(ids.size()) < c.ids; ++i) {
      std::string id = "S" + std::to_string(i * 7919 % 100000) + (i % 3 ? ".TF" : ".TW");
      const uint64_t home = PoolIndex::Hash(id) % 16;
      if (!c.wrapping || home >= 13 || home <= 1) ids.push_back(std::move(id));
    }
    std::mt19937 random(2027);
    PoolIndex index;
    std::map<std::string, size_t> want;
    for (int step = 0; step < c.steps; ++step) {
      const size_t n = random() % ids.size();
      const std::string& id = ids[n];
      // Mostly inserts in the first third, mostly removals in the second,
      // then balanced: the table runs from nearly full to nearly empty.
      const int third = step * 3 / c.steps;
      const bool insert = third == 0 ? random() % 4 != 0 : third == 1 ? random() % 4 == 0 : random() % 2 == 0;
      if (insert) {
        ASSERT_TRUE(index.Insert(id, EntryNo(n), KeyNo(n)));
        want[id] = n;
      } else {
        index.Erase(id);
        want.erase(id);
      }
      ASSERT_EQ(index.Size(), want.size()) << "step " << step;
      for (size_t k = 0; k < ids.size(); ++k) {
        const PoolIndex::Slot* slot = index.Find(ids[k]);
        const auto it = want.find(ids[k]);
        if (it == want.end()) {
          ASSERT_EQ(slot, nullptr) << "step " << step << " " << ids[k];
        } else {
          ASSERT_NE(slot, nullptr) << "step " << step << " " << ids[k];
          ASSERT_EQ(slot->key, KeyNo(it->second));
        }
      }
    }
    size_t visited = 0;
    index.ForEach([&](PoolIndex::Slot& slot) {
      ++visited;
      EXPECT_NE(slot.entry, nullptr);
    });
    EXPECT_EQ(visited, want.size());
    ASSERT_TRUE(index.Reserve(5000));
    for (const auto& [id, n] : want) ASSERT_NE(index.Find(id), nullptr) << "after growing: " << id;
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(ids[0]), nullptr);
  }
}

class PoolLongIdTest : public zutest::PoolTest {};

// An id longer than the index holds is pooled by the pool map alone: found,
// renewed and dropped like any other (its key binds to the first 19
// characters).
TEST_F(PoolLongIdTest, IdLongerThanTheIndexHoldsIsPooledFoundAndDropped) {
  const std::string symbol = "ABCDEFGHIJKLMNOPQRS";
  AddSymbol(symbol.c_str(), 1);
  const std::string id = symbol + std::string(PoolIndex::kIdRoom, 'T');
  ASSERT_TRUE(pool.AddPoolStockKey(id.c_str(), false, true, true, false));
  ASSERT_TRUE(pool.AddPoolStockKey(id.c_str(), false, true, true, false));
  CStockKey* key = pool.GetPoolStockKey(id.c_str());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(pool.GetPoolStockKey(symbol.c_str()), nullptr);
  ASSERT_TRUE(pool.RenewPoolStockKey(id.c_str()));
  EXPECT_NE(pool.GetPoolStockKey(id.c_str()), nullptr);
  pool.DelPoolStockKey(CString(id.c_str()));
  EXPECT_NE(pool.GetPoolStockKey(id.c_str()), nullptr);  // one use left
  pool.DelPoolStockKey(CString(id.c_str()));
  EXPECT_EQ(pool.GetPoolStockKey(id.c_str()), nullptr);
}

}  // namespace
