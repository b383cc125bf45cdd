// Fuzz target of the database-block documents: a bound key reads any text
// the engine hands over for a block type without fault; the rows it keeps
// are null or hold 1 to 99 values, a null row reads as date 0, and the same
// document delivered again leaves the same rows.
//   [0] the block type (1..50 as given, others out of range); then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SymbolAttr.h"
#include "vqproxy/Market.h"
#include "zustock/StockKey.h"

namespace {

const char kId[] = "2330.TW";

CStockKey& Key() {
  static CStockKey* key = [] {
    vq::Market& market = vq::Market::Get();
    market.Reset();
    market.AddSymbol(zutest::MakeAttr(kId));
    auto* k = new CStockKey();
    if (!k->Setup(kId, 0)) std::abort();
    return k;
  }();
  return *key;
}

std::vector<std::string> Rows(CStockKey& key, DBType type) {
  std::vector<std::string> rows;
  const int n = key.GetDBItemCount(type, "");
  if (n < 0) std::abort();
  for (int i = 0; i < n; ++i) {
    const CStringArray* values = key.GetDBItemStringArrayAt(type, i, "");
    const long date = key.GetDBItemDateAt(type, i, "");
    if (!values) {
      if (date != 0) std::abort();
      rows.push_back("null");
      continue;
    }
    if (values->GetSize() < 1 || values->GetSize() > 99) std::abort();
    std::string row = std::to_string(date);
    for (const CString& v : *values) {
      if (v.IsEmpty()) std::abort();
      row += '|' + std::string(v.GetString(), size_t(v.GetLength()));
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CStockKey& key = Key();
  const DBType type = DBType(data[0]);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  vq::Market::Get().SetDBData(kId, type, text);
  key.UpdateDBData(type, "");
  const std::vector<std::string> first = Rows(key, type);
  const long date = key.GetDBDataDate(type, "");
  key.UpdateDBData(type, "");
  if (Rows(key, type) != first || key.GetDBDataDate(type, "") != date) std::abort();
  CString block;
  key.GetDBBlockData(type, block, "");
  key.ReleaseDBData(type, "");
  if (key.GetDBItemCount(type, "") != 0) std::abort();
  return 0;
}
