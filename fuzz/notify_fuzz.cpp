// Fuzz target of the notification records as the dispatcher reads them: a
// key set up with its quote, three tick series, a fixed page, a history
// frequency and a database type receives a record of any code through
// CStockKey::OnVQSDataNotify. The record is exactly as long as its code's
// layout (the engine's records are never shorter), so a read past the
// layout shows under the sanitizer; a code without a layout gets the bare
// input, which the dispatcher must not read at all.
//   [0] code 0..63; [1] bit 0: the record names the key's symbol, bit 1:
//   names it in the symbol list, bit 2: no record at all; then the record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SymbolAttr.h"
#include "vqproxy/Market.h"
#include "wire/NotifyRecords.h"
#include "zustock/zuStock.h"

namespace {

constexpr int kTickSize = 32;
const char kId[] = "2330.TW";

std::vector<uint8_t> Ticks(int from, int n) {
  std::vector<uint8_t> bytes(size_t(n) * kTickSize, 0);
  for (int k = 0; k < n; ++k) {
    const int32_t time = from + k, price = 100 + from + k;
    std::memcpy(&bytes[size_t(k) * kTickSize], &time, 4);
    std::memcpy(&bytes[size_t(k) * kTickSize + 4], &price, 4);
  }
  return bytes;
}

void FeedMarket(vq::Market& market) {
  market.Reset();
  const int16_t ids[] = {1, 5, 30};
  BaseAttr a = zutest::MakeAttr(
      kId, 1, {{ids[0], 1, kTickSize, true}, {ids[1], 1, kTickSize, false}, {ids[2], 1, kTickSize, false}});
  std::memset(a.m_szName, 0, sizeof a.m_szName);
  std::memcpy(a.m_szName, "FUZZ", 4);
  for (int i = 0; i < 3; ++i) a.m_anTickExtent[i] = 1;
  a.m_nFixPageCount = 1;
  a.m_aFixPageAttr[0] = {77, 2, 4};
  market.AddSymbol(a);
  uint8_t header[64] = {1};
  market.SetQuote(kId, header, 64);
  for (int id : ids) {
    const std::vector<uint8_t> ticks = Ticks(1, 3);
    market.AppendTicks(kId, id, ticks.data(), 3);
  }
  const uint8_t page[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  market.SetFixPage(kId, 0, page, 8);
  market.SetDBData(kId, 4, "<Result><Row V1=\"a\"/></Result>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned code = data[0] % 64;
  const uint8_t flags = data[1];
  const uint8_t* bytes = data + 2;
  const size_t length = size - 2;

  const zustock::detail::NotifyLayout* layout = zustock::detail::FindNotifyLayout(code);
  std::vector<uint8_t> record(layout ? size_t(layout->size) : length);
  if (!record.empty()) std::memcpy(record.data(), bytes, std::min(length, record.size()));
  zustock::detail::NotifyView view(code, record.data());
  if (layout && (flags & 1) && view.Has(zustock::detail::NotifyMember::SymbolId)) std::memcpy(record.data(), kId, sizeof kId);
  if (layout && (flags & 2) && view.Has(zustock::detail::NotifyMember::ListIds) && record.size() >= 4 + 19 && length > 0) {
    // One of the list's ids names the key.
    const int slot = bytes[0] % 10;
    if (size_t(4 + 19 * (slot + 1)) <= record.size()) std::memcpy(record.data() + 4 + 19 * slot, kId, sizeof kId - 1);
  }
  const LONG param = (flags & 4) || record.empty() ? 0 : LONG(reinterpret_cast<uintptr_t>(record.data()));

  vq::Market& market = vq::Market::Get();
  FeedMarket(market);
  {
    CStockKey key;
    if (key.Setup(kId) && key.AddTickID(1) >= 0 && key.AddTickID(5) >= 0 && key.AddTickID(30) >= 0) {
      key.AddFixPage(0, 1);
      key.AddHistDataType(FrequencyType(2));
      key.AddDBDataType(DBType(4), "");
      key.UpdateQuote();
      key.OnVQSDataNotify(code, param);
      // The same record again: whatever the first one changed is now current.
      key.OnVQSDataNotify(code, param);
      CString text;
      key.GetFieldString(FIELD_LAST_PRICE, text, 0);
      for (int id : {1, 5, 30}) {
        const int count = key.GetTickCurrentIndex(id);
        for (int i = std::max(0, count - 2); i < count; ++i) key.GetTickField(id, i, FIELD_LAST_PRICE);
      }
    }
  }
  market.Reset();
  return 0;
}
