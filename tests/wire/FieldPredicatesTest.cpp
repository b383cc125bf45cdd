// The field predicates answer for exactly the fields their type's reader
// gives, except for the listed fields (which the stock key's field-validity
// check depends on).
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <string>

#include "wire/RecordReaders.h"
#include "wire/RecordBytes.h"

namespace {
using namespace readers_test;
using namespace zustock::detail;

// Ids of a list such as "174, 175, 226-229".
std::set<int> ParseIds(const std::string& list) {
  std::set<int> ids;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dash = item.find('-');
    const int first = std::stoi(item.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
    for (int id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

struct Difference {
  int type;
  const char* denied;  // given by the reader, denied by the predicate
  const char* added;   // named by the predicate, not given by the reader
};

constexpr Difference kHeaderDifferences[] = {
    {2, "174, 175, 181, 219, 226-229, 261-264, 770, 771, 776, 777, 782, 783, 788, 789, 826-857, "
        "861, 867-870, 872", ""},
    {3, "219, 261-264, 306-309, 960", ""},
    {4, "40, 42, 122, 123, 397-416", ""},
    {5, "670-699", "10, 11"},
    {10, "219, 261-264", ""},
    {11, "219", ""},
    {15, "181, 219, 261-264, 306-309", ""},
    {22, "181, 219, 261-264, 306-309", ""},
    {18, "16, 67, 99, 219, 261-264, 306-309",
     "66, 159, 160, 177, 178, 217, 487-491, 493-498, 714, 3008-3010"},
    {20, "3, 5, 133, 532", ""},
    {21, "14, 15, 259, 260", "106, 107"},
    {23, "181, 219, 261-264, 306-309, 732, 733", ""},
};

constexpr Difference kTickDifferences[] = {
    {9, "", "97"},
    {24, "", "67"},
    {34, "47, 48, 51, 52, 224", ""},
    {36, "149", ""},
    {40, "", "53, 98"},
    {55, "181", "720"},
    {68, "734", ""},
};

template <std::size_t N>
Difference DifferenceOf(const Difference (&table)[N], int type) {
  for (const Difference& d : table)
    if (d.type == type) return d;
  return {type, "", ""};
}

void ExpectPredicate(const char* what, int type, RecordReader read, FieldPredicate has,
                     const Difference& difference) {
  SCOPED_TRACE(testing::Message() << what << " type " << type);
  const std::set<int> denied = ParseIds(difference.denied);
  const std::set<int> added = ParseIds(difference.added);
  Record record;
  int answered = 0;
  for (int id = -3; id <= zustock::kMaxFieldId + 3; ++id) {
    const bool read_gives = read(record.bytes, Field(id)) != NO_VALUE_DOUBLE;
    const bool want = (read_gives && !denied.count(id)) || added.count(id);
    // The lists name only fields on the proper side of the reader.
    if (denied.count(id)) {
      EXPECT_TRUE(read_gives) << "denied field " << id;
    }
    if (added.count(id)) {
      EXPECT_FALSE(read_gives) << "added field " << id;
    }
    EXPECT_EQ(has(Field(id)) != 0, want) << "field " << id;
    answered += want;
  }
  EXPECT_EQ(has(Field(INT_MIN)), 0);
  EXPECT_EQ(has(Field(INT_MAX)), 0);
  if (type != 20) {
    EXPECT_GT(answered, 0);
  }
}

TEST(FieldPredicates, HeaderTypesExactly) {
  for (int type = 1; type <= kHeaderTypeCount; ++type)
    ExpectPredicate("header", type, s_pfnHeaderReader[type], s_pfnHeaderHasField[type],
                    DifferenceOf(kHeaderDifferences, type));
}

TEST(FieldPredicates, TickTypesExactly) {
  for (int type = 1; type <= kTickTypeCount; ++type)
    ExpectPredicate("tick", type, s_pfnTickReader[type], s_pfnTickHasField[type],
                    DifferenceOf(kTickDifferences, type));
}

TEST(FieldPredicates, NamedCases) {
  // Type 20 reads the prologue yet its predicate denies everything.
  Record record;
  EXPECT_NE(s_pfnHeaderReader[20](record.bytes, FIELD_TRADE_TIME), NO_VALUE_DOUBLE);
  EXPECT_EQ(s_pfnHeaderHasField[20](FIELD_TRADE_TIME), 0);
  EXPECT_NE(s_pfnHeaderHasField[7](FIELD_TRADE_TIME), 0);
  // Tick type 34: field 52 denied, its shared field 220 kept.
  EXPECT_EQ(s_pfnTickHasField[34](FIELD_VOLUME), 0);
  EXPECT_NE(s_pfnTickHasField[34](FIELD_220), 0);
  // Field 720 is in no record, yet tick type 55's predicate names it.
  EXPECT_NE(s_pfnTickHasField[55](Field(720)), 0);
}

}  // namespace
