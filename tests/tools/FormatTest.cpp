// The cells of --format csv and json: display texts read as numbers and
// dates, texts quoted and escaped so that a reader gets them back whole.
#include <gtest/gtest.h>

#include "Format.h"

namespace {

using namespace zustock::tool;

TEST(FormatTest, DisplayTextsAsValues) {
  // The result stays text, so "+14.0" gives 14.0 with its trailing zero, while the plus, percent
  // sign and thousands comma go because a JSON number cannot hold them. An eight-digit date needs
  // a real month and day: 20211399 has month 13 and comes back unchanged.
  const struct {
    std::string display;
    CellKind kind;
    Value::Kind expected;
    std::string text;
  } cases[] = {
      {"17353", CellKind::Number, Value::Number, "17353"},
      {"+14.0", CellKind::Number, Value::Number, "14.0"},
      {"-4.17%", CellKind::Number, Value::Number, "-4.17"},
      {"1,234", CellKind::Number, Value::Number, "1234"},
      {"--", CellKind::Number, Value::Null, ""},
      {"", CellKind::Number, Value::Null, ""},
      // No number: kept as the text, never a number it is not.
      {"1.2.3", CellKind::Number, Value::Text, "1.2.3"},
      {"5.", CellKind::Number, Value::Text, "5."},
      {"C", CellKind::Number, Value::Text, "C"},
      {"2021/07/26", CellKind::Date, Value::Text, "2021-07-26"},
      {"20210726", CellKind::Date, Value::Text, "2021-07-26"},
      {"20211399", CellKind::Date, Value::Text, "20211399"},
      {"10:00:00", CellKind::Time, Value::Text, "10:00:00"},
      {"0050", CellKind::Text, Value::Text, "0050"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    const Value v = CellValue(c.kind, c.display);
    EXPECT_EQ(v.kind, c.expected);
    EXPECT_EQ(v.text, c.text);
  }
  EXPECT_EQ(DateValue(20210726).text, "2021-07-26");
  EXPECT_EQ(DateValue(0).kind, Value::Null);
  // 86399 is 23 * 3600 + 59 * 60 + 59, the last second of a day.
  EXPECT_EQ(TimeValue(86399).text, "23:59:59");
  EXPECT_EQ(TimeValue(-1).kind, Value::Null);
}

TEST(FormatTest, TextsQuotedAndEscaped) {
  Records r;
  r.names = {"name", "last", "note"};
  r.rows = {{TextValue("TX, \"big\""), NumberText("17353"), TextValue("a\nb\x01")},
            {TextValue(""), NullValue(), TextValue(" x")}};
  // An empty text is written as a quoted pair and a null as nothing between the commas, so a
  // reader can tell them apart. Control characters stay raw inside the quotes.
  EXPECT_EQ(FormatRecords(Format::Csv, r),
            "name,last,note\n"
            "\"TX, \"\"big\"\"\",17353,\"a\nb\x01\"\n"
            "\"\",,\" x\"\n");
  EXPECT_EQ(FormatRecords(Format::Json, r),
            "[\n {\"name\":\"TX, \\\"big\\\"\",\"last\":17353,\"note\":\"a\\u000ab\\u0001\"},\n"
            " {\"name\":\"\",\"last\":null,\"note\":\" x\"}\n]\n");
  // Column names without rows still give a valid, empty array.
  EXPECT_EQ(FormatRecords(Format::Json, Records{{"a"}, {}}), "[]\n");
  // A streamed row is a complete object on its own line, with no enclosing array, so each line
  // parses alone.
  EXPECT_EQ(StreamRow(Format::Json, {"a", "b"}, {NumberValue(-5), NullValue()}), "{\"a\":-5,\"b\":null}\n");
}

TEST(FormatTest, SnakeNames) {
  // A title that starts with a digit gets a prefix, so 52 becomes field_52.
  const std::pair<std::string, std::string> cases[] = {
      {"change%", "change_pct"}, {"iv%", "iv_pct"}, {"#", "index"}, {"trade date", "trade_date"},
      {"52", "field_52"},        {"Bid Vol", "bid_vol"}};
  for (const auto& [title, name] : cases) EXPECT_EQ(SnakeName(title), name) << title;
}

}  // namespace
