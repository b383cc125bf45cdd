// Rows of the info data documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/InfoRows.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies the rows into plain strings, which gtest can compare and print.
Rows ToRows(const zustock::detail::InfoRowList& list) {
  Rows out;
  for (const auto& row : list) {
    std::vector<std::string> columns;
    for (const CString& s : *row) columns.push_back(s.str());
    out.push_back(columns);
  }
  return out;
}

// The type is the InfoType asked for, and want counts only when ok is true.
struct RowCase {
  const char* name;
  std::string xml;
  int type;
  bool ok;
  Rows want;
};

// Each element without child elements gives one row, led by the values of the groups around it but
// not by those of Data: g1 around (x, y) and z gives {g1, x, y} and {g1, z}. Count fixes the
// number of columns, padding or cutting the attributes. Without it the highest Vn found does, so
// V1 and V3 give three columns, while V101 is not looked at. A Count that reads as zero or less
// leaves a row with no columns, and one above 1000 fails the whole document.
TEST(InfoRows, BuildsRowsFromTheDataElement) {
  const RowCase cases[] = {
      {"flat items", R"(<Root><Data InfoType="12"><I V1="a" V2="b"/><I V1="c"/></Data></Root>)", 12, true,
       {{"a", "b"}, {"c"}}},
      {"declaration first", R"(<?xml version="1.0" encoding="UTF-8"?><Data InfoType="12"><I V1="a"/></Data>)", 12,
       true, {{"a"}}},
      {"groups prefix their items",
       R"(<Data InfoType="4"><G V1="g1"><I V1="x" V2="y"/><I V1="z"/></G><G V1="g2" V2="h"><I V1="w"/></G></Data>)",
       4, true, {{"g1", "x", "y"}, {"g1", "z"}, {"g2", "h", "w"}}},
      {"three levels and a childless group",
       R"(<Data InfoType="4"><A V1="a"><B V1="b"><C V1="c"/></B><B V1="b2"/></A><A V1="lone"/></Data>)", 4, true,
       {{"a", "b", "c"}, {"a", "b2"}, {"lone"}}},
      {"Data's own values are not used", R"(<Data InfoType="4" V1="no" Count="1"><I V1="a"/></Data>)", 4, true,
       {{"a"}}},
      {"Count 3 with only V1", R"(<Data InfoType="4"><I Count="3" V1="a"/></Data>)", 4, true, {{"a", "", ""}}},
      {"Count below the attributes", R"(<Data InfoType="4"><I Count="1" V1="a" V2="b"/></Data>)", 4, true, {{"a"}}},
      {"Count 0", R"(<Data InfoType="4"><I Count="0" V1="a"/></Data>)", 4, true, {{}}},
      {"negative Count", R"(<Data InfoType="4"><I Count="-2" V1="a"/></Data>)", 4, true, {{}}},
      {"Count not a number", R"(<Data InfoType="4"><I Count="x" V1="a"/></Data>)", 4, true, {{}}},
      {"gap without Count", R"(<Data InfoType="4"><I V1="a" V3="c"/></Data>)", 4, true, {{"a", "", "c"}}},
      {"only V0", R"(<Data InfoType="4"><I V0="zero"/></Data>)", 4, true, {{}}},
      {"V101 is beyond the search", R"(<Data InfoType="4"><I V101="far"/></Data>)", 4, true, {{}}},
      {"no attributes", R"(<Data InfoType="4"><I/></Data>)", 4, true, {{}}},
      {"text inside an item", R"(<Data InfoType="4"><I V1="a">text<!-- c --></I></Data>)", 4, true, {{"a"}}},
      {"names do not matter", R"(<Data InfoType="4"><X V1="1"/><Y V1="2"/></Data>)", 4, true, {{"1"}, {"2"}}},
      {"first Data in document order",
       R"(<R><S><Data InfoType="4"><I V1="first"/></Data></S><Data InfoType="4"><I V1="second"/></Data></R>)", 4,
       true, {{"first"}}},
      {"empty Data", R"(<Data InfoType="4"/>)", 4, true, {}},
      {"InfoType read as atoi", R"(<Data InfoType=" 14abc"><I V1="a"/></Data>)", 14, true, {{"a"}}},
      {"Count at the limit", R"(<Data InfoType="4"><I Count="1000"/></Data>)", 4, true,
       {std::vector<std::string>(1000)}},
      {"mismatching InfoType", R"(<Data InfoType="5"><I V1="a"/></Data>)", 4, false, {}},
      {"no InfoType", R"(<Data><I V1="a"/></Data>)", 4, false, {}},
      {"no Data", R"(<Result><I V1="a"/></Result>)", 4, false, {}},
      {"Count beyond the limit", R"(<Data InfoType="4"><I Count="1001"/></Data>)", 4, false, {}},
      {"huge Count", R"(<Data InfoType="4"><G Count="2147483647"><I/></G></Data>)", 4, false, {}},
      {"empty text", "", 4, false, {}},
      {"truncated", R"(<Data InfoType="4"><I V1="a"/><I V1=")", 4, false, {}},
      {"not XML", "Data InfoType=4", 4, false, {}},
      {"unclosed Data", R"(<Data InfoType="4"><I V1="a"/>)", 4, false, {}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    zustock::detail::InfoRowList rows;
    // Success has to replace this row, since want is compared with the whole list. Failure has to
    // leave it, so that a caller keeps its old rows when a document is bad.
    rows.push_back(std::make_unique<CStringArray>());  // stays on failure
    bool ok = zustock::detail::BuildInfoRows(c.xml.data(), c.xml.size(), c.type, rows);
    EXPECT_EQ(ok, c.ok);
    if (ok)
      EXPECT_EQ(ToRows(rows), c.want);
    else
      EXPECT_EQ(rows.size(), 1u);
  }
}

// The length of 10 claims text that is not there, so the pointer itself has to be checked.
TEST(InfoRows, NullTextFails) {
  zustock::detail::InfoRowList rows;
  EXPECT_FALSE(zustock::detail::BuildInfoRows(nullptr, 10, 4, rows));
}

// A deeply nested document must neither exhaust the stack nor lose the
// prefix of the one leaf.
TEST(InfoRows, DeepNestingBuildsOneRow) {
  // The innermost G has no children and is the leaf, so its row holds one value per level, 20000
  // in all. The limit of 1000 applies to the Count of one element, not to the width of the
  // finished row.
  const int depth = 20000;
  std::string xml = R"(<Data InfoType="4">)";
  for (int i = 0; i < depth; ++i) xml += "<G V1=\"g\">";
  for (int i = 0; i < depth; ++i) xml += "</G>";
  xml += "</Data>";
  zustock::detail::InfoRowList rows;
  ASSERT_TRUE(zustock::detail::BuildInfoRows(xml.data(), xml.size(), 4, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->GetSize(), depth);
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so "+3x"
// is 3. Values out of range are held at INT_MAX or INT_MIN, where atoi itself promises nothing,
// and null reads as 0.
TEST(InfoRows, DecimalValueReadsLikeAtoi) {
  const struct {
    const char* in;
    int want;
  } cases[] = {{"12", 12},     {" \t-7", -7},   {"+3x", 3},    {"", 0},
               {"abc", 0},     {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in ? c.in : "(null)");
    EXPECT_EQ(zustock::detail::DecimalValue(c.in), c.want);
  }
}

}  // namespace
