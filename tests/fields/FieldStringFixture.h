#pragma once
// Keys over hand-made quote records for the display-string tests: the
// reference engine serves the record, the built-in tick-size table and a
// host string table are loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "wire/RecordReaders.h"
#include "support/MarketFixture.h"
#include "attr/InfoSource.h"
#include "zustock/StockKey.h"
#include "zustock/platform/Host.h"

namespace zutest {

using FieldBytes = std::vector<std::pair<int, double>>;

// Bytes a header of type `type` needs for every field of its layout (a
// text that ends the layout counted with 16 bytes).
inline int DisplayHeaderExtent(int type) {
  int extent = 0;
  for (const auto& row : zustock::detail::HeaderLayout(type)) {
    const int width = row.kind == zustock::detail::FieldKind::Text ? 16 : zustock::detail::FieldKindWidth(row.kind);
    extent = std::max(extent, row.offset + width);
  }
  return extent;
}

inline std::vector<BYTE> LayoutRecord(std::span<const zustock::detail::LayoutRow> layout, int size,
                                      const FieldBytes& fields) {
  std::vector<BYTE> bytes(size_t(size), 0);
  for (const auto& [field, value] : fields)
    EXPECT_TRUE(zustock::detail::WriteField(bytes.data(), layout, Field(field), value)) << "field " << field;
  return bytes;
}

// Texts the host application supplies.
inline bool HostStrings(UINT id, CString& out) {
  static const std::map<UINT, const char*> texts = {
      {40700, "MKT"}, {40055, "CALL"}, {64612, "LOTS"}, {64613, "SHARES"}};
  auto it = texts.find(id);
  if (it == texts.end()) return false;
  out = it->second;
  return true;
}

class DisplayTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    zustock::detail::FinishLibrary();
    CStockAttr::LoadDefSpreadInfo();
    ZuHostServices host{nullptr, nullptr, HostStrings};
    zuStockSetHostServices(&host);
  }
  void TearDown() override {
    zuStockSetHostServices(nullptr);
    CStockAttr::FreeSpreadInfo();
    zustock::detail::FinishLibrary();
    MarketTest::TearDown();
  }

  // Attributes of a symbol: exchange 1, 2 decimals, tick-size rule 1.
  static BaseAttr Attr(const char* id, int symbolType, int headerType, std::initializer_list<SlotSpec> slots = {}) {
    BaseAttr a = MakeAttr(id, symbolType, slots);
    a.m_nSpreadType = 1;
    a.m_nHeaderType = int16_t(headerType);
    a.m_nHeaderSize = int16_t(DisplayHeaderExtent(headerType));
    return a;
  }

  // Binds key to attr with a quote header of the given fields and texts
  // (offset, text) and the given tick records per tick id.
  void Serve(CStockKey& key, const BaseAttr& attr, const FieldBytes& fields,
             const std::vector<std::pair<int, const char*>>& texts = {},
             const std::vector<std::pair<int, std::vector<BYTE>>>& ticks = {},
             const std::vector<ExtendedAttr>& extAttrs = {}) {
    std::vector<BYTE> header = LayoutRecord(zustock::detail::HeaderLayout(attr.m_nHeaderType), attr.m_nHeaderSize, fields);
    for (const auto& [offset, text] : texts) std::memcpy(header.data() + offset, text, std::strlen(text));
    market().AddSymbol(attr);
    if (!extAttrs.empty()) market().SetExtendedAttrs(attr.m_szID, extAttrs);
    market().SetQuote(attr.m_szID, header.data(), int(header.size()));
    for (const auto& [tickId, record] : ticks) FeedRecords(attr, tickId, record);
    ASSERT_EQ(key.Setup(attr.m_szID, 1, nullptr, "test"), 1);
    key.UpdateQuote();
    ASSERT_TRUE(key.IsQuoteValid());
    for (const auto& [tickId, record] : ticks) key.UpdateTick(tickId, 0, 0);
  }
};

inline ExtendedAttr ExtAttrOf(int id, const char* text) {
  ExtendedAttr a{};
  a.m_nID = int16_t(id);
  std::strncpy(a.m_szText, text, sizeof a.m_szText - 1);
  return a;
}

// One row of a display table: field and mode -> text and result.
struct Shown {
  int field;
  int mode;
  const char* text;
  long result;
};

inline void ExpectShown(const CStockKey& key, std::initializer_list<Shown> rows) {
  for (const Shown& row : rows) {
    SCOPED_TRACE(testing::Message() << "field " << row.field << " mode " << row.mode);
    CString text("unset");
    const long r = key.GetFieldString(Field(row.field), text, row.mode);
    EXPECT_STREQ(text, row.text);
    EXPECT_EQ(r, row.result);
  }
}

}  // namespace zutest
