// The book's runs read at once give what a read of each field through
// GetField gives: every field of the quote board's row and of the depth
// displays, over hand-made records of the symbol types and header layouts
// with a rule of their own.
#include <string>
#include <vector>

#include "fields/FieldStringFixture.h"
#include "key/KeyFieldsView.h"

namespace {

using zustock::detail::KeyFieldView;
using zutest::DisplayTest;
using zutest::FieldBytes;

// The quote board's row, then the other fields whose texts read the book's runs.
constexpr int kFields[] = {1,   2,   3,   6,   7,   8,   9,   17,  27,  22,  32,  47,  48,  49,  50,  51,  52,
                           72,  74,  78,  79,  80,  101, 102, 106, 107, 126, 163, 180, 225, 23,  24,  25,  26,
                           33,  34,  35,  36,  236, 237, 240, 246, 250, 13,  176};

constexpr long kNo = NO_VALUE;
constexpr double kSpreadMark = -999999999;

struct Case {
  const char* name;
  int symbolType;
  int subType;
  int exchange;
  int headerType;
  int headerBytes;  // 0: the whole layout
  FieldBytes fields;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"stock", 1, 0, 1, 2, 0,
       {{3, 1704168000}, {6, 10000}, {7, 10050}, {8, 11000}, {9, 9900}, {14, 300}, {15, 100}, {17, 10145},
        {27, 10150}, {22, 12}, {23, 20}, {24, 30}, {25, 40}, {26, 50}, {32, 5}, {33, 6}, {34, 7}, {35, 8},
        {36, 9}, {52, 123456}, {126, 6}}},
      // Levels without a value (the carried ticks are asked) and a level of 0.
      {"stock, levels missing", 1, 0, 1, 2, 0,
       {{6, 10000}, {17, 10145}, {22, kNo}, {23, 0}, {24, kNo}, {32, kNo}, {33, 7}, {36, kNo}}},
      // The record ends inside the book.
      {"short record", 1, 0, 1, 2, 122, {{6, 10000}, {17, 10145}, {22, 12}}},
      // A spread symbol's no-value mark and its zero prices.
      {"spread", 6, 1, 1, 2, 0,
       {{6, 0}, {17, kSpreadMark}, {22, kSpreadMark}, {23, 4}, {32, 0}, {33, kSpreadMark}}},
      // Symbol type 6 whose status carries no volume.
      {"futures, status 4", 6, 0, 1, 4, 0,
       {{5, '4'}, {6, 16000}, {22, 3}, {23, 4}, {32, 5}, {52, 77}, {193, 16010}, {194, 2}, {195, 16020}}},
      {"option", 9, 0, 1, 2, 0, {{5, '1'}, {6, 500}, {22, 1}, {26, 9}, {32, 2}, {35, 3}}},
      // Board lots and odd shares (symbol type 12, header type 5).
      {"emerging", 12, 0, 1, 5, 0,
       {{675, 3}, {676, 1}, {679, 2}, {690, 500}, {691, 0}, {694, 7}, {685, 4}, {689, 1}, {695, 20}, {699, 3},
        {52, 2}, {1001, 0}}},
      // Symbol type 16 of exchange 12 counts its book in units of field 128.
      {"unit book", 16, 0, 12, 22, 0,
       {{128, 10}, {22, 3}, {23, 4}, {32, 5}, {33, 6}, {236, 7}, {246, 8}, {240, 1}, {250, 2}}},
      {"second book", 1, 0, 13, 21, 0, {{22, 3}, {236, 2}, {238, 9}, {32, 5}, {246, 1}, {250, 4}}},
  };
  return cases;
}

TEST_F(DisplayTest, BookRunsReadAsEachFieldThroughGetField) {
  int n = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string id = "R" + std::to_string(n++) + ".TW";
    BaseAttr attr = Attr(id.c_str(), c.symbolType, c.headerType);
    attr.m_nSubType = int16_t(c.subType);
    attr.m_nExchID = int16_t(c.exchange);
    attr.m_nLotSize = 1000;
    if (c.headerBytes > 0) attr.m_nHeaderSize = int16_t(c.headerBytes);
    CStockKey key;
    Serve(key, attr, c.fields);

    const KeyFieldView runs(key);
    KeyFieldView general(key);
    general.generalReads = true;
    for (int first : {22, 32, 236, 246, 670, 675, 680, 685, 690, 695}) {
      long read[5];
      runs.GetPlainFields(first, 5, read);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(read[i], key.GetField(Field(first + i))) << "field " << first + i;
    }
    for (int f : kFields) {
      for (int mode : {0, 1}) {
        CString a("unset"), b("unset");
        const long ra = runs.GetFieldString(Field(f), a, mode);
        const long rb = general.GetFieldString(Field(f), b, mode);
        EXPECT_STREQ(a, b) << "field " << f << " mode " << mode;
        EXPECT_EQ(ra, rb) << "field " << f << " mode " << mode;
      }
    }
    market().Reset();
  }
}

// Without a quote record every run reads as no value.
TEST_F(DisplayTest, BookRunsOfAKeyWithoutAQuote) {
  CStockKey key;
  long read[5] = {1, 1, 1, 1, 1};
  KeyFieldView(key).GetPlainFields(22, 5, read);
  for (long v : read) EXPECT_EQ(v, kNo);
}

}  // namespace
