// Fuzz target of the tick-size tables: either an XML text in the built-in
// table's form (loaded as the built-in table is) or the engine's binary
// records (served by the reference engine), then every entry's ladder is
// walked at prices of the input: every step is at least 1, a step up
// rises and a step down falls, and every price formats.
//   [0] bit 0: XML (0) or engine records (1); [1] decimals of the key;
//   [2..17] four i32 prices; then the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vqproxy/Market.h"
#include "zustock/platform/Resource.h"
#include "zustock/zuStock.h"

namespace {

int32_t Int32At(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return int32_t(v);
}

void WalkLadder(CStaticKey& key, long price) {
  int decimals = 0;
  if (key.FindSpread(price, &decimals) < 1 || decimals < 0) std::abort();
  long upper = 0, lower = 0;
  if (key.FindSpread1(price, upper, lower, &decimals) < 1) std::abort();
  if (key.FindUpperPrice(price) <= price || key.FindLowerPrice(price) >= price) std::abort();
  key.CheckUpperPrice(price);
  key.CheckLowerPrice(price);
  CString text;
  key.GetPriceString(price, text);
  key.GetPriceString(price, text, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 18) return 0;
  const bool engineRecords = data[0] & 1;
  const int decimals = data[1] % 7;
  const long prices[] = {Int32At(data + 2), Int32At(data + 6), Int32At(data + 10), Int32At(data + 14), 0, 1, 100, 10000};
  const uint8_t* table = data + 18;
  const size_t length = size - 18;

  vq::Market& market = vq::Market::Get();
  market.Reset();
  CStockAttr::FreeSpreadInfo();
  if (engineRecords) {
    std::vector<SpreadInfo> rows(length / sizeof(SpreadInfo));
    if (!rows.empty()) std::memcpy(rows.data(), table, rows.size() * sizeof(SpreadInfo));
    market.SetSpreadRules(rows);
    CStockAttr::SetSpreadInfo();
  } else {
    // The built-in table's resource, replaced by the input; the bytes must
    // stay while the resource is registered.
    static std::string text;
    text.assign(reinterpret_cast<const char*>(table), length);
    ZuResourceRegistrar replace("TEXTFILE", 1001, text.data(), text.size());
    CStockAttr::LoadDefSpreadInfo();
  }
  if (CStockAttr::m_nSpreadCount < 0 || (CStockAttr::m_nSpreadCount > 0) != (CStockAttr::m_pSpreadInfo != nullptr))
    std::abort();

  std::vector<int> types = {0, 1};
  for (int i = 0; i < CStockAttr::m_nSpreadCount && i < 16; ++i) types.push_back(CStockAttr::m_pSpreadInfo[i].Type);
  for (int type : types) {
    BaseAttr attr{};
    std::memcpy(attr.m_szID, "FUZZ.TW", 7);
    attr.m_nSymbolType = 1;
    attr.m_nDecimal = int16_t(decimals);
    attr.m_nSpreadType = int16_t(type);
    CStaticKey key;
    key.Setup(&attr);
    for (long price : prices) WalkLadder(key, price);
  }
  CStockAttr::FreeSpreadInfo();
  market.Reset();
  return 0;
}
