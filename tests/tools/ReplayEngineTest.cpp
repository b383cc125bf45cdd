// The replay engine: what it writes into quote headers and tick records
// (read back with the library's record readers) and which notifications it
// posts, in which order and with which records.
#include <cstring>

#include "ToolFixture.h"
#include "wire/RecordReaders.h"
#include "vqproxy/Market.h"
#include "vqproxy/Replay.h"
#include "zustock/zuStock.h"

namespace {

using zustock::detail::s_pfnHeaderReader;
using zustock::detail::s_pfnTickReader;

BaseAttr Attr(const char* id, int headerType, int headerSize) {
  BaseAttr a{};
  std::memcpy(a.m_szID, id, std::strlen(id));
  a.m_nExchID = 2;
  a.m_nSymbolType = 6;
  a.m_nHeaderType = int16_t(headerType);
  a.m_nHeaderSize = int16_t(headerSize);
  a.m_nTickCount = 1;
  a.m_anTickID[0] = 1;
  a.m_anTickType[0] = 1;
  a.m_anTickSize[0] = 29;
  a.m_abTickInQuote[0] = 1;
  return a;
}

vq::ReplayEvent Trade(int date, int time, int price, int volume) {
  vq::ReplayEvent e;
  e.date = date;
  e.time = time;
  e.trade = 1;
  e.price = price;
  e.volume = volume;
  return e;
}

struct Posted {
  unsigned code;
  std::string id;
  int16_t tick = 0;
  int32_t a = 0, b = 0;
};

class ReplayEngineTest : public zutest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    vq::Market::Get().Reset();
    vq::Market::Get().SetNotifySink([this](unsigned code, const void* record) {
      const char* p = static_cast<const char*>(record);
      Posted n{code, std::string(p, strnlen(p, 20))};
      if (code == 5) std::memcpy(&n.a, p + 20, 4), std::memcpy(&n.tick, p + 24, 2);
      if (code == 6) std::memcpy(&n.tick, p + 20, 2), std::memcpy(&n.a, p + 24, 4), std::memcpy(&n.b, p + 28, 4);
      posted_.push_back(n);
    });
  }
  void TearDown() override {
    vq::Market::Get().Reset();
    ToolTest::TearDown();
  }
  // The quote record as the engine serves it: header, then the newest trade.
  std::vector<uint8_t> Quote(const char* id, int headerSize) {
    std::vector<uint8_t> record(size_t(headerSize) + 29);
    QuoteAttr qa{};
    qa.m_nCount = 1;
    qa.m_nHeaderSize = int16_t(headerSize);
    qa.m_anTickID[0] = 1;
    qa.m_anTickSize[0] = 29;
    QuoteInfo info{};
    EXPECT_EQ(VQGetSymbolQuote(VQGetSymbol(id), record.data(), &qa, &info, ""), 1);
    return record;
  }
  std::vector<Posted> posted_;
};

TEST_F(ReplayEngineTest, StateIsWrittenByTheLayoutsAndReadBack) {
  setenv("TZ", "CST-8", 1);
  tzset();
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol s;
  s.attr = Attr("TX202108.TF", 12, 123);
  s.refPrice = 17409;
  s.tradingDate = 20210726;
  s.events = {Trade(20210723, 15 * 3600, 17409, 47), Trade(20210724, 60, 17480, 3), Trade(20210726, 9 * 3600, 17300, 2)};
  ASSERT_EQ(replay.AddSymbol(s), 0);
  EXPECT_EQ(replay.Play(-1), 3);
  const std::vector<uint8_t> q = Quote("TX202108.TF", 123);
  auto header = [&](Field f) { return s_pfnHeaderReader[12](q.data(), f); };
  const struct {
    Field field;
    double want;
  } cases[] = {{FIELD_REF_PRICE, 17409}, {FIELD_OPEN, 17409}, {FIELD_HIGH, 17480}, {FIELD_LOW, 17300},
               {FIELD_VOLUME, 52},       {FIELD_BEST_BID_PRICE, 0},
               // 2021-07-26 09:00:00 at UTC+8: the trading date's local date.
               {FIELD_TRADE_TIME, 1627261200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.field));
    EXPECT_EQ(header(c.field), c.want);
  }
  const uint8_t* tick = q.data() + 123;
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_TICK_TIME), 9 * 3600);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_LAST_PRICE), 17300);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_TICK_VOLUME), 2);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_VOLUME), 52);
}

TEST_F(ReplayEngineTest, NotificationsInRecordedOrder) {
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol a, b;
  a.attr = Attr("A.TF", 12, 123);
  b.attr = Attr("B.TW", 21, 311);
  a.events = {Trade(1, 15 * 3600, 10, 1), Trade(2, 3600, 11, 1), Trade(3, 10 * 3600, 12, 1)};
  vq::ReplayEvent book;
  book.time = 9 * 3600;
  book.book = 1;
  book.levels = 5;
  book.bid[0] = 500;
  b.events = {book, Trade(3, 10 * 3600, 501, 2)};
  ASSERT_EQ(replay.AddSymbol(a), 0);
  ASSERT_EQ(replay.AddSymbol(b), 1);
  // Up to 09:00: the night trades of A (before midnight first), then B's book.
  EXPECT_EQ(replay.Play(9 * 3600), 3);
  ASSERT_EQ(posted_.size(), 3u);
  EXPECT_EQ(posted_[0].code, 5u);
  EXPECT_EQ(posted_[0].id, "A.TF");
  EXPECT_EQ(posted_[0].a, 1);
  EXPECT_EQ(posted_[0].tick, 1);
  EXPECT_EQ(posted_[1].code, 5u);
  EXPECT_EQ(posted_[2].code, 3u);
  EXPECT_EQ(posted_[2].id, "B.TW");
  EXPECT_EQ(replay.NextTime(), 10 * 3600);
  // The rest at once: per symbol one code 6 for the new records, then 3.
  posted_.clear();
  EXPECT_EQ(replay.CatchUp(-1), 2);
  ASSERT_EQ(posted_.size(), 4u);
  EXPECT_EQ(posted_[0].code, 6u);
  EXPECT_EQ(posted_[0].id, "A.TF");
  EXPECT_EQ(posted_[0].tick, 1);
  EXPECT_EQ(posted_[0].a, 3);  // first new record, 1-based
  EXPECT_EQ(posted_[0].b, 1);
  EXPECT_EQ(posted_[1].code, 3u);
  EXPECT_EQ(posted_[2].code, 6u);
  EXPECT_EQ(posted_[2].a, 1);
  EXPECT_EQ(posted_[3].code, 3u);
  EXPECT_EQ(replay.NextTime(), -1);
  const std::vector<uint8_t> q = Quote("B.TW", 311);
  EXPECT_EQ(s_pfnHeaderReader[21](q.data(), FIELD_BID_PRICE1), 500);
  EXPECT_EQ(s_pfnHeaderReader[21](q.data(), FIELD_BID_PRICE2), 0);
  EXPECT_EQ(s_pfnTickReader[1](q.data() + 311, FIELD_BEST_BID_PRICE), 500);
}

TEST_F(ReplayEngineTest, RefusesAHeaderTooSmallForItsLayout) {
  vq::Replay replay;
  vq::ReplaySymbol s;
  s.attr = Attr("A.TF", 12, 100);  // type 12 writes up to byte 123
  EXPECT_EQ(replay.AddSymbol(s), -1);
  s.attr = Attr("A.TF", 0, 123);
  EXPECT_EQ(replay.AddSymbol(s), -1);
  s.attr = Attr("A.TF", 12, 123);
  s.attr.m_anTickSize[0] = 20;  // tick type 1 needs 29 bytes
  EXPECT_EQ(replay.AddSymbol(s), -1);
}

}  // namespace
