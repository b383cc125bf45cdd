// Tick field texts: the change fields against field 850 and the reference
// price, record texts, the double field 644 and board lots of type 12; the
// caller's text stays where no rule writes one.
#include <cstring>

#include "fields/FieldStringFixture.h"

namespace {

using zutest::DisplayTest;
using zutest::LayoutRecord;
using zustock::detail::TickLayout;

constexpr long kNo = NO_VALUE;

std::vector<BYTE> Records(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class TickDisplayTest : public DisplayTest {
 protected:
  void ServeTicks(CStockKey& key, int symbolType, double ref, double field850) {
    BaseAttr attr = Attr(symbolType == 12 ? "T12.TW" : "T1.TW", symbolType, 2,
                         {{1, 1, 29, false}, {39, 35, 20, false}, {58, 58, 76, false}, {52, 10, 33, false}});
    attr.m_nLotSize = 1000;
    auto trades = Records({LayoutRecord(TickLayout(1), 29, {{47, 33000}, {48, 9850}}),
                           LayoutRecord(TickLayout(1), 29, {{47, 33060}, {48, 10150}}),
                           LayoutRecord(TickLayout(1), 29, {{47, 33120}, {48, 10000}})});
    auto named = LayoutRecord(TickLayout(35), 20, {{51, 7}});
    std::memcpy(named.data(), "ABC.TW  ", 8);
    auto doubles = Records({LayoutRecord(TickLayout(58), 76, {{644, 12.5}}),
                            LayoutRecord(TickLayout(58), 76, {{644, 3}})});
    auto lots = LayoutRecord(TickLayout(10), 33, {{52, 2}, {1001, 0}, {51, 1}, {229, 250}});
    Serve(key, attr, {{6, ref}, {850, field850}}, {}, {{1, trades}, {39, named}, {58, doubles}, {52, lots}});
  }
};

struct TickShown {
  int tickId;
  int index;
  int field;
  int mode;
  const char* text;
  long result;
};

void ExpectTicks(const CStockKey& key, std::initializer_list<TickShown> rows) {
  for (const TickShown& row : rows) {
    SCOPED_TRACE(testing::Message() << "tick " << row.tickId << "[" << row.index << "] field " << row.field
                                    << " mode " << row.mode);
    CString text("unset");
    EXPECT_EQ(key.GetTickFieldString(row.tickId, row.index, Field(row.field), text, row.mode), row.result);
    EXPECT_STREQ(text, row.text);
  }
}

TEST_F(TickDisplayTest, ChangeFieldsOfTicks) {
  CStockKey key;
  ServeTicks(key, 1, 10000, 10000);
  ExpectTicks(key, {
      {1, 0, 78, 0, "-1.50", -150},      // tick price against the reference price
      {1, 0, 79, 0, "-1.50%", -150},     // the sign follows field 78
      {1, 0, 79, 1, "1.50%", 150},
      {1, 1, 79, 0, "+1.50%", 150},
      {1, 0, 79, 2, "unset", -150},
      {1, 1, 863, 0, "1.50", 150},
      {1, 1, 864, 0, "+1.50%", 1},       // 100 * (0.015 - 0.001)
      {1, 2, 864, 0, "0.00%", 0},        // 100 * (0 - 0.001) cut toward zero
      {1, 1, 48, 0, "101.5", 10150},
      {1, 1, 47, 0, "09:11:00", 33060},
      {1, 9, 48, 0, "unset", kNo},       // no such record: the caller's text
      {1, 9, 79, 0, "--", kNo},
      {1, 0, 132, 0, "unset", kNo},
      {39, 0, 1, 0, "ABC.TW", 6},        // the record's own symbol id
      {1, 0, 1, 0, "T1", 2},             // the key's id
  });
}

TEST_F(TickDisplayTest, ReferenceOfZeroGivesDashes) {
  CStockKey key;
  ServeTicks(key, 1, 10000, 0);
  ExpectTicks(key, {{1, 1, 863, 0, "--", kNo}, {1, 1, 864, 0, "--", kNo}});
}

TEST_F(TickDisplayTest, DoubleField644DropsTrailingZeros) {
  CStockKey key;
  ServeTicks(key, 1, 10000, 10000);
  struct {
    int index;
    int field;
    const char* text;
    double result;
  } cases[] = {
      {0, 644, "12.5", 12.5},
      {1, 644, "3", 3},
      {5, 644, "--", NO_VALUE_DOUBLE},
      {0, 48, "unset", NO_VALUE_DOUBLE},  // only field 644 is served
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CString text("unset");
    EXPECT_EQ(key.GetDoubleTickFieldString(58, c.index, Field(c.field), text, 0), c.result);
    EXPECT_STREQ(text, c.text);
  }
}

// Tick type 46 carries its own ratio; without a reference price the change
// has no value and the ratio shows no sign.
TEST_F(TickDisplayTest, CarriedRatioWithoutChangeShowsNoSign) {
  CStockKey key;
  BaseAttr attr = Attr("R46.TW", 1, 2, {{46, 46, 57, false}});
  Serve(key, attr, {}, {}, {{46, LayoutRecord(TickLayout(46), 57, {{47, 33000}, {48, 10150}, {79, -150}})}});
  ExpectTicks(key, {{46, 0, 79, 0, "1.50%", -150}, {46, 0, 79, 1, "1.50%", 150}});
}

TEST_F(TickDisplayTest, BoardLotsOfSymbolType12Ticks) {
  CStockKey key;
  ServeTicks(key, 12, 10000, 10000);
  ExpectTicks(key, {
      {52, 0, 52, 0, "2", 2},            // 2 lots of 1000 and no odd shares
      {52, 0, 51, 0, "1.250", 1},        // 1 lot and 250 odd shares
      {52, 3, 52, 0, "--", kNo},
  });
}

}  // namespace
