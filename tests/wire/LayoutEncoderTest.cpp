// Writing records by the readers' layouts: every row of every type takes a
// value and gives it back through the reader tables; text rooms and the
// encoder's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "wire/RecordReaders.h"
#include "wire/RecordBytes.h"

namespace {
using namespace readers_test;
using namespace zustock::detail;

// Gives each row a value its kind stores exactly, so the read back can be compared with plain
// equality. I8 stays within -119 to 0 and repeats every 120 rows. I32 starts at -2000000000 and
// climbs by 1000. U32 starts at 4000000000, above the signed 32-bit maximum, so a signed read
// would come back negative and fail. The default covers kinds that keep a fraction; text rows are
// written with WriteText instead.
double ValueForRow(FieldKind kind, int i) {
  switch (kind) {
    case FieldKind::I8: return -(i % 120);
    case FieldKind::I16: return -30000 + i;
    case FieldKind::I32: return -2000000000.0 + 1000.0 * i;
    case FieldKind::U32: return 4000000000.0 + i;
    default: return i + 0.5;
  }
}

// Fills every row of a layout, then reads every row back.
void ExpectRoundTrip(const char* what, int type, RecordReader read, std::span<const LayoutRow> rows) {
  SCOPED_TRACE(testing::Message() << what << " type " << type);
  Record record;
  const char texts[][3] = {"ab", "cd"};
  // All rows are written before any is read, so a row that overlaps a neighbour's bytes shows up
  // as a wrong value below. The two-letter texts need three bytes with their NUL.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LayoutRow& row = rows[i];
    if (row.kind == FieldKind::Text)
      ASSERT_TRUE(WriteText(record.bytes, rows, row.field, texts[i % 2], sizeof record.bytes));
    else
      ASSERT_TRUE(WriteField(record.bytes, rows, row.field, ValueForRow(row.kind, int(i))));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LayoutRow& row = rows[i];
    // Finding the field must lead back to this very row; a second row with the same field id would
    // find the earlier one and fail here.
    const LayoutRow* first = FindLayoutRow(rows, row.field);
    ASSERT_EQ(first, &row) << "field " << int(row.field) << " twice";
    const double v = read(record.bytes, row.field);
    EXPECT_EQ(v, ReadLayoutRow(record.bytes, row));
    if (row.kind == FieldKind::Text) {
      // A text field's value is the address of its first byte, carried in a double.
      EXPECT_EQ(v, double(reinterpret_cast<uintptr_t>(record.bytes + row.offset)));
      // Fields sharing one text were written in turn; the last one stays.
      const LayoutRow* last = &row;
      while (last + 1 < rows.data() + rows.size() && last[1].offset == row.offset) ++last;
      // Row i was given texts[i % 2], so the index of the last sharing row picks the text. If rows
      // 4 and 5 share an offset, both must read "cd".
      EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + row.offset),
                   texts[(last - rows.data()) % 2]);
    } else {
      // Numbers that share an offset also keep the last value written. With I16 rows 4 and 5 at
      // one offset, both read -29995. The scan only sees sharing rows that stand next to each
      // other in the layout.
      const LayoutRow* last = &row;
      while (last + 1 < rows.data() + rows.size() && last[1].offset == row.offset) ++last;
      EXPECT_EQ(v, ValueForRow(row.kind, int(last - rows.data()))) << "field " << int(row.field);
    }
  }
}

TEST(LayoutEncoder, EveryRowOfEveryTypeRoundTrips) {
  // Types count from 1 and index the reader tables directly, so the upper bound is included.
  for (int type = 1; type <= kHeaderTypeCount; ++type)
    ExpectRoundTrip("header", type, s_pfnHeaderReader[type], HeaderLayout(type));
  for (int type = 1; type <= kTickTypeCount; ++type)
    ExpectRoundTrip("tick", type, s_pfnTickReader[type], TickLayout(type));
}

TEST(LayoutEncoder, IntegersWrapToTheirWidth) {
  Record record;
  const auto header2 = HeaderLayout(2);
  // The field is stored as unsigned 32 bits, so -1 reads back as 2^32 - 1.
  ASSERT_TRUE(WriteField(record.bytes, header2, FIELD_TREND_LETTERS_2, -1));
  EXPECT_EQ(s_pfnHeaderReader[2](record.bytes, FIELD_TREND_LETTERS_2), 4294967295.0);
  // 200 does not fit a signed byte and comes back as 200 - 256 = -56.
  ASSERT_TRUE(WriteField(record.bytes, header2, FIELD_12, 200));  // i8
  EXPECT_EQ(s_pfnHeaderReader[2](record.bytes, FIELD_12), -56.0);
  // The no-value mark is accepted like a number and must come back as the same mark.
  ASSERT_TRUE(WriteField(record.bytes, header2, FIELD_REF_PRICE, NO_VALUE_DOUBLE));
  EXPECT_EQ(s_pfnHeaderReader[2](record.bytes, FIELD_REF_PRICE), NO_VALUE_DOUBLE);
  ASSERT_TRUE(WriteField(record.bytes, header2, FIELD_13, -7.9));  // cut toward zero
  EXPECT_EQ(s_pfnHeaderReader[2](record.bytes, FIELD_13), -7.0);
}

TEST(LayoutEncoder, RefusesWhatItCannotWrite) {
  const auto header2 = HeaderLayout(2);
  // The last value, 1e19, is finite but above the signed 64-bit maximum of about 9.22e18.
  // Converting such a double to that integer type is undefined in C++, so it has to be refused
  // before the conversion.
  const struct {
    const char* name;
    Field field;
    double value;
  } cases[] = {
      {"not in the layout", FIELD_LAST_PRICE, 1},
      {"a text", FIELD_INFO_VOLATILITY_1, 1},
      {"not a number", FIELD_REF_PRICE, std::nan("")},
      {"infinite", FIELD_REF_PRICE, std::numeric_limits<double>::infinity()},
      {"beyond 64 bits", FIELD_REF_PRICE, 1e19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record record;
    EXPECT_FALSE(WriteField(record.bytes, header2, c.field, c.value));
    // A refused write must leave the whole record as it was, not just the field's own bytes.
    for (BYTE b : record.bytes) ASSERT_EQ(b, kBackground);
  }
  EXPECT_FALSE(WriteField(nullptr, header2, FIELD_REF_PRICE, 1));
  EXPECT_FALSE(WriteText(nullptr, header2, FIELD_INFO_VOLATILITY_1, "x", 100));
}

TEST(LayoutEncoder, TextRoom) {
  const struct {
    const char* what;
    std::span<const LayoutRow> layout;
    Field field;
    // Bytes from the text's offset to the next field, NUL included. -1 stands both for a last
    // text, whose room depends on the record's size, and for a field that is no text or is absent.
    int room;
  } cases[] = {
      {"header 2 field 261", HeaderLayout(2), FIELD_INFO_VOLATILITY_1, 16},
      {"header 2 field 466", HeaderLayout(2), FIELD_466, 4},
      {"header 22 field 191", HeaderLayout(22), FIELD_191, 3},
      {"header 18 field 99", HeaderLayout(18), FIELD_99, 4},
      {"header 15 field 481, last", HeaderLayout(15), FIELD_481, -1},
      {"tick 11 field 67, last", TickLayout(11), FIELD_67, -1},
      {"tick 26 field 108", TickLayout(26), FIELD_108, 16},
      {"not a text", HeaderLayout(2), FIELD_REF_PRICE, -1},
      {"not in the layout", TickLayout(1), FIELD_ID, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextRoom(c.layout, c.field), c.room) << c.what;
}

TEST(LayoutEncoder, TextsAreCutToTheirRoom) {
  Record record;
  const auto header22 = HeaderLayout(22);
  // Room 3 holds two letters and the NUL. The result is false because the text was cut, yet the
  // cut text is still stored.
  EXPECT_FALSE(WriteText(record.bytes, header22, FIELD_191, "abcdef", sizeof record.bytes));
  EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + 951), "ab");
  EXPECT_EQ(record.bytes[954], kBackground);  // field 192 untouched
  EXPECT_TRUE(WriteText(record.bytes, header22, FIELD_192, "ABCDEFGHI", sizeof record.bytes));
  EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + 954), "ABCDEFGHI");
  // The last field's room runs to the record's end.
  const auto tick66 = TickLayout(66);
  // The text starts at byte 4 of a record said to be 8 bytes long, which leaves 4 bytes: three
  // digits and the NUL.
  EXPECT_FALSE(WriteText(record.bytes, tick66, FIELD_718, "1234567", 8));
  EXPECT_STREQ(reinterpret_cast<const char*>(record.bytes + 4), "123");
  // With a size of 4 the text's offset is already the end, so not even a NUL fits.
  EXPECT_FALSE(WriteText(record.bytes, tick66, FIELD_718, "x", 4));
}

}  // namespace
