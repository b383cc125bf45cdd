#pragma once
// Keys with hand-made quote records, for the field-access tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "wire/RecordReaders.h"
#include "support/MarketFixture.h"
#include "attr/InfoSource.h"
#include "zustock/StockKey.h"

namespace zutest {

using FieldValues = std::vector<std::pair<int, double>>;

// A record of `size` zero bytes with the given fields written by the
// layout of header type (or tick type) `type`.
inline std::vector<BYTE> HeaderRecord(int type, int size, const FieldValues& fields) {
  std::vector<BYTE> bytes(size_t(size), 0);
  for (const auto& [field, value] : fields)
    EXPECT_TRUE(zustock::detail::WriteField(bytes.data(), zustock::detail::HeaderLayout(type), Field(field), value))
        << "header type " << type << " field " << field;
  return bytes;
}

inline std::vector<BYTE> TickRecord(int type, int size, const FieldValues& fields) {
  std::vector<BYTE> bytes(size_t(size), 0);
  for (const auto& [field, value] : fields)
    EXPECT_TRUE(zustock::detail::WriteField(bytes.data(), zustock::detail::TickLayout(type), Field(field), value))
        << "tick type " << type << " field " << field;
  return bytes;
}

// Hands the key a quote record of the layout its attributes give (header,
// then one record per carried slot), without an engine read.
inline void GiveQuote(CStockKey& key, const std::vector<BYTE>& record) {
  QuoteAttr qa{};
  const int len = key.GetQuoteAttrAndLength(&qa, nullptr);
  ASSERT_EQ(size_t(len), record.size()) << "record length against the attributes";
  BYTE* copy = new BYTE[record.size()];
  std::memcpy(copy, record.data(), record.size());
  key.SetQuoteData(copy, &qa, len, false);
}

inline std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class FieldTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    zustock::detail::FinishLibrary();  // no info table left from an earlier test
  }
  void TearDown() override {
    zustock::detail::FinishLibrary();
    MarketTest::TearDown();
  }

  // A key bound to the engine's symbol `attr`, its quote header and tick
  // series fed to the engine and read once.
  void Serve(CStockKey& key, const BaseAttr& attr, const std::vector<BYTE>& header,
             std::initializer_list<std::pair<int, std::vector<BYTE>>> ticks = {}) {
    market().AddSymbol(attr);
    market().SetQuote(attr.m_szID, header.data(), int(header.size()));
    for (const auto& [tickId, record] : ticks) FeedRecords(attr, tickId, record);
    ASSERT_EQ(key.Setup(attr.m_szID, 1, nullptr, "test"), 1);
    key.UpdateQuote();
    ASSERT_TRUE(key.IsQuoteValid());
  }
};

}  // namespace zutest

namespace zutest {

// Bytes a header of type `type` needs for every field of its layout (a
// text that ends the layout counted with 16 bytes).
inline int HeaderExtent(int type) {
  int extent = 0;
  for (const auto& row : zustock::detail::HeaderLayout(type)) {
    const int width = row.kind == zustock::detail::FieldKind::Text ? 16 : zustock::detail::FieldKindWidth(row.kind);
    extent = std::max(extent, row.offset + width);
  }
  return extent;
}

inline ExtendedAttr ExtAttr(int id, const char* text) {
  ExtendedAttr a{};
  a.m_nID = int16_t(id);
  std::strncpy(a.m_szText, text, sizeof a.m_szText - 1);
  return a;
}

}  // namespace zutest
