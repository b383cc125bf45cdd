#pragma once
// Keys of the minute-series tests: a symbol with chosen trading sections,
// a header of type 1 (quote time, reference price) and a trade series of
// hand-made records of tick type 1 (time, price, own volume, running total).
#include <cstring>
#include <string>
#include <vector>

#include "support/MarketFixture.h"
#include "wire/RecordReaders.h"
#include "zustock/TAStockKey.h"

namespace zutest {

// 2021-07-26 10:00:00 in UTC+8 (the tests run with TZ=CST-8).
constexpr long kTATradeTime = 1627264800;
constexpr int32_t kTADate = 20210726;

struct Trade {
  int32_t time;    // seconds of day
  int32_t price;
  int32_t volume;  // the trade's own volume
  int32_t total;   // the day's running total; 0 when the record has none
};

// Segment times of a night that begins on Friday 2021-07-23 15:00 and the
// day of Monday 2021-07-26 08:45 (local).
constexpr long kTANight = 1627023600, kTADay = 1627260300;

// A header of type 12 (123 bytes) with the quote time, the reference price
// and both segment times: a key keeps the quote values the bars read
// between calls while these bytes stay.
inline std::vector<uint8_t> SegmentHeader(long ref, long first = kTANight, long last = kTADay) {
  std::vector<uint8_t> h(123, 0);
  const auto layout = zustock::detail::HeaderLayout(12);
  EXPECT_TRUE(zustock::detail::WriteField(h.data(), layout, FIELD_TRADE_TIME, double(kTATradeTime)));
  EXPECT_TRUE(zustock::detail::WriteField(h.data(), layout, FIELD_REF_PRICE, double(ref)));
  EXPECT_TRUE(zustock::detail::WriteField(h.data(), layout, FIELD_FIRST_SEG_TIME, double(first)));
  EXPECT_TRUE(zustock::detail::WriteField(h.data(), layout, FIELD_LAST_SEG_TIME, double(last)));
  return h;
}

// Seconds of HH:MM:SS.
constexpr int32_t At(int h, int m, int s = 0) { return (h * 60 + m) * 60 + s; }

// Exposes the protected bar count of the day.
class TAKey : public CTAStockKey {
 public:
  using CTAStockKey::GetTradeTimeSize;
};

class TATest : public MarketTest {
 protected:
  // A symbol with up to four sections (HHMMhhmm), trade series 1 of
  // records of `recordSize` bytes, and its quote at kTATradeTime.
  BaseAttr Symbol(const char* id, std::vector<long> sections, int symbolType = 8, int recordSize = 32,
                  long refPrice = 0) {
    BaseAttr attr = MakeAttr(id, symbolType, {{1, 1, recordSize, false}, {51, 1, recordSize, false}});
    for (size_t i = 0; i < sections.size() && i < 4; ++i) attr.m_anTradeTime[i] = int32_t(sections[i]);
    std::vector<uint8_t> header(64, 0);
    const int32_t time = int32_t(kTATradeTime), ref = int32_t(refPrice);
    std::memcpy(header.data(), &time, 4);
    std::memcpy(header.data() + 15, &ref, 4);
    market().AddSymbol(attr);
    market().SetQuote(id, header.data(), int(header.size()));
    return attr;
  }
  // The same symbol with SegmentHeader(refPrice) for its quote.
  BaseAttr SegmentSymbol(const char* id, std::vector<long> sections, long refPrice = 100) {
    BaseAttr attr = Symbol(id, sections, 8, 32, refPrice);
    attr.m_nHeaderType = 12;
    attr.m_nHeaderSize = 123;
    market().AddSymbol(attr);
    const std::vector<uint8_t> header = SegmentHeader(refPrice);
    market().SetQuote(id, header.data(), int(header.size()));
    return attr;
  }
  void Open(CStockKey& key, const BaseAttr& attr) {
    ASSERT_EQ(key.Setup(attr.m_szID, 1, nullptr, "test"), 1);
    key.UpdateQuote();
  }
  // Appends trades to series 1 and lets the key read them, as the notice of
  // new trades would.
  void Feed(CStockKey& key, const BaseAttr& attr, const std::vector<Trade>& trades) {
    const int size = attr.m_anTickSize[0];
    std::vector<uint8_t> bytes;
    for (const Trade& t : trades) {
      std::vector<uint8_t> r(size_t(size), 0);
      const int32_t words[4] = {t.time, t.price, t.volume, t.total};
      std::memcpy(r.data(), words, std::min<size_t>(sizeof words, r.size()));
      bytes.insert(bytes.end(), r.begin(), r.end());
    }
    FeedRecords(attr, 1, bytes);
    key.UpdateQuote();
    key.UpdateTick(1, 0, 0);
  }
};

struct Bar {
  int32_t time, open, high, low, close, volume;
};

inline void ExpectBars(const ZUMinTick* got, int count, const std::vector<Bar>& want) {
  ASSERT_EQ(count, int(want.size()));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << "bar " << i);
    EXPECT_EQ(got[i].m_nTime, want[size_t(i)].time);
    EXPECT_EQ(got[i].m_nOpen, want[size_t(i)].open);
    EXPECT_EQ(got[i].m_nHigh, want[size_t(i)].high);
    EXPECT_EQ(got[i].m_nLow, want[size_t(i)].low);
    EXPECT_EQ(got[i].m_nClose, want[size_t(i)].close);
    EXPECT_EQ(got[i].m_nVolume, want[size_t(i)].volume);
    EXPECT_EQ(got[i].m_nIndex, 0);
  }
}

}  // namespace zutest
