// The replay engine: what it writes into quote headers and tick records
// (read back with the library's record readers) and which notifications it
// posts, in which order and with which records.
#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "ToolFixture.h"
#include "vqproxy/Market.h"
#include "vqproxy/Replay.h"
#include "wire/DayBlobs.h"
#include "wire/NotifyRecords.h"
#include "wire/RecordReaders.h"
#include "zustock/zuStock.h"

namespace {

using zustock::detail::NotifyMember;
using zustock::detail::NotifyView;
using zustock::detail::s_pfnHeaderReader;
using zustock::detail::s_pfnTickReader;

// The smallest attributes a replay symbol needs: one trade series with id 1, type 1 and 29-byte
// records, which is also part of the quote. The tests vary only the id and the header's type and
// size.
BaseAttr Attr(const char* id, int headerType, int headerSize) {
  BaseAttr a{};
  // Copies the id without its terminator; the zeroed struct supplies it, as long as the id is
  // shorter than the field.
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

// A trade event without a book; `time` is in seconds of the day. Prices are whole numbers in the
// symbol's smallest unit.
vq::ReplayEvent Trade(int date, int time, int price, int volume) {
  vq::ReplayEvent e;
  e.date = date;
  e.time = time;
  e.trade = 1;
  e.price = price;
  e.volume = volume;
  return e;
}

// One notification, copied out of its record. What `a` and `b` hold depends on the code: the
// number of tick ids for a quote with ticks, the first record and the record count for a tick
// notification. They stay 0 for other codes.
struct Posted {
  unsigned code;
  std::string id;
  int16_t tick = 0;
  int32_t a = 0, b = 0;
};

// The market is one object for the whole process, so each test starts and ends with a reset. A
// test adds symbols to a replay, plays it, and then reads the results through the VQ functions or
// from posted_, which the sink fills in the order of posting.
class ReplayEngineTest : public zutest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    vq::Market::Get().Reset();
    // The sink copies what the tests need while the record is at hand, so posted_ does not depend
    // on the record afterwards.
    vq::Market::Get().SetNotifySink([this](unsigned code, const void* record) {
      const NotifyView r(code, record);
      Posted n{code, std::string(r.Text(NotifyMember::SymbolId))};
      if (code == NOTIFY_QUOTE_TICKS) {
        n.a = int32_t(r.Int(NotifyMember::TickIdCount));
        n.tick = int16_t(r.Int(NotifyMember::TickIds));
      }
      if (code == NOTIFY_TICK) {
        n.tick = int16_t(r.Int(NotifyMember::TickId));
        n.a = int32_t(r.Int(NotifyMember::TickStart));
        n.b = int32_t(r.Int(NotifyMember::TickCount));
      }
      posted_.push_back(n);
    });
  }
  void TearDown() override {
    vq::Market::Get().Reset();
    ToolTest::TearDown();
  }
  // The quote record as the engine serves it: header, then the newest trade.
  std::vector<uint8_t> Quote(const char* id, int headerSize) {
    // Room for the header and one 29-byte trade record right behind it, so a test finds the trade
    // at data() + headerSize.
    std::vector<uint8_t> record(size_t(headerSize) + 29);
    QuoteAttr qa{};
    qa.m_nCount = 1;
    qa.m_nHeaderSize = int16_t(headerSize);
    qa.m_anTickID[0] = 1;
    qa.m_anTickSize[0] = 29;
    QuoteInfo info{};
    // An expectation and not an assertion, because GoogleTest's fatal assertions cannot be used in
    // a function that returns a value.
    EXPECT_EQ(VQGetSymbolQuote(VQGetSymbol(id), record.data(), &qa, &info, ""), 1);
    return record;
  }
  std::vector<Posted> posted_;
};

TEST_F(ReplayEngineTest, StateIsWrittenByTheLayoutsAndReadBack) {
  setenv("TZ", "CST-8", 1);
  tzset();
  // The day starts at 15:00, so the trades at 00:01 and 09:00 come after the one at 15:00 although
  // their clock times are smaller.
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol s;
  s.attr = Attr("TX202108.TF", 12, 123);
  s.refPrice = 17409;
  s.tradingDate = 20210726;
  // Three trades on three calendar dates: the high comes after midnight, the low in the day
  // session, and the volumes add up to 47 + 3 + 2 = 52.
  s.events = {Trade(20210723, 15 * 3600, 17409, 47), Trade(20210724, 60, 17480, 3), Trade(20210726, 9 * 3600, 17300, 2)};
  ASSERT_EQ(replay.AddSymbol(s), 0);
  EXPECT_EQ(replay.Play(-1), 3);
  const std::vector<uint8_t> q = Quote("TX202108.TF", 123);
  // Readers are picked by header type, so the index has to match the type given to Attr above.
  auto header = [&](Field f) { return s_pfnHeaderReader[12](q.data(), f); };
  // No book was ever sent, so the best bid stays 0. The trade time counts seconds since 1970:
  // 09:00 at UTC+8 is 01:00 UTC, which is why the zone is set at the top of the test.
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
  // The record of the last trade: its own volume is 2, while FIELD_VOLUME in the same record is
  // the running total of the day.
  const uint8_t* tick = q.data() + 123;
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_TICK_TIME), 9 * 3600);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_LAST_PRICE), 17300);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_TICK_VOLUME), 2);
  EXPECT_EQ(s_pfnTickReader[1](tick, FIELD_VOLUME), 52);
}

// Every header layout reads back the book and the trades the feed wrote,
// with values beyond 16 bits in every cell.
TEST_F(ReplayEngineTest, EveryHeaderLayoutReadsBackTheBookAndTrades) {
  using zustock::detail::FieldKind;
  // Each level has its own price and volume, so a cell read from the wrong offset gives a wrong
  // number: bids run from 170044 down to 170040, asks from 170051 up to 170055, volumes from 70001
  // to 70010.
  vq::ReplayEvent book;
  book.time = 90;
  book.book = 1;
  book.levels = 5;
  for (int i = 0; i < 5; ++i)
    book.bid[i] = 170044 - i, book.ask[i] = 170051 + i, book.bidVolume[i] = 70001 + i, book.askVolume[i] = 70006 + i;
  // The state after the book and three trades: the high is the second trade, the low and last
  // price are the third, and the volume is 70001 + 70002 + 70003 = 210006. The best bid and ask
  // equal level 1.
  const struct {
    Field field;
    double want;
  } cases[] = {
      {FIELD_REF_PRICE, 170040},      {FIELD_OPEN, 170050},           {FIELD_HIGH, 170060},
      {FIELD_LOW, 170045},            {FIELD_LAST_PRICE, 170045},     {FIELD_TICK_VOLUME, 70003},
      {FIELD_VOLUME, 210006},         {FIELD_TICK_TIME, 86390},       {FIELD_BID_PRICE1, 170044},
      {FIELD_BID_PRICE5, 170040},     {FIELD_ASK_PRICE1, 170051},     {FIELD_ASK_PRICE5, 170055},
      {FIELD_BID_VOLUME1, 70001},     {FIELD_BID_VOLUME5, 70005},     {FIELD_ASK_VOLUME1, 70006},
      {FIELD_ASK_VOLUME5, 70010},     {FIELD_BEST_BID_PRICE, 170044}, {FIELD_BEST_ASK_PRICE, 170051},
      {FIELD_BEST_BID_VOLUME, 70001}, {FIELD_BEST_ASK_VOLUME, 70006},
  };
  int layouts = 0;
  for (int type = 1; type <= zustock::detail::kHeaderTypeCount; ++type) {
    const auto layout = zustock::detail::HeaderLayout(type);
    // Not every type number has a layout; the count after the loop keeps the test from passing on
    // skipped types alone.
    if (layout.empty()) continue;
    SCOPED_TRACE(type);
    int size = 1;
    // The header ends where its farthest cell ends, so this is the smallest size the layout fits
    // in, and a write past it would leave the header.
    for (const auto& row : layout) size = std::max(size, row.offset + zustock::detail::FieldKindWidth(row.kind));
    // Every type uses the same id, so the symbol of the previous round has to go first.
    vq::Market::Get().Reset();
    vq::Replay replay;
    vq::ReplaySymbol s;
    s.attr = Attr("A.TF", type, size);
    s.refPrice = 170040;
    s.tradingDate = 20210726;
    s.events = {book, Trade(20210726, 86380, 170050, 70001), Trade(20210726, 86385, 170060, 70002),
                Trade(20210726, 86390, 170045, 70003)};
    ASSERT_EQ(replay.AddSymbol(s), 0);
    ASSERT_EQ(replay.Play(-1), 4);
    const std::vector<uint8_t> q = Quote("A.TF", size);
    for (const auto& c : cases) {
      const auto* row = zustock::detail::FindLayoutRow(layout, c.field);
      // A layout need not carry every field, and a text cell has no number to compare.
      if (!row || row->kind == FieldKind::Text) continue;
      EXPECT_EQ(s_pfnHeaderReader[size_t(type)](q.data(), c.field), c.want) << "field " << int(c.field);
    }
    ++layouts;
  }
  EXPECT_GT(layouts, 20);
}

// Plays two symbols up to a point and catches up on the rest, to set the two ways of posting side
// by side: playing posts once per event, catching up posts once per symbol and kind.
TEST_F(ReplayEngineTest, NotificationsInRecordedOrder) {
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol a, b;
  a.attr = Attr("A.TF", 12, 123);
  b.attr = Attr("B.TW", 21, 311);
  // The dates are plain ordinals here. With the day starting at 15:00, the trades fall at 15:00,
  // 01:00 and 10:00 in that order.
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
  // The book's time is exactly the limit, and it is played: the limit is inclusive.
  ASSERT_EQ(posted_.size(), 3u);
  EXPECT_EQ(posted_[0].code, 5u);
  EXPECT_EQ(posted_[0].id, "A.TF");
  EXPECT_EQ(posted_[0].a, 1);
  EXPECT_EQ(posted_[0].tick, 1);
  EXPECT_EQ(posted_[1].code, 5u);
  // A book without a trade adds no tick record, so it is announced by code 3 and not by code 5.
  EXPECT_EQ(posted_[2].code, 3u);
  EXPECT_EQ(posted_[2].id, "B.TW");
  // The earliest time still to be played; both symbols wait with a trade at 10:00.
  EXPECT_EQ(replay.NextTime(), 10 * 3600);
  // The rest at once: per symbol one code 6 for the new records, then 3.
  posted_.clear();
  EXPECT_EQ(replay.CatchUp(-1), 2);
  ASSERT_EQ(posted_.size(), 4u);
  EXPECT_EQ(posted_[0].code, 6u);
  EXPECT_EQ(posted_[0].id, "A.TF");
  EXPECT_EQ(posted_[0].tick, 1);
  // Two records of A were played before, so the caught-up trade is the third.
  EXPECT_EQ(posted_[0].a, 3);  // first new record, 1-based
  EXPECT_EQ(posted_[0].b, 1);
  EXPECT_EQ(posted_[1].code, 3u);
  EXPECT_EQ(posted_[2].code, 6u);
  // B's book left no record behind, so its first trade is record 1.
  EXPECT_EQ(posted_[2].a, 1);
  EXPECT_EQ(posted_[3].code, 3u);
  // -1 says that nothing is left to play.
  EXPECT_EQ(replay.NextTime(), -1);
  const std::vector<uint8_t> q = Quote("B.TW", 311);
  // The book stays in the header after the later trade. Only bid[0] was set, so level 2 reads 0
  // even though the event announced five levels.
  EXPECT_EQ(s_pfnHeaderReader[21](q.data(), FIELD_BID_PRICE1), 500);
  EXPECT_EQ(s_pfnHeaderReader[21](q.data(), FIELD_BID_PRICE2), 0);
  // The trade's own record also carries the best bid that stood when it was made.
  EXPECT_EQ(s_pfnTickReader[1](q.data() + 311, FIELD_BEST_BID_PRICE), 500);
}

// A symbol whose attributes the market replaced with a longer trade slot
// after it was added: the replay's records no longer fit the series and
// are left out (in play and in catching up), not copied past their end.
TEST_F(ReplayEngineTest, RecordsOfAReplacedSlotSizeAreLeftOut) {
  // Both ways of playing write records, so both are run against the replaced slot.
  for (const bool catchUp : {false, true}) {
    SCOPED_TRACE(catchUp);
    vq::Market::Get().Reset();
    vq::Replay replay;
    vq::ReplaySymbol s;
    s.attr = Attr("A.TF", 12, 123);
    s.events = {Trade(20210726, 100, 17000, 1), Trade(20210726, 101, 17001, 2)};
    ASSERT_EQ(replay.AddSymbol(s), 0);
    // Added to the market directly and not through the replay, which goes on building 29-byte
    // records for a slot that now takes 64.
    BaseAttr longer = s.attr;
    longer.m_anTickSize[0] = 64;
    vq::Market::Get().AddSymbol(longer);
    // The events still count as played; only their records are missing.
    EXPECT_EQ(catchUp ? replay.CatchUp(-1) : replay.Play(-1), 2);
    uint8_t records[2 * 64] = {};
    VQTickRequest request{1, 1, 2, 64};
    // The buffer has room for two records of the new size, so an answer of 0 means that none is
    // stored, not that they did not fit.
    EXPECT_EQ(VQGetSymbolTick(VQGetSymbol("A.TF"), records, &request, ""), 0);
    EXPECT_EQ(request.m_nCount, 0);
  }
}

// AddSymbol must answer -1 for each set of attributes that its writers could not fill within
// bounds or have no header layout for.
TEST_F(ReplayEngineTest, RefusesAHeaderTooSmallForItsLayout) {
  vq::Replay replay;
  vq::ReplaySymbol s;
  s.attr = Attr("A.TF", 12, 100);  // type 12 writes up to byte 123
  EXPECT_EQ(replay.AddSymbol(s), -1);
  s.attr = Attr("A.TF", 0, 123);
  EXPECT_EQ(replay.AddSymbol(s), -1);
  // The header is right again, so the refusal below can only come from the tick size.
  s.attr = Attr("A.TF", 12, 123);
  s.attr.m_anTickSize[0] = 20;  // tick type 1 needs 29 bytes
  EXPECT_EQ(replay.AddSymbol(s), -1);
}

}  // namespace

namespace {

// The engine's history follows the replay: one-minute bars labelled by
// their minute, a minute without trades inside a section carried with no
// volume, none between sections; one tick record per trade; the segment
// times in the quote; the whole day as the day blob.
TEST_F(ReplayEngineTest, HistoryFollowsTheReplay) {
  vq::Replay replay(15 * 3600);
  vq::ReplaySymbol s;
  s.attr = Attr("H.TF", 12, 123);
  // Each number packs a section's start and end as HHMM: 15000500 is 15:00 to 05:00 and 8451345 is
  // 08:45 to 13:45. They decide which empty minutes are filled in.
  s.attr.m_anTradeTime[0] = 15000500;
  s.attr.m_anTradeTime[1] = 8451345;
  s.tradingDate = 20210726;
  s.firstSegmentDate = 20210723;
  s.refPrice = 100;
  // In clock times: 23:59:00, 23:59:19, twice 00:01:50, 05:00:00 and 08:45:00. The minute 00:00
  // has no trade, and two trades share a second.
  s.events = {Trade(20210723, 86340, 100, 1), Trade(20210723, 86359, 103, 2), Trade(20210724, 110, 101, 1),
              Trade(20210724, 110, 99, 4), Trade(20210724, 18000, 98, 1), Trade(20210726, 31500, 97, 5)};
  ASSERT_EQ(replay.AddSymbol(s), 0);
  const VQHANDLE h = VQGetSymbol("H.TF");
  // The series are asked for before anything is played. Frequency 2 is the one-minute bars,
  // frequency 1 the single trades.
  ASSERT_EQ(VQSymbolAddHistData(h, FreqType(2)), 1);
  ASSERT_EQ(VQSymbolAddHistData(h, FreqType(1)), 1);
  // Up to 00:02:00, which covers the first four trades and leaves the night unfinished.
  replay.Play(120);
  VQHistBar bars[400];
  auto* buffer = reinterpret_cast<uint8_t*>(bars);
  // Three bars: 23:59, the empty 00:00 and 00:01.
  ASSERT_EQ(VQGetSymbolHistData(h, FreqType(2), buffer, sizeof bars, 0, 400, ""), 3);
  EXPECT_EQ(bars[0].m_nDate, 20210723);
  EXPECT_EQ(bars[0].m_nTime, 235900);
  EXPECT_EQ(bars[0].m_dOpen, 100);
  EXPECT_EQ(bars[0].m_dHigh, 103);
  EXPECT_EQ(bars[0].m_dClose, 103);
  EXPECT_EQ(bars[0].m_dVolume, 3);
  // The empty minute already has the new date, volume 0 and the previous close of 103.
  EXPECT_EQ(bars[1].m_nDate, 20210724);
  EXPECT_EQ(bars[1].m_nTime, 0);
  EXPECT_EQ(bars[1].m_dVolume, 0);
  EXPECT_EQ(bars[1].m_dClose, 103);
  // Times are HHMMSS as a number, so 100 is 00:01:00.
  EXPECT_EQ(bars[2].m_nTime, 100);
  EXPECT_EQ(bars[2].m_dLow, 99);
  EXPECT_EQ(bars[2].m_dClose, 99);
  // The trading date is the replay symbol's, although the bar itself lies on 20210724.
  EXPECT_EQ(bars[2].m_nTradeDate, 20210726);
  VQHistTick ticks[8];
  ASSERT_EQ(VQGetSymbolHistData(h, FreqType(1), reinterpret_cast<uint8_t*>(ticks), sizeof ticks, 0, 8, ""), 4);
  EXPECT_EQ(ticks[3].m_nTime, 150);
  // Trades of the same second are numbered from 0, so the second one at 00:01:50 has index 1.
  EXPECT_EQ(ticks[3].m_nIndex, 1);
  EXPECT_EQ(ticks[3].m_dPrice, 99);

  replay.Play(-1);
  const int n = VQGetSymbolHistData(h, FreqType(2), buffer, sizeof bars, 0, 400, "");
  // 23:59, 00:00 .. 05:00 (301 minutes), then 08:45 with nothing between.
  ASSERT_EQ(n, 1 + 301 + 1);
  // The trade at exactly 05:00:00 has a bar of its own, labelled 05:00, as the last of the night.
  EXPECT_EQ(bars[n - 2].m_nTime, 50000);
  EXPECT_EQ(bars[n - 1].m_nTime, 84500);
  EXPECT_EQ(bars[n - 1].m_nDate, 20210726);

  uint8_t header[123];
  QuoteAttr qa{};
  // No tick ids are asked for, so the header alone is filled and 123 bytes are enough.
  qa.m_nHeaderSize = 123;
  ASSERT_EQ(VQGetSymbolQuote(h, header, &qa, nullptr, ""), 1);
  // Reduces a time in seconds since 1970 to its local date as YYYYMMDD, so that only the day of a
  // segment is compared.
  auto local = [](double seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  };
  // The first segment begins on firstSegmentDate, the evening before the weekend, and the last on
  // the trading date.
  EXPECT_EQ(local(s_pfnHeaderReader[12](header, FIELD_FIRST_SEG_TIME)), 20210723);
  EXPECT_EQ(local(s_pfnHeaderReader[12](header, FIELD_LAST_SEG_TIME)), 20210726);

  ASSERT_EQ(VQSymbolAddHistDailyTickData(h, FreqType(2), 20210726), 1);
  uint8_t* blob = nullptr;
  int length = 0;
  ASSERT_EQ(VQGetSymbolHistDailyTickData(h, FreqType(2), 20210726, &blob, &length), 1);
  // The blob is handed over to the caller as an array; the unique_ptr frees it even when an
  // assertion below leaves the test early.
  const std::unique_ptr<uint8_t[]> owned(blob);
  const zustock::detail::DayBlobView day(blob, size_t(length));
  ASSERT_TRUE(day.Valid());
  // The blob holds the same bars as the history after the full play, the carried minutes included.
  EXPECT_EQ(day.Count(), size_t(n));
  EXPECT_EQ(day.RefPrice(), 100);
}

// The day blob is the whole day's one-minute bars whenever it is asked:
// before the replay plays anything, and after the whole day has played
// (then it is the blob of the bars the history serves). A blob the host
// sets for that day before it is asked is the one served.
TEST_F(ReplayEngineTest, DayBlobIsTheWholeDayAskedBeforeOrAfterPlaying) {
  vq::ReplaySymbol s;
  s.attr = Attr("D.TF", 12, 123);
  // With one decimal the reference price 1000 stands for 100.0, which is the 100 passed when the
  // expected blob is built below.
  s.attr.m_nDecimal = 1;
  s.attr.m_anTradeTime[0] = 8451345;
  s.tradingDate = 20210726;
  s.refPrice = 1000;
  // Two trades in the minute 08:45 and two in 08:50, so four minutes in between have to be
  // carried.
  s.events = {Trade(20210726, 31500, 1001, 1), Trade(20210726, 31530, 1003, 2), Trade(20210726, 31800, 998, 4),
              Trade(20210726, 31810, 1000, 1)};
  // Fetches the day blob, takes ownership of it and returns a copy, so the results outlive the
  // market's next reset.
  auto fetch = [](VQHANDLE h) {
    uint8_t* blob = nullptr;
    int length = 0;
    EXPECT_EQ(VQGetSymbolHistDailyTickData(h, FreqType(2), 20210726, &blob, &length), 1);
    const std::unique_ptr<uint8_t[]> owned(blob);
    return std::vector<uint8_t>(blob, blob + length);
  };
  // The values also serve as indexes into `blobs`.
  enum Ask { kBeforePlaying, kAfterPlaying, kAfterTheHostSetOne };
  std::vector<uint8_t> blobs[3];
  std::vector<uint8_t> served;
  for (const Ask ask : {kBeforePlaying, kAfterPlaying, kAfterTheHostSetOne}) {
    vq::Market::Get().Reset();
    vq::Replay replay(15 * 3600);
    ASSERT_EQ(replay.AddSymbol(s), 0);
    const VQHANDLE h = VQGetSymbol("D.TF");
    // The day has to be requested before its blob is fetched; in the first round that is all that
    // happens before the fetch.
    ASSERT_EQ(VQSymbolAddHistDailyTickData(h, FreqType(2), 20210726), 1);
    ASSERT_EQ(VQSymbolAddHistData(h, FreqType(2)), 1);
    // Set after the request and before the first fetch; the bytes are no real blob, so getting
    // them back shows that they are served as they are.
    if (ask == kAfterTheHostSetOne) vq::Market::Get().SetHistDailyBlob("D.TF", 2, 20210726, {1, 2, 3});
    if (ask == kBeforePlaying) blobs[ask] = fetch(h);
    replay.Play(-1);
    if (ask != kBeforePlaying) blobs[ask] = fetch(h);
    if (ask == kAfterPlaying) {
      VQHistBar bars[16];
      const int n = VQGetSymbolHistData(h, FreqType(2), reinterpret_cast<uint8_t*>(bars), sizeof bars, 0, 16, "");
      ASSERT_EQ(n, 6);  // 08:45 .. 08:50, the minutes between carried
      std::vector<vq::blob::DayBar> day;
      for (int i = 0; i < n; ++i)
        day.push_back({uint32_t(bars[i].m_nDate), bars[i].m_nTime, bars[i].m_dOpen, bars[i].m_dHigh, bars[i].m_dLow,
                       bars[i].m_dClose, bars[i].m_dVolume});
      // The expected blob is put together here from the bars the history returns, so the
      // comparison ties the two ways of asking for the day to each other.
      served = vq::blob::Day(100, 0, 0, day, true);
    }
  }
  EXPECT_EQ(blobs[kBeforePlaying], served);
  EXPECT_EQ(blobs[kAfterPlaying], served);
  EXPECT_EQ(blobs[kAfterTheHostSetOne], (std::vector<uint8_t>{1, 2, 3}));
}

// However the day is played (event by event, caught up at once, or both
// by turns) the history, the trade series and the quote come out the
// same: over midnight, minutes without trades, trades of one second and
// a display of the book between trades.
TEST_F(ReplayEngineTest, PlayAndCatchUpLeaveTheSameHistory) {
  vq::ReplaySymbol s;
  s.attr = Attr("P.TF", 12, 123);
  s.attr.m_anTradeTime[0] = 15000500;
  s.attr.m_anTradeTime[1] = 8451345;
  s.tradingDate = 20210726;
  s.refPrice = 100;
  vq::ReplayEvent book;
  book.date = 20210724, book.time = 60, book.book = 1, book.levels = 1;
  book.bid[0] = 99, book.bidVolume[0] = 3, book.ask[0] = 101, book.askVolume[0] = 4;
  // Trades of one second come in a group of three at 00:05:30 and in pairs at 23:59:00 and
  // 08:45:00. The last trade, at 13:44:59, makes 13:44 the last bar.
  s.events = {Trade(20210723, 86340, 100, 1), Trade(20210723, 86340, 102, 2), Trade(20210723, 86399, 101, 1),
              Trade(20210724, 10, 103, 5),    book,                          Trade(20210724, 330, 98, 1),
              Trade(20210724, 330, 97, 2),    Trade(20210724, 330, 99, 1),   Trade(20210726, 31500, 96, 4),
              Trade(20210726, 31500, 95, 1),  Trade(20210726, 49499, 94, 2)};
  // Records by their members (for a readable difference) and as bytes:
  // the bytes between members are zero, not whatever the memory held.
  using Bar = std::tuple<int, int, int, double, int, double, double, double, double>;
  using Tick = std::tuple<int, int, int, double, int, double>;
  struct Day {
    std::vector<Bar> bars;
    std::vector<Tick> ticks;
    std::vector<uint8_t> barBytes, tickBytes, series, quote;
  };
  // Runs the whole day on a fresh market in one of three modes and collects what can be read back.
  // Mode 0 plays event by event, mode 1 catches up at once, mode 2 changes between them.
  auto play = [&](int mode) {
    vq::Market::Get().Reset();
    vq::Replay replay(15 * 3600);
    EXPECT_EQ(replay.AddSymbol(s), 0);
    const VQHANDLE h = VQGetSymbol("P.TF");
    EXPECT_EQ(VQSymbolAddHistData(h, FreqType(2)), 1);
    EXPECT_EQ(VQSymbolAddHistData(h, FreqType(1)), 1);
    if (mode == 0) replay.Play(-1);
    if (mode == 1) replay.CatchUp(-1);
    // Play takes the first four trades and the book, all before 00:03. CatchUp takes the three
    // trades of 00:05:30 and both of 08:45:00, as the limit is inclusive, and Play finishes with
    // the last one.
    if (mode == 2) replay.Play(180), replay.CatchUp(31500), replay.Play(-1);
    Day day;
    std::vector<uint8_t> buffer(1u << 16);
    int n = VQGetSymbolHistData(h, FreqType(2), buffer.data(), int(buffer.size()), 0, 1000, "");
    // A negative return would turn into a huge size, so it counts as no bars.
    day.barBytes.assign(buffer.data(), buffer.data() + size_t(std::max(n, 0)) * sizeof(VQHistBar));
    for (int i = 0; i < n; ++i) {
      VQHistBar b;
      // Copied out of the byte buffer into a real record, so that the members are read from an
      // object of their own type.
      std::memcpy(&b, buffer.data() + size_t(i) * sizeof b, sizeof b);
      day.bars.emplace_back(b.m_nTradeDate, b.m_nDate, b.m_nTime, b.m_dVolume, b.m_nIndex, b.m_dClose, b.m_dOpen,
                            b.m_dHigh, b.m_dLow);
    }
    n = VQGetSymbolHistData(h, FreqType(1), buffer.data(), int(buffer.size()), 0, 1000, "");
    day.tickBytes.assign(buffer.data(), buffer.data() + size_t(std::max(n, 0)) * sizeof(VQHistTick));
    for (int i = 0; i < n; ++i) {
      VQHistTick t;
      std::memcpy(&t, buffer.data() + size_t(i) * sizeof t, sizeof t);
      day.ticks.emplace_back(t.m_nTradeDate, t.m_nDate, t.m_nTime, t.m_dVolume, t.m_nIndex, t.m_dPrice);
    }
    uint8_t* records = nullptr;
    VQTickRequest request{};
    // Only the tick id is given; the count and the record size come back in the request and
    // measure the array below.
    request.m_nTickID = 1;
    EXPECT_EQ(VQGetSymbolTickArray(h, &records, &request, ""), 1);
    const std::unique_ptr<uint8_t[]> owned(records);
    day.series.assign(records, records + request.m_nCount * request.m_nTickSize);
    day.quote = Quote("P.TF", 123);
    return day;
  };
  const Day played = play(0);
  // 23:59, 00:00 .. 00:05 and 08:45 .. 13:44 (300 minutes).
  ASSERT_EQ(played.bars.size(), 1u + 6 + 300);
  ASSERT_EQ(played.ticks.size(), 10u);
  std::vector<int> index;
  // The fifth tuple member is the index within the second. It starts again at 0 with each new
  // second, so the trades of 00:05:30 give 0, 1, 2; the book between the trades gives no tick.
  for (const Tick& t : played.ticks) index.push_back(std::get<4>(t));
  EXPECT_EQ(index, (std::vector<int>{0, 1, 0, 0, 0, 1, 2, 0, 1, 0}));
  // Both records have padding at bytes 12..15 and 28..31.
  auto paddingOf = [](const std::vector<uint8_t>& bytes, size_t size) {
    // Collects eight bytes per record, four from each gap, so the expected value is eight zeros
    // for every bar or tick.
    std::vector<uint8_t> padding;
    for (size_t at = 0; at + size <= bytes.size(); at += size)
      for (const size_t from : {size_t(12), size_t(28)}) padding.insert(padding.end(), &bytes[at + from], &bytes[at + from + 4]);
    return padding;
  };
  EXPECT_EQ(paddingOf(played.barBytes, sizeof(VQHistBar)), std::vector<uint8_t>(played.bars.size() * 8, 0));
  EXPECT_EQ(paddingOf(played.tickBytes, sizeof(VQHistTick)), std::vector<uint8_t>(played.ticks.size() * 8, 0));
  // Mode 0 is the measure for the other two. The members are compared before the bytes, so a
  // difference first shows as values one can read.
  for (const int mode : {1, 2}) {
    const Day other = play(mode);
    EXPECT_EQ(other.bars, played.bars) << mode;
    EXPECT_EQ(other.ticks, played.ticks) << mode;
    EXPECT_EQ(other.barBytes, played.barBytes) << mode;
    EXPECT_EQ(other.tickBytes, played.tickBytes) << mode;
    EXPECT_EQ(other.series, played.series) << mode;
    EXPECT_EQ(other.quote, played.quote) << mode;
  }
}

}  // namespace
