// The XML text reader and the object layer over pugixml.
#include <gtest/gtest.h>

#include "engine/XmlKit.h"
#include "engine/XmlUtilProc.h"

namespace {

// The IDs hold both kinds of quote, XPath operators and nothing at all, so that each can be looked
// up as plain text. V1 differs in every item and so tells which one matched.
const char kInfoTable[] =
    "<Result><Symbol>"
    "<Item ID=\"2330.TW\" V1=\"TSMC\" V2=\"12\"/>"
    "<Item ID=\"O'Neil\" V1=\"apostrophe\"/>"
    "<Item ID='a\"b' V1=\"quote\"/>"
    "<Item ID=\"x' or '1'='1\" V1=\"injection lookalike\"/>"
    "<Item ID=\"\" V1=\"empty id\"/>"
    "</Symbol></Result>";

TEST(XMLUtilProc, ReadsAttributesByXPath) {
  CXMLUtilProc xml;
  ASSERT_NE(xml.fnLoadXML(kInfoTable), 0);
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = '2330.TW']/@V1"), "TSMC");
  // A missing attribute and, on the next line, a missing item both read as "", so a caller can't
  // tell them apart by the result.
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = '2330.TW']/@V9"), "");
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = '1101.TW']/@V1"), "");
  // This query yields a number, not a node, and comes back as text.
  EXPECT_EQ(xml.fnGetNodeValue("count(/Result/Symbol/Item)"), "5");
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = '"), "") << "a broken query does not throw";
  EXPECT_EQ(xml.fnGetNodeValue(""), "");
}

TEST(XMLUtilProc, MalformedTextFailsAndLeavesAnEmptyDocument) {
  CXMLUtilProc xml;
  // A good document is loaded first. The lookup after the failed load then shows that the old tree
  // is gone and no stale TSMC can be read.
  ASSERT_NE(xml.fnLoadXML(kInfoTable), 0);
  EXPECT_EQ(xml.fnLoadXML("<Result><Symbol><Item ID=\"1\"></Symbol>"), 0);
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = '2330.TW']/@V1"), "");
  EXPECT_EQ(xml.fnLoadXML(""), 0);
}

TEST(XMLUtilProc, VariablesKeepAnIdALiteral) {
  CXMLUtilProc xml;
  ASSERT_NE(xml.fnLoadXML(kInfoTable), 0);
  // The id is bound to $id instead of being pasted between quotes. Pasted, x' or '1'='1 would give
  // [@ID = 'x' or '1'='1'], which is true for every item, and the answer would be the first one,
  // TSMC.
  const CString query = "/Result/Symbol/Item[@ID = $id]/@V1";
  struct {
    std::string id;
    const char* want;
  } cases[] = {
      {"2330.TW", "TSMC"},
      {"O'Neil", "apostrophe"},
      {"a\"b", "quote"},
      {"x' or '1'='1", "injection lookalike"},
      {"' or '1'='1", ""},
      {"", "empty id"},
      {"2330.tw", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // An empty id is a real value that matches ID="", and the comparison is case-sensitive, so
    // 2330.tw finds nothing.
    EXPECT_EQ(xml.fnGetNodeValue(query, {{"id", c.id}}), c.want);
  }
  EXPECT_EQ(xml.fnGetNodeValue(query, {}), "") << "an unbound variable does not compile";
  // A variable that the query doesn't use does no harm.
  EXPECT_EQ(xml.fnGetNodeValue("/Result/Symbol/Item[@ID = $id]/@V2", {{"id", "2330.TW"}, {"unused", "x"}}), "12");
}

// The first Spread has child rules for the list tests. The second has one attribute for each way a
// text can pass or fail as an int.
const char kSpreadTable[] =
    "<Result><SpreadTable>"
    "<Spread Type=\"1\" DP=\"2\" Step=\"0\">"
    "<Rule Min=\"0\" Max=\"1000\" Step=\"1\"/><Rule Min=\"1000\" Max=\"-1\" Step=\"5\"/>"
    "</Spread>"
    "<Spread Type=\" 7 \" DP=\"+3\" Step=\"abc\" Base=\"12abc\" Big=\"2147483648\" Top=\"2147483647\"/>"
    "</SpreadTable></Result>";

TEST(PugiXml, DocumentNodesAndLists) {
  CPugiXmlDocument doc;
  // The length leaves out the literal's closing NUL.
  ASSERT_TRUE(doc.LoadXml(kSpreadTable, sizeof kSpreadTable - 1));
  CPugiXmlNode table = doc.SelectSingleNode("/Result/SpreadTable", nullptr);
  ASSERT_FALSE(table.Empty());
  // The query has no leading slash, so it runs from the table node and finds its direct children.
  CPugiXmlNodeList spreads = table.SelectNodes("Spread", nullptr);
  ASSERT_FALSE(spreads.Empty());
  ASSERT_EQ(spreads.Size(), 2u);
  std::vector<int> types;
  for (const pugi::xpath_node* it = spreads.Begin(); it != spreads.End(); ++it) {
    types.push_back(CPugiXmlUtil::GetAttr_Int(CPugiXmlNodeList::GetNode(it), "Type", -1));
  }
  // The list keeps document order, and " 7 " is read as 7.
  EXPECT_EQ(types, (std::vector<int>{1, 7}));
  CPugiXmlNodeList rules = CPugiXmlNodeList::GetNode(spreads.Begin()).SelectNodes("Rule", nullptr);
  ASSERT_EQ(rules.Size(), 2u);
  EXPECT_EQ(CPugiXmlUtil::GetAttr_Int(CPugiXmlNodeList::GetNode(rules.Begin() + 1), "Max", 0), -1);

  EXPECT_TRUE(doc.SelectSingleNode("/Result/Missing", nullptr).Empty());
  // The path does match, but the wrapper holds elements, so an attribute result comes back empty.
  EXPECT_TRUE(doc.SelectSingleNode("/Result/SpreadTable/Spread/@Type", nullptr).Empty()) << "an attribute";
  EXPECT_TRUE(doc.SelectSingleNode("/Result[", nullptr).Empty()) << "a broken query does not throw";
  EXPECT_TRUE(table.SelectNodes("Spread[", nullptr).Empty());
  EXPECT_TRUE(table.SelectNodes("count(Spread)", nullptr).Empty()) << "not a node set";
  // A null list entry gives an empty node, and a query on an empty node gives an empty list, so
  // such calls can be chained without a check in between.
  EXPECT_TRUE(CPugiXmlNodeList::GetNode(nullptr).Empty());
  EXPECT_TRUE(CPugiXmlNode().SelectNodes("Spread", nullptr).Empty());
}

TEST(PugiXml, GetAttrIntFallsBackToTheDefault) {
  CPugiXmlDocument doc;
  ASSERT_TRUE(doc.LoadXml(kSpreadTable, sizeof kSpreadTable - 1));
  CPugiXmlNode spread = doc.SelectSingleNode("/Result/SpreadTable/Spread[2]", nullptr);
  ASSERT_FALSE(spread.Empty());
  struct {
    const char* name;
    int want;
  } cases[] = {
      {"Type", 7},         // blanks around the number
      {"DP", 3},           // leading '+'
      {"Step", -1},        // not a number
      {"Base", -1},        // trailing text
      {"Big", -1},         // beyond int
      {"Top", 2147483647},
      {"Absent", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CPugiXmlUtil::GetAttr_Int(spread, c.name, -1), c.want);
  }
  // With no node at all the caller's default comes back, here 42, so that it can't be mixed up
  // with the -1 above.
  EXPECT_EQ(CPugiXmlUtil::GetAttr_Int(CPugiXmlNode(), "Type", 42), 42);
  // The string getter returns the text that the int getter refused. Its default is for an absent
  // attribute.
  EXPECT_EQ(CPugiXmlUtil::GetAttr_String(spread, "Step", "d"), "abc");
  EXPECT_EQ(CPugiXmlUtil::GetAttr_String(spread, "Absent", "d"), "d");
}

TEST(PugiXml, MalformedOrNullTextFails) {
  CPugiXmlDocument doc;
  const char broken[] = "<Result><SpreadTable></Result>";
  EXPECT_FALSE(doc.LoadXml(broken, sizeof broken - 1));
  EXPECT_TRUE(doc.SelectSingleNode("/Result", nullptr).Empty());
  EXPECT_FALSE(doc.LoadXml(nullptr, 10));
  // Eight bytes are just "<Result>", a start tag without its end, so the parse fails although the
  // full text is well formed.
  EXPECT_TRUE(doc.LoadXml(kSpreadTable, 8) == false) << "only the given length is parsed";
}

}  // namespace
