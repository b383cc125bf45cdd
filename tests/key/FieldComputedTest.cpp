// GetFieldAdv: the computed fields, as (field, inputs) -> value.
#include <string>
#include <vector>

#include "fields/FieldFixture.h"

namespace {

using zutest::ExtAttr;
using zutest::FieldTest;
using zutest::HeaderExtent;
using zutest::MakeAttr;
using zutest::TickRecord;

using Values = std::vector<std::pair<int, double>>;

// One row of a table. The int keys in both value lists are field ids, and an id left out keeps its
// zero bytes. A row that stops before the last member gets header type 4 from the default
// initializer.
struct Case {
  const char* what;
  int symbolType;
  Values header;  // header type 4, or type 2 where a row says so
  Values tick;    // the carried record of trade series 2 (tick type 1)
  int field;
  long want;
  int headerType = 4;
};

// Run gives each row its own symbol and key and puts one question to both GetField and
// GetFieldAdv, so a table needs only inputs and one expected number. Where the two answers should
// differ, the caller passes the GetFieldAdv one for the whole table.
class ComputedTest : public FieldTest {
 protected:
  // adv: what GetFieldAdv answers, when it is not the field's value.
  void Run(const Case* cases, size_t count, const long* adv = nullptr) {
    for (size_t n = 0; n < count; ++n) {
      const Case& c = cases[n];
      SCOPED_TRACE(testing::Message() << c.what << " (field " << c.field << ", type " << c.symbolType << ")");
      // The counter belongs to the fixture, not to Run, so a test that calls Run twice still gets
      // fresh ids. Restarting it on each call would serve a second symbol under an id already
      // used.
      const std::string id = "C" + std::to_string(serial_++) + ".TW";
      // Series 2, tick type 1, records of 29 bytes, carried in the quote. The 29 has to agree with
      // the tick buffer built below.
      BaseAttr attr = MakeAttr(id.c_str(), c.symbolType, {{2, 1, 29, true}});
      attr.m_nHeaderType = int16_t(c.headerType);
      attr.m_nHeaderSize = int16_t(HeaderExtent(c.headerType));
      // Zero fill matters to the expected values: the row for 859 sets only 842 and 846 and counts
      // on the levels between them adding nothing.
      std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
      // A failed ASSERT leaves Run at once, so the remaining rows go untested, but the calling
      // test carries on after its Run call.
      for (const auto& [f, v] : c.header)
        ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(c.headerType), Field(f), v))
            << f;
      std::vector<BYTE> tick(29, 0);
      for (const auto& [f, v] : c.tick)
        ASSERT_TRUE(zustock::detail::WriteField(tick.data(), zustock::detail::TickLayout(1), Field(f), v)) << f;
      CStockKey key;
      Serve(key, attr, header, {{2, tick}});
      EXPECT_EQ(key.GetField(Field(c.field)), c.want);
      // With adv null both calls must agree; otherwise GetField is still held to the row while
      // GetFieldAdv is held to *adv.
      EXPECT_EQ(key.GetFieldAdv(Field(c.field)), adv ? *adv : c.want);
    }
  }
  int serial_ = 0;
};

// Field 78 is price minus reference, and 79 is that change in hundredths of a percent: 100 / 3000
// is 3.33 %, so 333. A change of 1 on 20000 is half a unit and rounds up to 1. A zero on either
// side means no value, not a change of the full price.
TEST_F(ComputedTest, ChangeAndChangeRatio) {
  const Case cases[] = {
      {"rise", 1, {{6, 10000}}, {{48, 10150}}, 78, 150},
      {"fall", 1, {{6, 10000}}, {{48, 9900}}, 78, -100},
      {"zero reference", 1, {{6, 0}}, {{48, 10150}}, 78, NO_VALUE},
      {"zero price", 1, {{6, 10000}}, {{48, 0}}, 78, NO_VALUE},
      {"type 17 uses the bid", 17, {{6, 10000}}, {{48, 9000}, {49, 10100}}, 78, 100},
      {"ratio rounds half away", 1, {{6, 3000}}, {{48, 3100}}, 79, 333},
      {"negative ratio", 1, {{6, 3000}}, {{48, 2900}}, 79, -333},
      {"ratio of half a unit", 1, {{6, 20000}}, {{48, 20001}}, 79, 1},
      {"ratio without change", 1, {{6, 3000}}, {{48, 0}}, 79, NO_VALUE},
  };
  Run(cases, std::size(cases));
}

// The share of field 14 in the sum of 14 and 15, in thousandths of a percent: 300 / 400 gives
// 75000. An empty sum has no ratio, and symbol type 27 has none even with both totals present.
TEST_F(ComputedTest, VolumeRatio) {
  const Case cases[] = {
      {"three quarters", 1, {{14, 300}, {15, 100}}, {}, 80, 75000},
      {"all first", 1, {{14, 300}, {15, 0}}, {}, 80, 100000},
      {"both zero", 1, {{14, 0}, {15, 0}}, {}, 80, NO_VALUE},
      {"symbol type 27", 27, {{14, 300}, {15, 100}}, {}, 80, NO_VALUE},
      {"header without the totals", 1, {}, {}, 80, NO_VALUE, 1},
  };
  Run(cases, std::size(cases));
}

// Fields 117 and 118 are whole percents of one input over the other: 300 over 200 gives 150, 1
// over 3 gives 33. Unlike the price ratios, a zero base answers 0 here, not NO_VALUE. The
// differences 115, 116 and 311 may go negative.
TEST_F(ComputedTest, DepthDifferencesAndAverages) {
  const Case cases[] = {
      {"115", 1, {{40, 500}, {42, 200}}, {}, 115, 300},
      {"116", 1, {{41, 7}, {43, 10}}, {}, 116, -3},
      {"117", 1, {{40, 300}, {41, 200}}, {}, 117, 150},
      {"117 rounds", 1, {{40, 1}, {41, 3}}, {}, 117, 33},
      {"117 of zeros", 1, {{40, 0}, {41, 0}}, {}, 117, 0},
      {"117 zero base", 1, {{40, 5}, {41, 0}}, {}, 117, 0},
      {"118", 1, {{42, 100}, {43, 400}}, {}, 118, 25},
      {"120", 1, {{40, 300}, {41, 200}, {42, 100}, {43, 400}}, {}, 120, 125},
      {"311", 1, {{122, 1000}, {123, 400}}, {}, 311, 600},
      {"119 without 97, 98", 1, {}, {}, 119, NO_VALUE},
      {"115 without inputs", 1, {}, {}, 115, NO_VALUE, 1},
  };
  Run(cases, std::size(cases));
}

// Symbol type 6 takes the spread from fields 17 and 27 and ignores 49 and 50, hence 3 and not 899.
// The ratio is in whole percents of the bid and is cut, not rounded: 10 / 400 is 2.5 and gives 2.
// A zero bid is good enough for the spread but cannot be the base of the ratio.
TEST_F(ComputedTest, SpreadAndSpreadRatio) {
  const Case cases[] = {
      {"ask minus bid", 1, {}, {{49, 200}, {50, 210}}, 322, 10},
      {"zero bid counts", 1, {}, {{49, 0}, {50, 210}}, 322, 210},
      {"type 6 uses level 1", 6, {{17, 100}, {27, 103}}, {{49, 1}, {50, 900}}, 322, 3},
      {"type 6 negative bid", 6, {{17, -1}, {27, 103}}, {}, 322, NO_VALUE},
      {"ratio, two decimals", 1, {}, {{49, 200}, {50, 210}}, 319, 5},
      {"ratio truncates", 1, {}, {{49, 300}, {50, 310}}, 319, 3},
      {"ratio of zero bid", 1, {}, {{49, 0}, {50, 210}}, 319, NO_VALUE, 1},
      {"type 6 ratio", 6, {{17, 400}, {27, 410}}, {}, 319, 2},
  };
  Run(cases, std::size(cases));
}

TEST_F(ComputedTest, BookVolumeTotals) {
  const Case cases[] = {
      {"bid levels", 1, {{22, 1}, {23, 2}, {24, 3}, {25, 4}, {26, 5}}, {}, 106, 15},
      {"ask levels", 1, {{32, 10}, {33, 20}, {34, 30}, {35, 40}, {36, 50}}, {}, 107, 150},
      {"header without levels", 1, {}, {}, 106, NO_VALUE, 1},
  };
  Run(cases, std::size(cases));
}

// A negative sum counts as no value: -10 + 2 gives NO_VALUE for 858. Field 864 is the 863
// difference in hundredths of a percent of 850, so 100 / 1000 gives 1000. Fields 226 and 227
// answer with 827 and 837 even when the header holds other numbers of their own.
TEST_F(ComputedTest, SumsAndField850Pairs) {
  const Case cases[] = {
      {"858", 1, {{832, 1}, {833, 2}, {834, 3}, {835, 4}, {836, 5}}, {}, 858, 15, 2},
      {"859", 1, {{842, 10}, {846, 5}}, {}, 859, 15, 2},
      {"858 negative", 1, {{832, -10}, {833, 2}}, {}, 858, NO_VALUE, 2},
      {"863", 1, {{228, 1100}, {850, 1000}}, {}, 863, 100, 2},
      {"864", 1, {{228, 1100}, {850, 1000}}, {}, 864, 1000, 2},
      {"863 below", 1, {{228, 900}, {850, 1000}}, {}, 863, -100, 2},
      // The difference itself must pass the price check, so a fall has no ratio.
      {"864 below", 1, {{228, 900}, {850, 1000}}, {}, 864, NO_VALUE, 2},
      {"863 zero", 1, {{228, 0}, {850, 1000}}, {}, 863, NO_VALUE, 2},
      {"226 is 827", 1, {{827, 55}, {226, 66}}, {}, 226, 55, 2},
      {"227 is 837", 1, {{837, 56}, {227, 67}}, {}, 227, 56, 2},
  };
  Run(cases, std::size(cases));
  // Without field 933 the stand-in has nothing and the header is read.
  const Case header[] = {{"228 from the header", 1, {{228, 68}}, {}, 228, 68, 2}};
  const long none = NO_VALUE;
  Run(header, 1, &none);
}

// Each distance is (price - info) / info in hundredths of a percent: (2.99 - 3.00) / 3.00 gives
// -33. The info field is the asked field plus 228, so 199 reads 427 and 204 reads 432. A zero
// price gives way to the reference, field 6, before the answer becomes NO_VALUE.
TEST_F(ComputedTest, DistancesFromTheServerStockInfo) {
  // Prices have two decimals: 1100 shows as 11.00.
  const Case cases[] = {
      {"above", 1, {{427, 10.0}}, {{48, 1100}}, 199, 1000},
      {"below, rounded", 1, {{427, 3.0}}, {{48, 299}}, 199, -33},
      {"up, rounded", 1, {{427, 3.0}}, {{48, 1001}}, 199, 23367},
      {"sixth value", 1, {{432, 20.0}}, {{48, 1100}}, 204, -4500},
      {"reference for a zero price", 1, {{6, 1200}, {428, 10.0}}, {{48, 0}}, 200, 2000},
      {"no price at all", 1, {{428, 10.0}}, {{48, 0}}, 200, NO_VALUE},
      {"info zero", 1, {{427, 0.0}}, {{48, 1100}}, 199, NO_VALUE},
      {"type 6 zero price, reference used", 6, {{5, '4'}, {6, 1200}, {427, 10.0}}, {{48, 0}}, 199, 2000},
  };
  Run(cases, std::size(cases));
}

// GetFieldAdv has to answer NO_VALUE in every row. GetField still finds the two derivative values
// in the header and cuts them to whole numbers, 0.5 to 0 and 12.9 to 12.
TEST_F(ComputedTest, RoadsToLaterCalculatorsGiveNoValue) {
  // Margins without a schedule (an option's is 0, see the margin engine's
  // tests); derivative values come from the record when it has them.
  const Case cases[] = {
      {"margin sell", 6, {}, {}, 272, NO_VALUE, 1},
      {"margin buy", 8, {}, {}, 273, NO_VALUE, 1},
      {"margin buy of the exchange's futures", 6, {}, {}, 273, NO_VALUE, 1},
      {"delta from the header", 1, {{137, 0.5}}, {}, 137, 0},
      {"theory price from the header", 1, {{143, 12.9}}, {}, 143, 12},
  };
  const long none = NO_VALUE;
  Run(cases, std::size(cases), &none);
}

// Header, older record, newer record and trade record each hold a different number for field 40
// (9, 1, 10, 70), so the answer shows which source was read.
TEST_F(FieldTest, DepthFieldsComeFromTheNewestDepthRecord) {
  // Series 33 (tick type 3) before series 2; the header is the last resort.
  BaseAttr attr = MakeAttr("D.TW", 1, {{33, 3, 44, false}, {2, 3, 44, false}});
  attr.m_nHeaderType = 4;
  attr.m_nHeaderSize = int16_t(HeaderExtent(4));
  std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
  ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(40), 9));
  ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(43), 8));
  auto older = TickRecord(3, 44, {{40, 1}, {41, 2}, {97, 3}, {98, 4}});
  auto newer = TickRecord(3, 44, {{40, 10}, {41, 20}, {97, 30}, {98, 90}});
  // Field 42 is 71 only here. If inputs were mixed across series, field 115 would come out as 10 -
  // 71 instead of 10.
  auto trade = TickRecord(3, 44, {{40, 70}, {42, 71}});
  market().AddSymbol(attr);
  market().SetQuote("D.TW", header.data(), int(header.size()));
  market().AppendTicks("D.TW", 33, older.data(), 1);
  market().AppendTicks("D.TW", 33, newer.data(), 1);
  market().AppendTicks("D.TW", 2, trade.data(), 1);
  CStockKey key;
  ASSERT_EQ(key.Setup("D.TW", 1, nullptr, "test"), 1);
  ASSERT_GE(key.AddTickID(33), 0);
  ASSERT_GE(key.AddTickID(2), 0);
  key.UpdateQuote();
  // Two records were appended to series 33, so index 2 shows that the key has reached the newer
  // one; the checks below depend on that.
  ASSERT_EQ(key.GetTickCurrentIndex(33), 2);

  EXPECT_EQ(key.GetField(Field(40)), 10);
  EXPECT_EQ(key.GetField(Field(41)), 20);
  EXPECT_EQ(key.GetField(Field(97)), 30);
  // The expected value comes from the key's own average function, so this checks which inputs are
  // picked, not the arithmetic.
  EXPECT_EQ(key.GetField(Field(119)), key.CalcVolumeAverage(30, 90));
  EXPECT_EQ(key.GetField(Field(115)), 10);  // 40 - 42, 42 being 0 in the newest record
  // The header holds 8 for this field, so a zero in the depth record is a real answer and does not
  // start the fallback.
  EXPECT_EQ(key.GetField(Field(43)), 0);    // the newest record has 43 = 0
}

// The same key is asked twice, before and after series 2 gets a record, to show that the trade
// record takes over from the header without a new Setup.
TEST_F(FieldTest, DepthFieldsFallBackOnTradeSeriesThenHeader) {
  BaseAttr attr = MakeAttr("D2.TW", 1, {{2, 9, 20, false}});
  attr.m_nHeaderType = 4;
  attr.m_nHeaderSize = int16_t(HeaderExtent(4));
  std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
  ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(40), 9));
  auto trade = TickRecord(9, 20, {{40, 70}, {41, 71}});
  market().AddSymbol(attr);
  market().SetQuote("D2.TW", header.data(), int(header.size()));
  CStockKey key;
  ASSERT_EQ(key.Setup("D2.TW", 1, nullptr, "test"), 1);
  key.UpdateQuote();
  EXPECT_EQ(key.GetField(Field(40)), 9);  // nothing held yet: the header
  market().AppendTicks("D2.TW", 2, trade.data(), 1);
  ASSERT_GE(key.AddTickID(2), 0);
  key.UpdateQuote();
  EXPECT_EQ(key.GetField(Field(40)), 70);
  EXPECT_EQ(key.GetField(Field(41)), 71);
  EXPECT_EQ(key.GetField(Field(97)), NO_VALUE);  // tick type 9 names 97 but holds none
}

TEST_F(FieldTest, VolumeRatioOfType16WithExtendedFlag) {
  for (const char* text : {"V1='1'", "V1='0'", ""}) {
    SCOPED_TRACE(text);
    // All three rounds use one symbol id, and the last sets no attribute, so without the reset it
    // could still see the flag of an earlier round.
    market().Reset();
    BaseAttr attr = MakeAttr("X16.TW", 16);
    attr.m_nHeaderType = 4;
    attr.m_nHeaderSize = int16_t(HeaderExtent(4));
    std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
    ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(14), 1));
    ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(15), 3));
    if (*text) market().SetExtendedAttrs("X16.TW", {ExtAttr(7, text)});
    CStockKey key;
    Serve(key, attr, header);
    // Only V1='1' suppresses the ratio; with '0' or no attribute it is 1 / (1 + 3), which is
    // 25000.
    EXPECT_EQ(key.GetField(FIELD_VOLUME_RATIO), std::string(text) == "V1='1'" ? NO_VALUE : 25000);
  }
}

// The digit after V1=' limits how many levels enter the totals: 3 gives 1 + 2 + 3 = 6 bids and 10
// + 20 + 30 = 60 asks. A missing attribute means all five levels, but an attribute without a
// readable V1 means none.
TEST_F(FieldTest, BookLevelsFromExtendedAttribute8) {
  struct {
    const char* text;  // null: no attribute
    long bid, ask;
  } cases[] = {
      {nullptr, 15, 150},
      {"V1='3'", 6, 60},
      {"A='x' V1='1'", 1, 10},
      {"V1='0'", NO_VALUE, NO_VALUE},
      {"V2='3'", NO_VALUE, NO_VALUE},  // no V1: no levels
      {"V1", NO_VALUE, NO_VALUE},      // nothing four places on
      {"V1='9'", 15, 150},             // the book has five levels
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    const std::string id = "B" + std::to_string(n++) + ".TW";
    BaseAttr attr = MakeAttr(id.c_str(), 1);
    attr.m_nHeaderType = 4;
    attr.m_nHeaderSize = int16_t(HeaderExtent(4));
    std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(22 + i), i + 1));
      ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(32 + i), 10 * (i + 1)));
      // What lies beyond the ask volumes must never enter a volume sum.
      ASSERT_TRUE(zustock::detail::WriteField(header.data(), zustock::detail::HeaderLayout(4), Field(27 + i), 100000));
    }
    if (c.text) market().SetExtendedAttrs(id.c_str(), {ExtAttr(8, c.text)});
    CStockKey key;
    Serve(key, attr, header);
    EXPECT_EQ(key.GetField(FIELD_BID_VOLUME_TOTAL), c.bid);
    EXPECT_EQ(key.GetField(FIELD_ASK_VOLUME_TOTAL), c.ask);
  }
}

// Each level counts lots times lot size plus its odd shares: 2 * 1000 + 5 and 3 * 1000 + 0 give
// 5005 bids, and 7 * 1000 + 1 gives 7001 asks. Without a lot size there is no total, though the
// odd shares are known.
TEST_F(FieldTest, BoardLotTotalsOfSymbolType12) {
  // Header type 5 carries the board lots (675-689) and odd shares (690-699).
  struct {
    int lotSize;
    long bid;
  } cases[] = {{1000, 2 * 1000 + 5 + 3 * 1000 + 0}, {0, NO_VALUE}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lotSize);
    const std::string id = "E" + std::to_string(n++) + ".TW";
    BaseAttr attr = MakeAttr(id.c_str(), 12);
    attr.m_nHeaderType = 5;
    attr.m_nHeaderSize = int16_t(HeaderExtent(5));
    attr.m_nLotSize = c.lotSize;
    auto header = zutest::HeaderRecord(5, attr.m_nHeaderSize,
                                       {{675, 2}, {690, 5}, {676, 3}, {691, 0}, {685, 7}, {695, 1}});
    // HasFailure covers the whole test so far, so a failed check in the first row also skips the
    // second.
    if (!::testing::Test::HasFailure()) {
      CStockKey key;
      Serve(key, attr, header);
      EXPECT_EQ(key.GetField(FIELD_BID_VOLUME_TOTAL), c.bid);
      EXPECT_EQ(key.GetField(FIELD_ASK_VOLUME_TOTAL), c.lotSize > 0 ? 7 * c.lotSize + 1 : NO_VALUE);
    }
  }
}

}  // namespace
