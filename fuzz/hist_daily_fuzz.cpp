// Fuzz target of the past-day blobs. The input is one blob after one byte
// that says which: even, the day's bars; odd, the TA values. The unpacker
// runs on it directly, and a key fetches it from the engine, unpacks it and
// answers every field of the day and of each record, as number and text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "history/HistDaily.h"
#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

const Field kFields[] = {FIELD_TRADE_TIME, FIELD_REF_PRICE, FIELD_OPEN,        FIELD_HIGH,       FIELD_LOW,
                         FIELD_10,         FIELD_11,        FIELD_TICK_TIME,   FIELD_LAST_PRICE, FIELD_VOLUME,
                         FIELD_77,         FIELD_CHANGE,    FIELD_CHANGE_RATIO, FIELD_128,       FIELD_TICK_SEQ,
                         FIELD_TICK_OPEN,  FIELD_TICK_CLOSE, FIELD_TICK_BAR_VOLUME, FIELD_517};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool ta = data[0] & 1;
  const uint8_t* blob = data + 1;
  const size_t length = size - 1;
  if (ta) {
    HistDailyTAData values;
    if (zustock::detail::UnpackTABlob(blob, length, 2, 20210726, values) &&
        length != 42 + values.m_vecValue.size() * (blob[40] == 1 ? 12 : 8) + 1)
      std::abort();
  } else {
    HistDailyData day;
    if (zustock::detail::UnpackDayBlob(blob, length, 2, 20210726, day) &&
        length != 78 + day.m_vecTick.size() * (blob[76] == 1 ? 48 : 44) + 1)
      std::abort();
  }

  vq::Market& market = vq::Market::Get();
  market.Reset();
  BaseAttr attr{};
  std::memcpy(attr.m_szID, "FUZZ.TF", 7);
  attr.m_nExchID = 2;
  attr.m_nSymbolType = 8;
  attr.m_nDecimal = int16_t(data[0] >> 1 & 3);
  attr.m_nHeaderType = 12;
  attr.m_nHeaderSize = 123;
  market.AddSymbol(attr);
  const std::vector<uint8_t> bytes(blob, blob + length);
  if (ta)
    market.SetHistDailyTABlob("FUZZ.TF", 2, 20210726, bytes);
  else
    market.SetHistDailyBlob("FUZZ.TF", 2, 20210726, bytes);
  {
    CStockKey key;
    if (key.Setup("FUZZ.TF") && key.AddHistDailyDataRequest(FreqType(2), 20210726)) {
      ta ? key.UpdateHistDailyTAData() : key.UpdateHistDailyData();
      CString text;
      for (Field f : kFields) {
        key.GetHistDailyField(f);
        for (int mode = 0; mode < 3; ++mode) key.GetHistDailyFieldString(f, text, mode);
      }
      const int tickId = ta ? 55 : 1;
      const int count = key.GetHistDailyTickCurrentIndex(tickId);
      for (int i = -1; i <= count && i < 64; ++i)
        for (Field f : kFields) {
          key.GetHistDailyTickField(tickId, i, f);
          key.GetHistDailyTickFieldString(tickId, i, f, text, i & 1);
        }
    }
  }
  market.Reset();
  return 0;
}
