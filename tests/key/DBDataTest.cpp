// Database blocks: documents of the engine parsed into dated rows of
// values, the reload rules, and the reads of the host.
#include <string>
#include <vector>

#include "LiveData.h"

using namespace zutest;

namespace {

// Each test hands the engine an XML document for one symbol, lets the key load it as a block of a
// given type and compares the rows the key then returns. Blocks are kept per type on the key, and
// a new document either replaces the date and rows together or leaves both alone. Reading a block
// also registers its type, so the order of reads, updates and notifications matters in some tests.
class DBDataTest : public MarketTest {
 protected:
  // The symbol has to be known to the market before Setup, which would otherwise fail.
  void SetUp() override {
    MarketTest::SetUp();
    market().AddSymbol(MakeAttr("2330.TW"));
    ASSERT_EQ(key.Setup("2330.TW"), 1);
  }
  // Stores the document and loads it by a direct call, so these tests do not depend on the
  // notification path.
  void Deliver(int type, const std::string& xml) {
    market().SetDBData("2330.TW", type, xml);
    key.UpdateDBData(DBType(type), "");
  }
  // Every row as "date:v1|v2…", "null" for an empty slot.
  std::vector<std::string> Rows(int type) {
    std::vector<std::string> out;
    for (int i = 0; i < key.GetDBItemCount(DBType(type), ""); ++i) {
      const CStringArray* values = key.GetDBItemStringArrayAt(DBType(type), i, "");
      if (!values) {
        // A slot without values must also report no date, and that is checked here because "null"
        // would hide it.
        EXPECT_EQ(key.GetDBItemDateAt(DBType(type), i, ""), 0);
        out.push_back("null");
        continue;
      }
      std::string row = std::to_string(key.GetDBItemDateAt(DBType(type), i, "")) + ":";
      for (int k = 0; k < values->GetSize(); ++k) row += (k ? "|" : "") + std::string(values->GetAt(k));
      out.push_back(row);
    }
    return out;
  }
  using Rows_ = std::vector<std::string>;

  CStockKey key;
};

// A date on the Date element belongs to the block and its rows report 0, even the one with its own
// D='1'. Without that element the block date is 0 and each row reports its own D.
TEST_F(DBDataTest, DocumentsGiveTheirRowsAndDate) {
  const struct {
    const char* name;
    const char* xml;
    long date;
    std::vector<std::string> rows;
  } cases[] = {
      {"dated rows", "<R><Data DBType='8'><Date V='20210817'><I V1='a' V2='b'/><I V1='c' D='1'/></Date></Data></R>",
       20210817, {"0:a|b", "0:c"}},
      {"rows with their own dates", "<Data DBType='8'><I D='20210816' V1='x'/><I D='20210817' V1='y' V2='z'/></Data>",
       0, {"20210816:x", "20210817:y|z"}},
      {"values stop at the first missing one", "<Data DBType='8'><I V1='1' V2='2' V4='4'/><I V2='2'/><I V1=''/></Data>",
       0, {"0:1|2", "null", "null"}},
      {"text between rows is a row without values", "<Data DBType='8'>t<I V1='1'/></Data>", 0, {"null", "0:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(8, c.xml);
    EXPECT_EQ(key.GetDBDataDate(DBType(8), ""), c.date);
    EXPECT_EQ(Rows(8), c.rows);
  }
  // The last case left two rows, so -1 and 2 are the indexes just outside them. They answer null
  // and 0.
  EXPECT_EQ(key.GetDBItemStringArrayAt(DBType(8), -1, ""), nullptr);
  EXPECT_EQ(key.GetDBItemDateAt(DBType(8), 2, ""), 0);
}

TEST_F(DBDataTest, DocumentsThatChangeNothing) {
  const char* kGood = "<Data DBType='8'><Date V='20210817'><I V1='kept'/></Date></Data>";
  const struct {
    const char* name;
    const char* xml;  // null: the engine has no document
  } cases[] = {
      {"no document", nullptr},
      {"not XML", "<Data DBType='8'><I V1='x'/>"},
      {"another type", "<Data DBType='7'><I V1='x'/></Data>"},
      {"no type", "<Data><I V1='x'/></Data>"},
      {"no data element", "<Other DBType='8'><I V1='x'/></Other>"},
      {"a date without V", "<Data DBType='8'><Date><I V1='x'/></Date></Data>"},
      {"an empty date", "<Data DBType='8'><Date V=''><I V1='x'/></Date></Data>"},
      {"no rows", "<Data DBType='8'><Date V='20210818'/></Data>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads a good block before every case, so each one starts from the same date and row.
    Deliver(8, kGood);
    market().SetDBData("2330.TW", 8, c.xml ? c.xml : "");
    key.UpdateDBData(DBType(8), "");
    // The last case carries the date 20210818 but no rows. The block still reports 20210817, so a
    // date is not taken over without rows to go with it.
    EXPECT_EQ(key.GetDBDataDate(DBType(8), ""), 20210817);
    EXPECT_EQ(Rows(8), Rows_{"0:kept"});
  }
}

TEST_F(DBDataTest, TypeOneIsNotReloadedForTheDateItHolds) {
  Deliver(1, "<Data DBType='1'><Date V='20210817'><I V1='first'/></Date></Data>");
  // Same date but other text, so a reload would show as "second".
  Deliver(1, "<Data DBType='1'><Date V='20210817'><I V1='second'/></Date></Data>");
  EXPECT_EQ(Rows(1), Rows_{"0:first"});
  Deliver(1, "<Data DBType='1'><Date V='20210818'><I V1='third'/></Date></Data>");
  EXPECT_EQ(Rows(1), Rows_{"0:third"});
  // Any other type is rebuilt whatever its date.
  Deliver(2, "<Data DBType='2'><Date V='20210817'><I V1='first'/></Date></Data>");
  Deliver(2, "<Data DBType='2'><Date V='20210817'><I V1='second'/></Date></Data>");
  EXPECT_EQ(Rows(2), Rows_{"0:second"});
}

// A type-1 document without a date must load, though its "no date" equals
// the 0 of a block never read.
TEST_F(DBDataTest, AnUndatedTypeOneDocumentLoads) {
  Deliver(1, "<Data DBType='1'><I D='20210817' V1='a'/></Data>");
  EXPECT_EQ(Rows(1), Rows_{"20210817:a"});
  // Loads once more now that the block holds rows but still no date: two missing dates must not
  // count as the same date.
  Deliver(1, "<Data DBType='1'><I D='20210818' V1='b'/></Data>");
  EXPECT_EQ(Rows(1), Rows_{"20210818:b"});
}

TEST_F(DBDataTest, BlockTextAndRelease) {
  CString text = "untouched";
  EXPECT_EQ(key.GetDBBlockData(DBType(5), text, ""), 0);
  EXPECT_EQ(text, "untouched");
  // The text of nested elements is joined in document order and their tags are dropped: head, bold
  // and tail become one string.
  Deliver(5, "<R><BlockData>head <b>bold</b> tail</BlockData><Data DBType='5'><I V1='v'/></Data></R>");
  EXPECT_EQ(key.GetDBBlockData(DBType(5), text, ""), 1);
  EXPECT_EQ(text, "head bold tail");
  // A later document without a block element keeps the text.
  Deliver(5, "<Data DBType='5'><I V1='w'/></Data>");
  EXPECT_EQ(key.GetDBBlockData(DBType(5), text, ""), 1);
  // This empties the rows only. The block text lives on until the whole key is released.
  key.ReleaseDBData(DBType(5), "");
  EXPECT_EQ(key.GetDBItemCount(DBType(5), ""), 0);
  EXPECT_EQ(key.GetDBBlockData(DBType(5), text, ""), 1);
  // Release forgets the text as well: the key may serve another symbol next.
  key.Release();
  ASSERT_EQ(key.Setup("2330.TW"), 1);
  EXPECT_EQ(key.GetDBBlockData(DBType(5), text, ""), 0);
}

TEST_F(DBDataTest, ReadsRegisterTheirTypeOnlyOnABoundKey) {
  // There is no document of type 9, so the count is 0, but asking for it has registered the type.
  EXPECT_EQ(key.GetDBItemCount(DBType(9), ""), 0);
  EXPECT_EQ(key.IsDBDataTypeAdded(DBType(9)), 1);
  // Types 51 and 0 answer 0 without being registered, which is why the total at the end is a
  // single registration.
  EXPECT_EQ(key.GetDBItemCount(DBType(51), ""), 0);
  EXPECT_EQ(key.GetDBItemCount(DBType(0), ""), 0);
  CStockKey unbound;
  EXPECT_EQ(unbound.GetDBItemCount(DBType(9), ""), 0);
  EXPECT_EQ(unbound.GetDBDataDate(DBType(9), ""), 0);
  // The one call is for type 9 on the bound key. The unbound key has no symbol to register a type
  // for.
  EXPECT_EQ(Calls("VQSymbolAddDBData"), 1);
}

TEST_F(DBDataTest, TheNotificationReloadsTheBlock) {
  market().SetDBData("2330.TW", 4, "<Data DBType='4'><I V1='n'/></Data>");
  // The type is not registered yet, so the notification is not taken. The read on the next line
  // registers it and loads the document, and after that the same notification answers 1 and brings
  // in the new row.
  EXPECT_EQ(key.OnVQSDataNotify(8, AsLParam(vq::notify::DBData("2330.TW", 4))), 0);  // not registered before
  EXPECT_EQ(Rows(4), Rows_{"0:n"});
  market().SetDBData("2330.TW", 4, "<Data DBType='4'><I V1='m'/></Data>");
  EXPECT_EQ(key.OnVQSDataNotify(8, AsLParam(vq::notify::DBData("2330.TW", 4))), 1);
  EXPECT_EQ(Rows(4), Rows_{"0:m"});
}

}  // namespace
