// Every catalogue id through every field operation, on keys with and
// without a quote record, over every header and tick type, full and cut
// short records and odd bytes: nothing may crash or read outside a record
// (this suite runs under the address and undefined-behaviour sanitizers).
#include <climits>
#include <string>
#include <vector>

#include "fields/FieldFixture.h"

namespace {

using zutest::FieldTest;
using zutest::HeaderExtent;
using zutest::MakeAttr;

int TickExtent(int type) {
  int extent = 0;
  for (const auto& row : zustock::detail::TickLayout(type)) {
    const int width = row.kind == zustock::detail::FieldKind::Text ? 16 : zustock::detail::FieldKindWidth(row.kind);
    extent = std::max(extent, row.offset + width);
  }
  return extent;
}

// Field ids of the catalogue and a few beyond it.
std::vector<int> AllIds() {
  std::vector<int> ids;
  for (const auto& r : zustock::kFieldIdRanges)
    for (int id = r.first; id <= r.last; ++id) ids.push_back(id);
  EXPECT_EQ(ids.size(), size_t(zustock::kFieldCount));
  for (int odd : {0, -1, 86, 2999, 3011, 5000, INT_MAX, INT_MIN}) ids.push_back(odd);
  return ids;
}

void ExerciseEveryId(const CStockKey& key, const std::vector<int>& ids) {
  for (int id : ids) {
    const Field f = Field(id);
    const long v = key.GetField(f);
    const long adv = key.GetFieldAdv(f);
    // A computed value is the field's value.
    if (adv != NO_VALUE) {
      ASSERT_EQ(v, adv) << id;
    }
    key.CheckValidField(f);
    key.IsSymbolSupportField(f);
    long tfx = 0;
    key.CheckTFXBestBidAsk(f, tfx);
  }
}

// Bytes that give odd values in every kind: negative, huge and NaN doubles.
std::vector<BYTE> Pattern(size_t size, int kind) {
  std::vector<BYTE> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    switch (kind) {
      case 0: bytes[i] = BYTE(i * 37 + 11); break;
      case 1: bytes[i] = 0xFF; break;
      default: bytes[i] = 0; break;
    }
  }
  return bytes;
}

struct SymbolVariant {
  int symbolType;
  int subType;
  int exchange;
};

constexpr SymbolVariant kVariants[] = {
    {1, 0, 1}, {6, 1, 7}, {9, 0, 3}, {12, 602, 4}, {16, 0, 12}, {17, 0, 1}, {27, 0, 1}, {6, 0, 1},
};

// Tick types carried by one key: up to 25 at a time, with a few ids that
// the rules name (1, 2, 33, 59).
std::vector<int> TickGroup(int group) {
  std::vector<int> types;
  for (int t = group * 25 + 1; t <= group * 25 + 25 && t <= 80; ++t) types.push_back(t > 79 ? 0 : t);
  return types;
}

BaseAttr AttrFor(const char* id, int headerType, int headerSize, const SymbolVariant& s, int group, bool shortTicks) {
  BaseAttr a = MakeAttr(id, s.symbolType);
  a.m_nSubType = int16_t(s.subType);
  a.m_nExchID = int16_t(s.exchange);
  a.m_nHeaderType = int16_t(headerType);
  a.m_nHeaderSize = int16_t(headerSize);
  a.m_nLotSize = 1000;
  static constexpr int kIds[] = {1, 2, 33, 59};
  int i = 0;
  for (int type : TickGroup(group)) {
    const int full = type >= 1 && type <= zustock::detail::kTickTypeCount ? TickExtent(type) : 8;
    a.m_anTickType[i] = int16_t(type);
    a.m_anTickID[i] = int16_t(i < 4 ? kIds[i] : 100 + i);
    a.m_anTickSize[i] = int16_t(shortTicks ? std::min(full, 3) : full);
    a.m_abTickInQuote[i] = (i % 5 != 4) ? 1 : 0;
    ++i;
  }
  a.m_nTickCount = int16_t(i);
  return a;
}

TEST_F(FieldTest, EveryIdOnAKeyWithoutAttributesOrQuote) {
  const std::vector<int> ids = AllIds();
  CStockKey key;
  ExerciseEveryId(key, ids);
  for (int id : ids) {
    if (id == 858 || id == 859 || id == 186 || id == 128) continue;
    EXPECT_EQ(key.GetField(Field(id)), NO_VALUE) << id;
  }
}

TEST_F(FieldTest, EveryIdOnKeysWithoutAQuoteRecord) {
  const std::vector<int> ids = AllIds();
  int n = 0;
  for (int headerType = 0; headerType <= 28; headerType += 4) {
    for (const SymbolVariant& s : kVariants) {
      const std::string id = "NQ" + std::to_string(n++) + ".TW";
      CStockKey key;
      key.m_baseAttr = AttrFor(id.c_str(), headerType, 64, s, n % 4, false);
      ASSERT_FALSE(key.IsQuoteValid());
      ExerciseEveryId(key, ids);
    }
  }
}

TEST_F(FieldTest, EveryIdOnEveryHeaderAndTickType) {
  const std::vector<int> ids = AllIds();
  int n = 0;
  for (int headerType = 0; headerType <= 28; ++headerType) {
    const int full = headerType >= 1 && headerType <= zustock::detail::kHeaderTypeCount ? HeaderExtent(headerType) : 64;
    for (int cut = 0; cut < 2; ++cut) {
      for (size_t v = 0; v < std::size(kVariants); ++v) {
        SCOPED_TRACE(testing::Message() << "header type " << headerType << (cut ? " cut short" : "") << " variant " << v);
        const int group = int(headerType + v) % 4;
        const std::string id = "Q" + std::to_string(n++) + ".TW";
        CStockKey key;
        key.m_baseAttr = AttrFor(id.c_str(), headerType, cut ? 13 : full, kVariants[v], group, cut != 0);
        QuoteAttr qa{};
        const int len = key.GetQuoteAttrAndLength(&qa, nullptr);
        zutest::GiveQuote(key, Pattern(size_t(len), int(n % 3)));
        ASSERT_TRUE(key.IsQuoteValid());
        if (v == 0 && cut == 0) {
          // A companion with a record of its own answers fields 141 and 145.
          auto* other = new CStockKey;
          other->m_baseAttr = AttrFor(("O" + id).c_str(), headerType, full, kVariants[v], (group + 1) % 4, false);
          const int otherLen = other->GetQuoteAttrAndLength(&qa, nullptr);
          zutest::GiveQuote(*other, Pattern(size_t(otherLen), 0));
          key.m_pOtherKey = other;
        }
        ExerciseEveryId(key, ids);
      }
    }
  }
}

TEST_F(FieldTest, QuoteRecordShorterThanItsAttributesSay) {
  // A record cut before its carried ticks end (the attributes changed
  // since it was read): fields of the missing bytes have no value.
  const std::vector<int> ids = AllIds();
  for (int cutTo : {0, 1, 20, 64, 70, 93}) {
    SCOPED_TRACE(cutTo);
    CStockKey key;
    key.m_baseAttr = MakeAttr("CUT.TW", 1, {{2, 1, 29, true}, {12, 12, 12, true}});
    QuoteAttr qa{};
    key.GetQuoteAttrAndLength(&qa, nullptr);  // 64 + 29 + 12 = 105 bytes
    std::vector<BYTE> record = Pattern(105, 0);
    auto tick = zutest::TickRecord(12, 12, {{72, 640}});
    std::memcpy(record.data() + 93, tick.data(), 12);
    if (cutTo > 0) {
      BYTE* copy = new BYTE[size_t(cutTo)];
      std::memcpy(copy, record.data(), size_t(cutTo));
      key.SetQuoteData(copy, &qa, cutTo, false);
      ASSERT_EQ(key.GetQuoteMember().m_nQuoteLen, cutTo);
    }
    ExerciseEveryId(key, ids);
    EXPECT_EQ(key.GetField(FIELD_BID_DEPTH_TOTAL), NO_VALUE);
  }
  CStockKey whole;
  whole.m_baseAttr = MakeAttr("CUT.TW", 1, {{2, 1, 29, true}, {12, 12, 12, true}});
  std::vector<BYTE> record(105, 0);
  auto tick = zutest::TickRecord(12, 12, {{72, 640}});
  std::memcpy(record.data() + 93, tick.data(), 12);
  zutest::GiveQuote(whole, record);
  EXPECT_EQ(whole.GetField(FIELD_BID_DEPTH_TOTAL), 640);
}

}  // namespace
