// What a key can produce, the symbols of field 208 and the second-source
// book of symbol type 6.
#include <string>
#include <vector>

#include "fields/FieldFixture.h"

namespace {

using zutest::FieldTest;
using zutest::HeaderExtent;
using zutest::MakeAttr;

TEST(FieldChecks, AlwaysComputedFields) {
  CStockKey key;
  for (int f = -2; f <= zustock::kMaxFieldId + 2; ++f) {
    const bool want = f == 78 || f == 79 || f == 80 || f == 104 || f == 106 || f == 107 ||
                      (f >= 115 && f <= 120) || f == 311;
    ASSERT_EQ(key.GetFieldAdv_Check(Field(f)), want ? 1 : 0) << f;
    // Without attributes (header type 0) only those are valid.
    ASSERT_EQ(key.CheckValidField(Field(f)), want ? 1 : 0) << f;
  }
}

TEST(FieldChecks, ValidFieldsFromHeaderAndCarriedTicks) {
  struct {
    int headerType;
    std::vector<zutest::SlotSpec> slots;
    int field;
    int want;
  } cases[] = {
      {1, {}, 6, 1},
      {1, {}, 48, 0},
      {1, {{2, 1, 29, true}}, 48, 1},
      {1, {{2, 1, 29, false}}, 48, 0},            // not carried
      {1, {{2, 0, 29, true}, {3, 1, 29, true}}, 48, 0},  // type 0 ends the walk
      {1, {{5, 12, 12, true}, {2, 1, 29, true}}, 48, 1},
      {20, {}, 3, 0},                             // its predicate denies every field
      {2, {}, 226, 0},                            // read, but denied by the predicate
      {5, {}, 10, 1},                             // named by the predicate, not read
      {21, {}, 106, 1},
      {0, {{2, 1, 29, true}}, 48, 0},             // header type out of range
      {28, {{2, 1, 29, true}}, 48, 0},
      {1, {{9, 9, 20, true}}, 97, 1},             // tick predicate names 97
      {1, {{34, 34, 24, true}}, 47, 0},           // tick type 34 denies 47
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << n++ << " field " << c.field);
    BaseAttr attr = MakeAttr("V.TW");
    attr.m_nHeaderType = int16_t(c.headerType);
    int i = 0;
    for (const auto& s : c.slots) {
      attr.m_anTickID[i] = int16_t(s.tickId);
      attr.m_anTickType[i] = int16_t(s.tickType);
      attr.m_anTickSize[i] = int16_t(s.size);
      attr.m_abTickInQuote[i] = s.inQuote;
      ++i;
    }
    attr.m_nTickCount = int16_t(i);
    CStockKey key;
    key.m_baseAttr = attr;
    EXPECT_EQ(key.CheckValidField(Field(c.field)) != 0, c.want != 0);
  }
}

TEST(FieldChecks, Field208AppliesToWarrantsOptionsAndType1) {
  for (int type = 0; type <= 30; ++type) {
    for (int sub : {0, 1, 2}) {
      CStockKey key;
      key.m_baseAttr.m_nSymbolType = int16_t(type);
      key.m_baseAttr.m_nSubType = int16_t(sub);
      const bool option = type == 6 || type == 7 || type == 9 || type == 10 || type == 13 || type == 14 ||
                          type == 18 || type == 19;
      EXPECT_EQ(key.IsSymbolSupportField(Field(208)), type == 1 || option) << type << "/" << sub;
      EXPECT_TRUE(key.IsSymbolSupportField(Field(207)));
      EXPECT_TRUE(key.IsSymbolSupportField(FIELD_LAST_PRICE));
    }
  }
}

TEST(FieldChecks, ComputedInputsAreIntegersOfAtMost32Bits) {
  // The computed fields add, subtract and multiply their inputs as longs;
  // 32-bit inputs keep every such result within a long.
  const int inputs[] = {6,   14,  15,  17,  22,  23,  24,  25,  26,  27,  32,  33,  34,  35,  36,  40,  41,
                        42,  43,  48,  49,  50,  97,  98,  122, 123, 193, 194, 195, 196, 228, 827, 832, 833,
                        834, 835, 836, 837, 842, 843, 844, 845, 846, 850, 933, 934, 675, 676, 677, 678, 679,
                        685, 686, 687, 688, 689, 690, 691, 692, 693, 694, 695, 696, 697, 698, 699};
  using zustock::detail::FieldKind;
  auto narrow = [](const zustock::detail::LayoutRow* row) {
    return row == nullptr || row->kind == FieldKind::I8 || row->kind == FieldKind::I16 || row->kind == FieldKind::I32;
  };
  for (int id : inputs) {
    for (int t = 1; t <= zustock::detail::kHeaderTypeCount; ++t)
      EXPECT_TRUE(narrow(zustock::detail::FindLayoutRow(zustock::detail::HeaderLayout(t), Field(id))))
          << "header type " << t << " field " << id;
    for (int t = 1; t <= zustock::detail::kTickTypeCount; ++t)
      EXPECT_TRUE(narrow(zustock::detail::FindLayoutRow(zustock::detail::TickLayout(t), Field(id))))
          << "tick type " << t << " field " << id;
  }
}

class SecondSourceTest : public FieldTest {
 protected:
  // A key of symbol type `type` whose header (type 4) holds the values.
  void Make(CStockKey& key, int type, std::vector<std::pair<int, double>> values) {
    const std::string id = "T" + std::to_string(serial_++) + ".TW";
    BaseAttr attr = MakeAttr(id.c_str(), type);
    attr.m_nHeaderType = 4;
    attr.m_nHeaderSize = int16_t(HeaderExtent(4));
    std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
    for (const auto& [f, v] : values)
      ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(f), v)) << f;
    Serve(key, attr, header);
  }
  int serial_ = 0;
};

TEST_F(SecondSourceTest, BestBidAskDecidedByTheSecondSource) {
  constexpr long kUntouched = -7;
  struct {
    int symbolType;
    std::vector<std::pair<int, double>> values;
    int field;
    int want;
    long v;
  } cases[] = {
      {6, {{193, 105}, {17, 100}}, 49, 1, 105},
      {6, {{193, 100}, {17, 100}}, 49, 0, kUntouched},
      {6, {{193, 0}, {17, -5}}, 49, 0, kUntouched},
      {6, {{195, 98}, {27, 100}}, 50, 1, 98},
      {6, {{195, 98}, {27, 0}}, 50, 1, 98},       // no book ask
      {6, {{195, 101}, {27, 100}}, 50, 0, kUntouched},
      {6, {{195, 0}, {27, 0}}, 50, 0, kUntouched},
      {6, {{193, 105}, {17, 100}, {194, 7}, {22, 3}}, 101, 1, 7},
      {6, {{193, 100}, {17, 100}, {194, 7}, {22, 3}}, 101, 1, 10},   // one level: both volumes
      {6, {{193, 99}, {17, 100}, {194, 7}, {22, 3}}, 101, 0, kUntouched},
      {6, {{195, 98}, {27, 100}, {196, 4}, {32, 6}}, 102, 1, 4},
      {6, {{195, 100}, {27, 100}, {196, 4}, {32, 6}}, 102, 1, 10},
      {6, {{195, 0}, {27, 0}, {196, 4}, {32, 6}}, 102, 1, 10},       // equal at zero
      {6, {{195, 101}, {27, 100}, {196, 4}, {32, 6}}, 102, 0, kUntouched},
      {6, {{193, 105}, {17, 100}}, 48, 0, kUntouched},
      {9, {{193, 105}, {17, 100}}, 49, 0, kUntouched},
      {1, {{195, 98}, {27, 100}, {196, 4}}, 102, 0, kUntouched},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << n++ << " field " << c.field);
    CStockKey key;
    Make(key, c.symbolType, c.values);
    long v = kUntouched;
    EXPECT_EQ(key.CheckTFXBestBidAsk(Field(c.field), v), c.want);
    EXPECT_EQ(v, c.v);
  }
}

TEST_F(FieldTest, SecondSourceWithoutAnyBookIsNotAnEqualLevel) {
  // No quote at all: both prices have no value, which is no equal level.
  CStockKey key;
  BaseAttr attr = MakeAttr("N.TW", 6);
  market().AddSymbol(attr);
  ASSERT_EQ(key.Setup("N.TW", 1, nullptr, "test"), 1);
  for (int f : {49, 50, 101, 102}) {
    long v = -7;
    EXPECT_EQ(key.CheckTFXBestBidAsk(Field(f), v), 0) << f;
    EXPECT_EQ(v, -7);
  }
}

}  // namespace
