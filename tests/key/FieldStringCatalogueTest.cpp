// Every catalogue id (and the info-service ids outside it) in every mode,
// on keys with and without a quote record, of the symbol types with roads
// of their own: nothing crashes or reads outside a record, and a field
// without a value shows "--" or the empty text.
#include <set>
#include <string>

#include "fields/FieldStringFixture.h"

namespace {

using zutest::DisplayTest;
using zutest::ExtAttrOf;
using zutest::LayoutRecord;

// Ids the display roads know that the catalogue does not list.
constexpr int kInfoOnlyIds[] = {230, 305, 310, 312, 313, 372, 452, 484, 877, 878};

// Fields whose texts come from the attributes, shown without a number.
const std::set<int> kAttributeTexts = {1, 2, 155, 156, 157, 164, 184, 182, 183};

void WalkCatalogue(const CStockKey& key, const char* what) {
  std::vector<int> ids;
  for (const auto& run : zustock::kFieldIdRanges)
    for (int id = run.first; id <= run.last; ++id) ids.push_back(id);
  ids.insert(ids.end(), std::begin(kInfoOnlyIds), std::end(kInfoOnlyIds));
  ids.push_back(0);
  ids.push_back(-1);
  ids.push_back(100000);
  for (int id : ids) {
    for (int mode : {-1, 0, 1, 2, 3}) {
      CString text;
      const long r = key.GetFieldString(Field(id), text, mode);
      if (r != NO_VALUE || kAttributeTexts.count(id) || mode < 0 || mode > 2) continue;
      // Texts shown without a number: "0" of field 16, the derived
      // warrant texts and amplitude, a character of the status field.
      if (id == 16 || id == 151 || id == 213 || id == 225 || id == 374 || id == 208) continue;
      EXPECT_TRUE(text == "--" || text.IsEmpty()) << what << ": field " << id << " mode " << mode << " shows \""
                                                  << text.GetString() << "\" without a value";
    }
    CString text("unset");
    key.GetDoubleFieldString(Field(id), text);
    key.GetServerStockInfoString(Field(id), text);
    for (int tickId : {1, 2, 39, 58})
      for (int index : {-1, 0, 1, 5}) {
        key.GetTickFieldString(tickId, index, Field(id), text, 0);
        key.GetDoubleTickFieldString(tickId, index, Field(id), text, 0);
      }
  }
}

class CatalogueWalkTest : public DisplayTest {
 protected:
  void Walk(const char* id, int symbolType, int subType, int exchange, int headerType, int headerSize,
            bool withQuote, std::vector<ExtendedAttr> attrs = {}) {
    SCOPED_TRACE(id);
    BaseAttr attr = Attr(id, symbolType, headerType, {{1, 1, 29, true}, {39, 35, 20, false}, {58, 58, 76, false}});
    attr.m_nSubType = int16_t(subType);
    attr.m_nExchID = int16_t(exchange);
    attr.m_nLotSize = 1000;
    if (headerSize > 0) attr.m_nHeaderSize = int16_t(headerSize);
    CStockKey key;
    if (withQuote) {
      // Every byte 0x11: every field has a value, every text runs to its end.
      std::vector<BYTE> header(size_t(attr.m_nHeaderSize), 0x11);
      market().AddSymbol(attr);
      market().SetExtendedAttrs(attr.m_szID, attrs);
      market().SetQuote(attr.m_szID, header.data(), int(header.size()));
      std::vector<BYTE> trade(29, 0x11);
      market().AppendTicks(attr.m_szID, 1, trade.data(), 1);
      std::vector<BYTE> named(20, 'A');  // a record text without its NUL
      market().AppendTicks(attr.m_szID, 39, named.data(), 1);
      ASSERT_EQ(key.Setup(attr.m_szID, 1, nullptr, "test"), 1);
      key.UpdateQuote();
      key.UpdateTick(39, 0, 0);
      key.UpdateTick(1, 0, 0);
      ASSERT_TRUE(key.IsQuoteValid());
    } else {
      market().AddSymbol(attr);
      ASSERT_EQ(key.Setup(attr.m_szID, 1, nullptr, "test"), 1);
    }
    WalkCatalogue(key, id);
    market().Reset();
  }
};

TEST_F(CatalogueWalkTest, KeysWithoutAQuoteRecord) {
  Walk("N1.TW", 1, 0, 1, 2, 0, false);
  Walk("N12.TW", 12, 0, 1, 5, 0, false);
  Walk("N2.TW", 1, 2, 1, 2, 0, false, {ExtAttrOf(101, "V2='0.5' V3='45' V4='P'")});
}

TEST_F(CatalogueWalkTest, KeysWithQuoteRecordsOfEveryKind) {
  Walk("Q1.TW", 1, 0, 1, 2, 0, true);
  Walk("Q1S.TW", 1, 0, 1, 2, 64, true);     // a header cut short of its layout
  Walk("Q15.TW", 15, 0, 1, 15, 0, true);    // texts that end the layout
  Walk("Q12.TW", 12, 0, 1, 5, 0, true);
  Walk("Q602.TW", 12, 602, 1, 5, 0, true);
  Walk("Q16.SG", 16, 0, 12, 22, 0, true, {ExtAttrOf(8, "V1='0'")});
  Walk("Q16.HK", 16, 0, 7, 2, 0, true, {ExtAttrOf(8, "V1='9'")});
  Walk("Q6.TW", 6, 1, 1, 9, 0, true);
  Walk("Q9.TW", 9, 0, 1, 3, 0, true);
  Walk("Q17.FX", 17, 0, 1, 12, 0, true);
  Walk("Q27.TW", 27, 0, 3, 27, 0, true);
  Walk("QW.TW", 1, 2, 1, 2, 0, true, {ExtAttrOf(101, "V2='0.5' V3='45' V4='C' V5='20991231'")});
}

}  // namespace
