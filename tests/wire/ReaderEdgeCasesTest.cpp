// The readers' edge cases: prologue-only types, header type 27's own
// prologue, the two widths of field 168, text addresses, shared values and
// fields a type does not carry.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "wire/RecordReaders.h"
#include "wire/RecordBytes.h"

namespace {
using namespace readers_test;
using namespace zustock::detail;

// These helpers copy bytes instead of storing through a typed pointer, because fields lie at odd
// offsets such as 5, 11 and 15, where a direct store would be misaligned.
void PutI32(BYTE* p, int32_t v) { std::memcpy(p, &v, 4); }
void PutI16(BYTE* p, int16_t v) { std::memcpy(p, &v, 2); }
void PutF64(BYTE* p, double v) { std::memcpy(p, &v, 8); }

TEST(ReaderEdgeCases, PrologueOnlyTypesAnswerFourFields) {
  Record record;
  // The prologue is packed without gaps: four bytes at 0, one at 4, four at 5, two at 9 and four
  // at 11.
  PutI32(record.bytes + 0, 1700000000);
  record.bytes[4] = '4';
  PutI32(record.bytes + 5, 133);
  PutI16(record.bytes + 9, -2);
  PutI32(record.bytes + 11, 11);
  for (int type : {7, 14, 17, 20}) {
    SCOPED_TRACE(type);
    const RecordReader read = s_pfnHeaderReader[type];
    EXPECT_EQ(read(record.bytes, FIELD_TRADE_TIME), 1700000000.0);
    EXPECT_EQ(read(record.bytes, FIELD_STATUS), double('4'));
    EXPECT_EQ(read(record.bytes, FIELD_133), 133.0);
    EXPECT_EQ(read(record.bytes, FIELD_532), 11.0);
    EXPECT_EQ(read(record.bytes, FIELD_4), NO_VALUE_DOUBLE);
    EXPECT_EQ(read(record.bytes, FIELD_REF_PRICE), NO_VALUE_DOUBLE);
  }
  // The same bytes read as type 1 do give field 4, so the missing value in the loop comes from the
  // type and not from the record.
  EXPECT_EQ(s_pfnHeaderReader[1](record.bytes, FIELD_4), -2.0);
}

TEST(ReaderEdgeCases, HeaderType27HasItsOwnPrologue) {
  // Type 27 carries no field 4, and what follows sits two bytes earlier than in type 2: field 532
  // at 9 instead of 11, the reference price at 13 instead of 15.
  Record own;
  PutI32(own.bytes + 9, 532);
  PutI32(own.bytes + 13, 6000);
  const RecordReader read = s_pfnHeaderReader[27];
  EXPECT_EQ(read(own.bytes, FIELD_532), 532.0);
  EXPECT_EQ(read(own.bytes, FIELD_REF_PRICE), 6000.0);
  EXPECT_EQ(read(own.bytes, FIELD_4), NO_VALUE_DOUBLE);
  // Every other header type: 532 at byte 11, field 6 at byte 15.
  Record other;
  PutI32(other.bytes + 11, 999);
  PutI32(other.bytes + 15, 7000);
  EXPECT_EQ(s_pfnHeaderReader[2](other.bytes, FIELD_532), 999.0);
  EXPECT_EQ(s_pfnHeaderReader[2](other.bytes, FIELD_REF_PRICE), 7000.0);
}

TEST(ReaderEdgeCases, NullRecordReadsNoValue) {
  // Type 27 is checked on its own because its prologue differs from the other header types, so its
  // null check must hold separately.
  EXPECT_EQ(s_pfnHeaderReader[27](nullptr, FIELD_TRADE_TIME), NO_VALUE_DOUBLE);
  EXPECT_EQ(s_pfnHeaderReader[2](nullptr, FIELD_TRADE_TIME), NO_VALUE_DOUBLE);
  EXPECT_EQ(s_pfnTickReader[1](nullptr, FIELD_TICK_TIME), NO_VALUE_DOUBLE);
}

TEST(ReaderEdgeCases, Field168UnsignedExceptInType21) {
  const struct {
    int type;
    int offset;
    double want;
  } cases[] = {
      {2, 208, 4294967295.0}, {15, 211, 4294967295.0}, {22, 291, 4294967295.0},
      {23, 211, 4294967295.0}, {21, 279, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Record record;
    // Four bytes of 0xFF tell the two kinds apart: 4294967295 when read unsigned, -1 when read
    // signed.
    std::memset(record.bytes + c.offset, 0xFF, 4);
    const double v = s_pfnHeaderReader[c.type](record.bytes, FIELD_TREND_LETTERS_2);
    EXPECT_EQ(v, c.want);
  }
}

TEST(ReaderEdgeCases, NoValueMarkReadsAsNoValue) {
  Record record;
  // The smallest 32-bit integer is the stored mark for a missing value. The reader turns it into
  // NO_VALUE_DOUBLE, and cutting that to long must give NO_VALUE, so callers can test either form.
  PutI32(record.bytes + 15, INT32_MIN);
  EXPECT_EQ(s_pfnHeaderReader[1](record.bytes, FIELD_REF_PRICE), NO_VALUE_DOUBLE);
  EXPECT_EQ(long(s_pfnHeaderReader[1](record.bytes, FIELD_REF_PRICE)), NO_VALUE);
}

TEST(ReaderEdgeCases, DoublesComeAsStored) {
  Record record;
  // Exact equality is meant here. 0.1 would change if it passed through a float, and -1.25e300 is
  // far outside a float's range.
  PutF64(record.bytes + 1456, 0.1);
  EXPECT_EQ(s_pfnHeaderReader[2](record.bytes, FIELD_INNER_VALUE), 0.1);
  PutF64(record.bytes + 4, -1.25e300);
  EXPECT_EQ(s_pfnTickReader[78](record.bytes, FIELD_976), -1.25e300);
}

TEST(ReaderEdgeCases, TextFieldIsItsAddressInTheRecord) {
  Record record;
  std::strcpy(reinterpret_cast<char*>(record.bytes + 240), "25.5%");
  const double v = s_pfnHeaderReader[2](record.bytes, FIELD_INFO_VOLATILITY_1);
  EXPECT_EQ(v, double(reinterpret_cast<uintptr_t>(record.bytes + 240)));
  // The address survives the double, as field access truncates it to long.
  ASSERT_LT(reinterpret_cast<uintptr_t>(record.bytes), uintptr_t(1) << 53);
  // Going back through long needs a long as wide as a pointer; a 32-bit long would cut the
  // address.
  const char* text = reinterpret_cast<const char*>(long(v));
  EXPECT_EQ(text, reinterpret_cast<const char*>(record.bytes + 240));
  EXPECT_STREQ(text, "25.5%");
  // Room up to field 262 at byte 256.
  EXPECT_EQ(TextRoom(HeaderLayout(2), FIELD_INFO_VOLATILITY_1), 16);
}

TEST(ReaderEdgeCases, HeapTextAddressSurvivesTheDouble) {
  // The parentheses zero the buffer. The text's four bytes at 1777 lie well inside the 2048. The
  // value read is a bare address that owns nothing, so it must be used before the delete below.
  auto* heap = new BYTE[2048]();
  std::strcpy(reinterpret_cast<char*>(heap + 1777), "abc");
  const double v = s_pfnHeaderReader[2](heap, FIELD_821);
  EXPECT_STREQ(reinterpret_cast<const char*>(long(v)), "abc");
  delete[] heap;
}

TEST(ReaderEdgeCases, SharedValuesAndSingleFieldTicks) {
  Record record;
  // Several fields may answer from one stored value: in tick type 68, byte 0 serves both the tick
  // time and field 862, and byte 24 serves three fields, each giving 66, the code of 'B'.
  PutI32(record.bytes + 0, 34200);
  record.bytes[24] = 'B';
  const RecordReader tick68 = s_pfnTickReader[68];
  EXPECT_EQ(tick68(record.bytes, FIELD_TICK_TIME), 34200.0);
  EXPECT_EQ(tick68(record.bytes, FIELD_862), 34200.0);
  for (Field f : {FIELD_TICK_INOUT, FIELD_865, FIELD_871}) EXPECT_EQ(tick68(record.bytes, f), 66.0);
  // Type 31 reads its price from byte 0, where type 68 keeps the time, so the same 34200 comes
  // back as a price and there is no time.
  const RecordReader tick31 = s_pfnTickReader[31];
  EXPECT_EQ(tick31(record.bytes, FIELD_LAST_PRICE), 34200.0);
  EXPECT_EQ(tick31(record.bytes, FIELD_TICK_TIME), NO_VALUE_DOUBLE);
  // Header type 18 and tick type 11 share a text between fields 67 and 99.
  EXPECT_EQ(s_pfnHeaderReader[18](record.bytes, FIELD_67), s_pfnHeaderReader[18](record.bytes, FIELD_99));
  // A text's value depends only on where it lies, so no text has to be put at byte 20 first.
  EXPECT_EQ(s_pfnTickReader[11](record.bytes, FIELD_99), double(reinterpret_cast<uintptr_t>(record.bytes + 20)));
}

TEST(ReaderEdgeCases, Tick74VolatilityPair) {
  Record record;
  // Each value repeats its field id, so swapped offsets would show at once.
  PutF64(record.bytes + 20, 929.5);
  PutF64(record.bytes + 28, 930.5);
  EXPECT_EQ(s_pfnTickReader[74](record.bytes, FIELD_929), 929.5);
  EXPECT_EQ(s_pfnTickReader[74](record.bytes, FIELD_930), 930.5);
}

// A type answers the fields of its rows and NO_VALUE for every other id,
// whatever the record holds.
void ExpectOnlyLayoutFields(const char* what, int type, RecordReader read,
                            std::span<const LayoutRow> rows) {
  SCOPED_TRACE(testing::Message() << what << " type " << type);
  Record record;
  // Starts below zero and ends past the largest id, so both edges of the id range are tried.
  for (int id = -3; id <= zustock::kMaxFieldId + 3; ++id) {
    if (FindLayoutRow(rows, Field(id)) != nullptr) continue;
    ASSERT_EQ(read(record.bytes, Field(id)), NO_VALUE_DOUBLE) << "field " << id;
  }
  // The extreme ids catch a reader that does arithmetic on the id or indexes a table before
  // checking its range.
  EXPECT_EQ(read(record.bytes, Field(INT_MAX)), NO_VALUE_DOUBLE);
  EXPECT_EQ(read(record.bytes, Field(INT_MIN)), NO_VALUE_DOUBLE);
  // The reverse check: each field of the layout must answer. It works on an unwritten record
  // because the background bytes do not form the no-value mark; four of them read as 1515870810.
  for (const LayoutRow& row : rows)
    EXPECT_NE(read(record.bytes, row.field), NO_VALUE_DOUBLE) << "field " << int(row.field);
}

TEST(ReaderEdgeCases, FieldsNotCarriedReadNoValue) {
  for (int type = 1; type <= kHeaderTypeCount; ++type)
    ExpectOnlyLayoutFields("header", type, s_pfnHeaderReader[type], HeaderLayout(type));
  for (int type = 1; type <= kTickTypeCount; ++type)
    ExpectOnlyLayoutFields("tick", type, s_pfnTickReader[type], TickLayout(type));
}

}  // namespace
