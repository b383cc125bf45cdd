// Fuzz target of the binary record readers. The input picks a quote header
// type and a tick type, their declared sizes and the record bytes:
//   [0] header type, [1] tick type, [2..3] header size, [4..5] tick size,
//   [6] symbol type, [7] records of the series, then the bytes.
// First every field is read straight from a record of exactly its
// layout's extent (a read past the layout shows under the sanitizer); then
// a key of a symbol declaring those sizes reads and formats every field of
// its quote and of each tick record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vqproxy/Market.h"
#include "wire/RecordReaders.h"
#include "zustock/zuStock.h"

namespace {

using namespace zustock::detail;

const std::vector<int>& CatalogueFields() {
  static const std::vector<int> fields = [] {
    std::vector<int> out;
    for (int f = 0; f < 5000; ++f)
      if (zustock::IsCatalogueField(f)) out.push_back(f);
    return out;
  }();
  return fields;
}

// Bytes up to the end of the layout's last fixed-width field; a text runs
// to the next field, or to the record's end when it is the last one.
size_t Extent(std::span<const LayoutRow> layout) {
  size_t end = 0;
  for (const LayoutRow& row : layout) {
    const int width = FieldKindWidth(row.kind);
    end = std::max(end, size_t(row.offset) + size_t(width ? width : 1));
  }
  return end;
}

void ReadEveryField(RecordReader reader, FieldPredicate has, std::span<const LayoutRow> layout, const uint8_t* bytes,
                    size_t size) {
  if (!reader || !has) std::abort();
  std::vector<uint8_t> record(Extent(layout), 0);
  if (!record.empty() && size > 0) std::memcpy(record.data(), bytes, std::min(size, record.size()));
  for (int f : CatalogueFields()) {
    has(Field(f));
    reader(record.data(), Field(f));
    reader(nullptr, Field(f));
  }
}

int Int16At(const uint8_t* p) { return int(p[0]) | int(p[1]) << 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int headerType = data[0] % kHeaderTypeCount + 1;
  const int tickType = data[1] % kTickTypeCount + 1;
  const int headerSize = Int16At(data + 2) % 2048 + 1;
  const int tickSize = Int16At(data + 4) % 512 + 1;
  const int symbolType = data[6] % 30;
  const int records = data[7] % 4;
  const uint8_t* bytes = data + 8;
  const size_t length = size - 8;

  ReadEveryField(s_pfnHeaderReader[size_t(headerType)], s_pfnHeaderHasField[size_t(headerType)], HeaderLayout(headerType),
                 bytes, length);
  ReadEveryField(s_pfnTickReader[size_t(tickType)], s_pfnTickHasField[size_t(tickType)], TickLayout(tickType), bytes,
                 length);

  static const bool spreads = (CStockAttr::SetSpreadInfo(), true);
  (void)spreads;
  vq::Market& market = vq::Market::Get();
  market.Reset();
  BaseAttr attr{};
  std::memcpy(attr.m_szID, "FUZZ.TW", 7);
  attr.m_nExchID = 1;
  attr.m_nSymbolType = int16_t(symbolType);
  attr.m_nDecimal = 2;
  attr.m_nSpreadType = 1;
  attr.m_nHeaderType = int16_t(headerType);
  attr.m_nHeaderSize = int16_t(headerSize);
  attr.m_nTickCount = 1;
  attr.m_anTickID[0] = 1;
  attr.m_anTickType[0] = int16_t(tickType);
  attr.m_anTickSize[0] = int16_t(tickSize);
  attr.m_abTickInQuote[0] = 1;
  market.AddSymbol(attr);
  // The bytes fill the header, then the tick records; a background byte
  // fills what they do not reach.
  std::vector<uint8_t> header(size_t(headerSize), 0xA5);
  std::memcpy(header.data(), bytes, std::min(length, header.size()));
  market.SetQuote("FUZZ.TW", header.data(), headerSize);
  std::vector<uint8_t> ticks(size_t(tickSize) * size_t(records), 0x5A);
  if (length > header.size() && !ticks.empty()) std::memcpy(ticks.data(), bytes + header.size(), std::min(length - header.size(), ticks.size()));
  if (records > 0) market.AppendTicks("FUZZ.TW", 1, ticks.data(), records);

  {
    CStockKey key;
    if (key.Setup("FUZZ.TW") && key.AddTickID(1) >= 0) {
      key.UpdateQuote();
      CString text;
      for (int f : CatalogueFields()) {
        key.GetField(Field(f));
        key.GetFieldString(Field(f), text, 0);
        key.GetDoubleFieldString(Field(f), text);
      }
      for (int section = 0; section < 4; ++section) key.GetTradeTime(section);
      const int count = key.GetTickCurrentIndex(1);
      for (int i = 0; i < count && i < 4; ++i)
        for (int f : CatalogueFields()) {
          key.GetTickField(1, i, Field(f));
          key.GetDoubleTickField(1, i, Field(f));
          key.GetTickFieldString(1, i, Field(f), text, 0);
        }
    }
  }
  market.Reset();
  return 0;
}
