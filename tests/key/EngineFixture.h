#pragma once
// A warrant or option key and its underlying's key over hand-made quotes,
// with info tables put in their slots, and Black-Scholes in
// closed form to check the engines against.
#include <cmath>
#include <string>
#include <vector>

#include "fields/FieldStringFixture.h"
#include "refdata/ReferenceTables.h"
#include "zustock/StockKey.h"

namespace zutest {

// The newest trade of tick series 1, carried in the quote record.
inline std::vector<BYTE> TradeRecord(double last) {
  return LayoutRecord(zustock::detail::TickLayout(1), 29, {{47, 33000}, {48, last}});
}

// 2024-01-02 12:00 in the tests' time zone (TZ=CST-8).
constexpr double kNoon20240102 = 1704168000;

// Closed-form Black-Scholes-Merton with a continuous yield q.
struct ClosedForm {
  double S, K, T, r, q, sigma;
  static double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
  double d1() const { return (std::log(S / K) + (r - q + sigma * sigma / 2) * T) / (sigma * std::sqrt(T)); }
  double d2() const { return d1() - sigma * std::sqrt(T); }
  double Call() const { return S * std::exp(-q * T) * N(d1()) - K * std::exp(-r * T) * N(d2()); }
  double Put() const { return K * std::exp(-r * T) * N(-d2()) - S * std::exp(-q * T) * N(-d1()); }
  double CallDelta() const { return std::exp(-q * T) * N(d1()); }
  double PutDelta() const { return std::exp(-q * T) * (N(d1()) - 1); }
};

class EngineTest : public DisplayTest {
 protected:
  void TearDown() override {
    FreeInfoTables();
    DisplayTest::TearDown();
  }

  // Info table `type` with one row per entry, columns 1, 2, …, in the slot
  // the info service would fill (the type's own, else a free one).
  void LoadInfoTable(int type, const std::vector<std::vector<std::string>>& rows) {
    const auto slots = zustock::detail::InfoSlots();
    ZUInfoData* slot = zustock::detail::InfoSlotOf(slots, InfoType(type));
    for (size_t i = 0; slot == nullptr && i < slots.size(); ++i)
      if (slots[i].m_nInfoType == INFO_NONE) slot = &slots[i];
    ASSERT_NE(slot, nullptr);
    slot->DeleteRecords();
    slot->m_nInfoType = InfoType(type);
    slot->m_nRefCount = 1;
    for (const auto& row : rows) {
      auto* cells = new CStringArray;
      for (const auto& text : row) cells->Add(CString(text.c_str()));
      slot->m_arrRecords.Add(cells);
    }
  }

  static void FreeInfoTables() {
    for (ZUInfoData& slot : zustock::detail::InfoSlots()) {
      slot.DeleteRecords();
      slot.m_nRefCount = 0;
      slot.m_nInfoType = INFO_NONE;
    }
  }

  // An underlying "B.TW" (2 decimals) of symbol type `symbolType` whose last
  // trade is `last`, reference `ref`.
  void ServeUnderlying(double last, double ref = 5000, int symbolType = 1) {
    BaseAttr stock = Attr("B.TW", symbolType, 2, {{1, 1, 29, true}});
    market().AddSymbol(stock);
    std::vector<BYTE> header = LayoutRecord(zustock::detail::HeaderLayout(2), stock.m_nHeaderSize, {{6, ref}});
    market().SetQuote("B.TW", header.data(), int(header.size()));
    if (last != NO_VALUE) FeedRecords(stock, 1, TradeRecord(last));
  }

  // A derivative of symbol type `type` (subtype `sub`) on B.TW, traded on
  // 2024-01-02 and expiring on `expiry` (30 days counted), last price
  // `last`, bid 2.40 and ask 2.60, with the given extended attributes.
  void ServeDerivative(CStockKey& key, const char* id, int type, int sub, double last,
                       const std::vector<ExtendedAttr>& attrs, long expiry = 20240131) {
    BaseAttr attr = Attr(id, type, 2, {{1, 1, 29, true}});
    attr.m_nSubType = int16_t(sub);
    attr.m_nDate183 = int32_t(expiry);
    Serve(key, attr, {{3, kNoon20240102}, {6, 250}, {17, 240}, {27, 260}}, {}, {{1, TradeRecord(last)}}, attrs);
    ASSERT_EQ(key.SetupOtherStockKey("B.TW", 1, "test"), 1);
    key.UpdateQuote();
    ASSERT_NE(key.GetRelatedStockKey(), nullptr);
  }
};

}  // namespace zutest
