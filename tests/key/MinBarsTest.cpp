// Minute bars the library builds from a trade series: the day's bar count
// over the sections, one section's bars, volumes, the night session across
// midnight and the incremental build.
#include "TAFixture.h"
#include "key/KeyTestAccess.h"
#include "wire/RecordReaders.h"

namespace {

using zutest::At;
using zutest::Bar;
using zutest::ExpectBars;
using zutest::TAKey;
using zutest::TATest;
using zutest::Trade;

constexpr FrequencyType k1Min = FrequencyType(2), k5Min = FrequencyType(3), k60Min = FrequencyType(7);

// Bars a key went on building equal, field by field, those of a full build.
void ExpectSameBars(const std::vector<ZUMinTick>& got, const ZUMinTick* want) {
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].m_nDate, want[i].m_nDate) << i;
    EXPECT_EQ(got[i].m_nTime, want[i].m_nTime) << i;
    EXPECT_EQ(got[i].m_nOpen, want[i].m_nOpen) << i;
    EXPECT_EQ(got[i].m_nHigh, want[i].m_nHigh) << i;
    EXPECT_EQ(got[i].m_nLow, want[i].m_nLow) << i;
    EXPECT_EQ(got[i].m_nClose, want[i].m_nClose) << i;
    EXPECT_EQ(got[i].m_nVolume, want[i].m_nVolume) << i;
  }
}

TEST_F(TATest, BarsPerDayOverMergedSections) {
  struct Case {
    const char* what;
    std::vector<long> sections;
    long barSec;
    int bars, count;
    std::vector<UINT> starts, ends;
  } cases[] = {
      {"5 minutes over 09:00-13:30", {9001330}, 300, 54, 1, {32400}, {48600}},
      {"the last hour is half an hour", {9001330}, 3600, 5, 1, {32400}, {48600}},
      {"day and night stay two", {8451345, 15000500}, 60, 300 + 840, 2, {31500, 54000}, {49500, 104400}},
      {"touching sections merge", {9001200, 12001330}, 300, 54, 1, {32400}, {48600}},
      {"a night split at midnight joins", {21002400, 230}, 900, 22, 1, {75600}, {95400}},
      {"no bar length, no bars", {9001330}, 0, 0, 1, {32400}, {48600}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "S" + std::to_string(n++) + ".TW";
    TAKey key;
    Open(key, Symbol(id.c_str(), c.sections));
    int sections = -1;
    CUIntArray starts, ends;
    EXPECT_EQ(key.GetTradeTimeSize(sections, c.barSec, starts, ends), c.bars);
    ASSERT_EQ(sections, c.count);
    for (int s = 0; s < sections; ++s) {
      EXPECT_EQ(starts[s], c.starts[size_t(s)]);
      EXPECT_EQ(ends[s], c.ends[size_t(s)]);
    }
  }
}

TEST_F(TATest, OneSectionOfFiveMinuteBars) {
  const BaseAttr attr = Symbol("A.TW", {9001330}, 8, 32, 0);  // no reference price
  TAKey key;
  Open(key, attr);
  // No trade before 09:12: the bars before it are not written. 09:15 has
  // no trade and repeats the last price; a trade at 13:30:00 is the 13:25 bar's.
  Feed(key, attr, {{At(9, 12, 5), 1000, 5, 5}, {At(9, 13), 1010, 2, 7}, {At(9, 14, 59), 995, 1, 8},
                   {At(9, 20), 1001, 4, 12}, {At(13, 26), 1002, 1, 13}, {At(13, 30), 1003, 2, 15}});
  ZUMinTick* bars = nullptr;
  const int n = key.GetNewMinTickData(1, k5Min, bars, false);
  ASSERT_GT(n, 3);
  std::vector<Bar> want = {{At(9, 10), 1000, 1010, 995, 995, 8}, {At(9, 15), 995, 995, 995, 995, 0},
                           {At(9, 20), 1001, 1001, 1001, 1001, 4}};
  for (int t = At(9, 25); t < At(13, 25); t += 300) want.push_back({t, 1001, 1001, 1001, 1001, 0});
  want.push_back({At(13, 25), 1002, 1003, 1002, 1003, 3});
  ExpectBars(bars, n, want);
  EXPECT_EQ(bars[0].m_nDate, zutest::kTADate);
}

TEST_F(TATest, RunningTotalDropWithinASecondIsNoTradedVolume) {
  const BaseAttr attr = Symbol("D.TW", {9001330});
  TAKey key;
  Open(key, attr);
  // 800 by 09:00:30; 1000 then corrected to 900 within 09:00:40.
  Feed(key, attr, {{At(9, 0, 30), 100, 800, 800}, {At(9, 0, 40), 100, 200, 1000}, {At(9, 0, 40), 100, 0, 900},
                   {At(9, 1, 10), 100, 50, 950}});
  ZUMinTick* bars = nullptr;
  ASSERT_EQ(key.GetNewMinTickData(1, k1Min, bars, false), 2);
  EXPECT_EQ(bars[0].m_nVolume, 800);  // the corrected second counts for nothing
  EXPECT_EQ(bars[1].m_nVolume, 50);
}

TEST_F(TATest, LaterSectionVolumesStartFromTheDayTotal) {
  // Two sections with a gap; the second opens at 11:00 but trades only
  // from 11:10. Its empty leading bars carry no volume and its first
  // traded bar only its own, with running totals or without.
  struct Case {
    const char* what;
    bool totals;
  } cases[] = {{"running totals", true}, {"own volumes only", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "V" + std::to_string(n++) + ".TW";
    const BaseAttr attr = Symbol(id.c_str(), {9001000, 11001200});
    TAKey key;
    Open(key, attr);
    auto total = [&](int v) { return c.totals ? v : 0; };
    Feed(key, attr, {{At(9, 0), 100, 30, total(30)}, {At(9, 55), 101, 20, total(50)},
                     {At(11, 10), 102, 7, total(57)}, {At(11, 59), 103, 3, total(60)}});
    ZUMinTick* bars = nullptr;
    const int count = key.GetNewMinTickData(1, k5Min, bars, false);
    ASSERT_EQ(count, 24);
    long sum = 0;
    for (int i = 0; i < count; ++i) {
      EXPECT_GE(bars[i].m_nVolume, 0) << i;
      sum += bars[i].m_nVolume;
    }
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(bars[12].m_nTime, At(11, 0));
    EXPECT_EQ(bars[12].m_nVolume, 0);
    EXPECT_EQ(bars[12].m_nClose, 101);  // the last price carries over
    EXPECT_EQ(bars[14].m_nTime, At(11, 10));
    EXPECT_EQ(bars[14].m_nVolume, 7);
  }
}

// The night session first (15:00-05:00), then the day (08:45-13:45), as
// the trading day runs.
std::vector<Trade> NightAndDay() {
  return {{At(15, 0), 100, 1, 0},  {At(15, 30), 102, 2, 0}, {At(23, 59, 59), 99, 1, 0}, {At(0, 0, 1), 98, 3, 0},
          {At(0, 20), 97, 1, 0},   {At(4, 59), 96, 2, 0},   {At(5, 0), 95, 1, 0},       {At(8, 45), 110, 5, 0},
          {At(10, 0), 111, 1, 0},  {At(13, 44, 59), 112, 2, 0}};
}

TEST_F(TATest, NightSessionBarsRunPastMidnight) {
  const BaseAttr attr = Symbol("N.TF", {15000500, 8451345}, 8, 12);
  TAKey key;
  Open(key, attr);
  Feed(key, attr, NightAndDay());
  ZUMinTick* bars = nullptr;
  const int n = key.GetNewMinTickData(1, k60Min, bars, false);
  // 14 night hours and 5 day hours; the day's first bar holds 08:45-09:45.
  ASSERT_EQ(n, 19);
  ExpectBars(bars, 3, {{At(15, 0), 100, 102, 100, 102, 3}, {At(16, 0), 102, 102, 102, 102, 0},
                       {At(17, 0), 102, 102, 102, 102, 0}});
  ExpectBars(bars + 8, 2, {{At(23, 0), 99, 99, 99, 99, 1}, {At(0, 0), 98, 98, 97, 97, 4}});
  ExpectBars(bars + 13, 1, {{At(4, 0), 96, 96, 95, 95, 3}});  // 05:00:00 closes the last night bar
  ExpectBars(bars + 14, 1, {{At(8, 45), 110, 110, 110, 110, 5}});
  ExpectBars(bars + 18, 1, {{At(12, 45), 112, 112, 112, 112, 2}});
}

TEST_F(TATest, IncrementalBuildEqualsFullBuild) {
  // Keys of symbol type 9 resume at their last bar, every type goes on from
  // the state at the newest trade; after every trade the bars must equal a
  // full build, also past midnight, and on a key whose bar length changes
  // every call (its cache must not be resumed). A series that keeps the
  // records it read only grows, so its keys go on from their saved state
  // (also into the next section); otherwise each read rewrites the records.
  for (const bool kept : {false, true})
  for (const int symbolType : {9, 8}) {
    SCOPED_TRACE(testing::Message() << "symbol type " << symbolType << (kept ? ", records kept" : ""));
    const std::string id = "I" + std::to_string(symbolType) + (kept ? "K" : "") + ".TF";
    BaseAttr attr = Symbol(id.c_str(), {15000500, 8451345}, symbolType, 32, 100);
    if (kept) {
      attr.m_anTickExtent[0] = 1;
      market().AddSymbol(attr);
    }
    TAKey one, five, both, whole;
    for (TAKey* key : {&one, &five, &both, &whole}) Open(*key, attr);
    struct Live {
      TAKey& key;
      std::vector<FrequencyType> frequencies;
    } lives[] = {{one, {k1Min}}, {five, {k5Min}}, {both, {k1Min, k5Min}}};
    int total = 0;
    for (const Trade& t : NightAndDay()) {
      total += t.volume;
      Feed(one, attr, {{t.time, t.price, t.volume, total}});
      for (TAKey* key : {&five, &both, &whole}) {
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
      }
      for (const Live& live : lives) {
        for (FrequencyType f : live.frequencies) {
          SCOPED_TRACE(testing::Message() << "trade at " << t.time << ", frequency " << int(f));
          ZUMinTick *got = nullptr, *want = nullptr;
          const int n = live.key.GetNewMinTickData(1, f, got, false);
          const std::vector<ZUMinTick> copy(got, got + n);
          const int m = whole.GetNewMinTickData(1, f, want, true);
          ASSERT_EQ(n, m);
          ExpectSameBars(copy, want);
        }
      }
    }
  }
}

TEST_F(TATest, IncrementalBuildStartsOverWhenMoreThanNewTradesChanged) {
  // A key that went on from its saved state must build afresh when a held
  // trade was rewritten or dropped, or the reference price, the quote's
  // date or the sections changed: its bars then equal a full build's. Each
  // change to the trades or the sections also on a key that keeps its
  // quote values between calls (and so compares only the key's own inputs
  // while they stay).
  struct Case {
    const char* what;
    void (*change)(CStockKey& key, const BaseAttr& attr);
    bool writesHeader1 = false;  // the change is a header of type 1
  } cases[] = {
      {"an earlier trade revised",
       [](CStockKey&, const BaseAttr& attr) {
         const Trade day[] = {{At(8, 46), 130, 1, 1}, {At(8, 47), 111, 1, 2}, {At(8, 48), 112, 1, 3}};
         std::vector<uint8_t> bytes(sizeof day / sizeof *day * 32, 0);
         for (size_t i = 0; i < 3; ++i) std::memcpy(bytes.data() + i * 32, &day[i], sizeof day[i]);
         vq::Market::Get().SetTicks(attr.m_szID, 1, bytes.data(), 3);
       }},
      {"the series restarted shorter",
       [](CStockKey&, const BaseAttr& attr) {
         const Trade first = {At(8, 50), 140, 4, 4};
         std::vector<uint8_t> bytes(32, 0);
         std::memcpy(bytes.data(), &first, sizeof first);
         vq::Market::Get().SetTicks(attr.m_szID, 1, bytes.data(), 1);
       }},
      {"the reference price changed",
       [](CStockKey&, const BaseAttr& attr) {
         std::vector<uint8_t> header(64, 0);
         const int32_t time = int32_t(zutest::kTATradeTime), ref = 90;
         std::memcpy(header.data(), &time, 4);
         std::memcpy(header.data() + 15, &ref, 4);
         vq::Market::Get().SetQuote(attr.m_szID, header.data(), int(header.size()));
       },
       true},
      {"the quote's date moved on",
       [](CStockKey&, const BaseAttr& attr) {
         std::vector<uint8_t> header(64, 0);
         const int32_t time = int32_t(zutest::kTATradeTime + 86400), ref = 100;
         std::memcpy(header.data(), &time, 4);
         std::memcpy(header.data() + 15, &ref, 4);
         vq::Market::Get().SetQuote(attr.m_szID, header.data(), int(header.size()));
       },
       true},
      {"the sections changed",
       [](CStockKey& key, const BaseAttr&) { key.m_baseAttr.m_anTradeTime[0] = 8451200; }},
  };
  int k = 0;
  for (const bool held : {false, true}) {
  for (const Case& c : cases) {
    if (held && c.writesHeader1) continue;
    SCOPED_TRACE(testing::Message() << c.what << (held ? ", quote values kept" : ""));
    const std::string id = "R" + std::to_string(k++) + ".TF";
    const BaseAttr attr = held ? SegmentSymbol(id.c_str(), {8451345}) : Symbol(id.c_str(), {8451345}, 8, 32, 100);
    TAKey live, whole;
    Open(live, attr);
    Open(whole, attr);
    const Trade day[] = {{At(8, 46), 110, 1, 1}, {At(8, 47), 111, 1, 2}, {At(8, 48), 112, 1, 3}};
    for (const Trade& t : day) {
      Feed(live, attr, {t});
      ZUMinTick* bars = nullptr;
      live.GetNewMinTickData(1, k1Min, bars, false);
    }
    EXPECT_EQ(CStockKeyTestAccess::QuoteValuesHeld(live), held);
    c.change(live, attr);
    if (std::string(c.what) == "the sections changed") whole.m_baseAttr.m_anTradeTime[0] = 8451200;
    for (TAKey* key : {&live, &whole}) {
      key->UpdateQuote();
      key->UpdateTick(1, 0, 0);
    }
    ZUMinTick *got = nullptr, *want = nullptr;
    const int n = live.GetNewMinTickData(1, k1Min, got, false);
    const std::vector<ZUMinTick> copy(got, got + n);
    const int m = whole.GetNewMinTickData(1, k1Min, want, true);
    ASSERT_GT(m, 0);
    ASSERT_EQ(n, m);
    ExpectSameBars(copy, want);
  }
  }
}

TEST_F(TATest, AKeySetUpAgainBuildsItsBarsAfresh) {
  // The state saved at the newest trade belongs to the released bars: a key
  // set up again whose series holds as many trades must not go on from it.
  const BaseAttr attr = Symbol("S1.TF", {8451345});
  TAKey key;
  Open(key, attr);
  Feed(key, attr, {{At(8, 46), 110, 1, 1}});
  ZUMinTick* bars = nullptr;
  ASSERT_EQ(key.GetNewMinTickData(1, k1Min, bars, false), 1);
  key.Release();
  const Trade other = {At(8, 46), 120, 2, 2};
  std::vector<uint8_t> bytes(32, 0);
  std::memcpy(bytes.data(), &other, sizeof other);
  vq::Market::Get().SetTicks(attr.m_szID, 1, bytes.data(), 1);
  Open(key, attr);
  key.UpdateTick(1, 0, 0);
  const int n = key.GetNewMinTickData(1, k1Min, bars, false);
  ExpectBars(bars, n, {{At(8, 46), 120, 120, 120, 120, 2}});
}

TEST_F(TATest, QuoteValuesAreReadAgainWhenTheirBytesChange) {
  // A header that carries both segment times lets the key keep the
  // reference price, the sections and the bar dates between calls; each
  // of them changed mid-day (the quote's other bytes change with every
  // trade) must show in the next bars exactly as in a full build.
  constexpr long kNight = zutest::kTANight, kDay = zutest::kTADay;
  const auto header = zutest::SegmentHeader;
  struct Case {
    const char* what;
    std::vector<uint8_t> after;  // the header from the change on
    int32_t section0;            // the key's first section from the change on
  } cases[] = {
      {"only the quote time", header(100, kNight, kDay), 15000500},
      {"the reference price", header(90, kNight, kDay), 15000500},
      {"the segment dates", header(100, kNight + 86400, kDay + 86400), 15000500},
      {"the sections", header(100, kNight, kDay), 16000500},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "Q" + std::to_string(k++) + ".TF";
    BaseAttr attr = zutest::MakeAttr(id.c_str(), 8, {{1, 1, 32, false}});
    attr.m_nHeaderType = 12;
    attr.m_nHeaderSize = 123;
    attr.m_anTradeTime[0] = 15000500;
    attr.m_anTradeTime[1] = 8451345;
    attr.m_anTickExtent[0] = 1;  // the series keeps every record read
    market().AddSymbol(attr);
    std::vector<uint8_t> before = header(100, kNight, kDay);
    market().SetQuote(attr.m_szID, before.data(), int(before.size()));
    TAKey live;
    Open(live, attr);
    int total = 0, n = 0;
    int32_t section0 = attr.m_anTradeTime[0];
    // The first trade comes after the start: the bars before it show the
    // reference price.
    std::vector<Trade> trades = NightAndDay();
    trades[0].time = At(15, 3);
    for (const Trade& t : trades) {
      if (n++ == 5) {
        std::vector<uint8_t> h = c.after;
        // The quote time moves on with every change.
        const int32_t later = int32_t(zutest::kTATradeTime + 60);
        std::memcpy(h.data(), &later, 4);
        market().SetQuote(attr.m_szID, h.data(), int(h.size()));
        live.m_baseAttr.m_anTradeTime[0] = section0 = c.section0;
      }
      total += t.volume;
      Feed(live, attr, {{t.time, t.price, t.volume, total}});
      // A key of its own reads everything afresh.
      TAKey whole;
      Open(whole, attr);
      whole.m_baseAttr.m_anTradeTime[0] = section0;
      whole.UpdateTick(1, 0, 0);
      ZUMinTick *got = nullptr, *want = nullptr;
      const int gotCount = live.GetNewMinTickData(1, k1Min, got, false);
      EXPECT_TRUE(CStockKeyTestAccess::QuoteValuesHeld(live)) << "the key keeps the values of this header";
      const std::vector<ZUMinTick> copy(got, got + gotCount);
      const int wantCount = whole.GetNewMinTickData(1, k1Min, want, true);
      SCOPED_TRACE(testing::Message() << "trade at " << t.time);
      ASSERT_GT(wantCount, 0);
      ASSERT_EQ(gotCount, wantCount);
      for (int i = 0; i < gotCount; ++i) {
        EXPECT_EQ(copy[size_t(i)].m_nDate, want[i].m_nDate) << i;
        EXPECT_EQ(copy[size_t(i)].m_nTime, want[i].m_nTime) << i;
        EXPECT_EQ(copy[size_t(i)].m_nOpen, want[i].m_nOpen) << i;
        EXPECT_EQ(copy[size_t(i)].m_nClose, want[i].m_nClose) << i;
        EXPECT_EQ(copy[size_t(i)].m_nVolume, want[i].m_nVolume) << i;
      }
    }
  }
}

// With the quote values kept, a bar's date is worked out once per bar, not
// once per call: every bar still carries its own segment's date, the night
// before midnight, after it and the day each their own.
TEST_F(TATest, KeptQuoteValuesDateEachBarOnItsOwn) {
  const BaseAttr attr = SegmentSymbol("KD.TF", {15000500, 8451345});
  TAKey key;
  Open(key, attr);
  ZUMinTick* bars = nullptr;
  int total = 0, n = 0;
  for (const Trade& t : NightAndDay()) {
    total += t.volume;
    Feed(key, attr, {{t.time, t.price, t.volume, total}});
    n = key.GetNewMinTickData(1, k60Min, bars, false);
  }
  ASSERT_TRUE(CStockKeyTestAccess::QuoteValuesHeld(key));
  ASSERT_EQ(n, 19);
  // Nine night bars before midnight (Friday), five after it, then Monday's five.
  for (int i = 0; i < n; ++i) EXPECT_EQ(bars[i].m_nDate, i < 9 ? 20210723 : i < 14 ? 20210724 : 20210726) << i;
}

TEST_F(TATest, OpenTickRuleSkipsAZeroVolumeTickAtTheStart) {
  for (const char* id : {"TWSE.FS", "TWSE.FT"}) {
    SCOPED_TRACE(id);
    const BaseAttr attr = Symbol(id, {9001330}, 8, 32, 0);
    TAKey key;
    Open(key, attr);
    Feed(key, attr, {{At(9, 0), 500, 0, 0}, {At(9, 0, 5), 510, 3, 3}, {At(9, 0, 9), 505, 1, 4}});
    ZUMinTick* bars = nullptr;
    ASSERT_EQ(key.GetNewMinTickData(1, k1Min, bars, true), 1);
    const bool rule = std::string(id) == "TWSE.FS";
    EXPECT_EQ(bars[0].m_nOpen, rule ? 505 : 500) << "the second counted trade opens under the rule";
    EXPECT_EQ(bars[0].m_nHigh, rule ? 505 : 510);
    EXPECT_EQ(bars[0].m_nClose, 505);
  }
}

TEST_F(TATest, TradesWithoutAUsablePriceAreSkipped) {
  // A price of 0 or below is no trade (its volume neither), except for a
  // spread symbol (type 6, sub type 1), which skips NO_VALUE only.
  struct Case {
    const char* what;
    int symbolType, subType;
    Bar want;
  } cases[] = {
      {"futures", 8, 0, {At(9, 0), 100, 103, 100, 103, 1 + 16}},
      {"a spread", 6, 1, {At(9, 0), 100, 103, -5, 103, 1 + 2 + 4 + 16}},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "P" + std::to_string(k++) + ".TF";
    BaseAttr attr = Symbol(id.c_str(), {9001330}, c.symbolType);
    attr.m_nSubType = int16_t(c.subType);
    market().AddSymbol(attr);
    TAKey key;
    Open(key, attr);
    Feed(key, attr, {{At(9, 0, 10), 100, 1, 0}, {At(9, 0, 20), 0, 2, 0}, {At(9, 0, 30), -5, 4, 0},
                     {At(9, 0, 40), int32_t(NO_VALUE), 8, 0}, {At(9, 0, 50), 103, 16, 0}});
    ZUMinTick* bars = nullptr;
    const int n = key.GetNewMinTickData(1, k1Min, bars, false);
    ExpectBars(bars, n, {c.want});
  }
}

TEST_F(TATest, MissingPiecesGiveNoBars) {
  const BaseAttr attr = Symbol("M.TW", {9001330});
  TAKey key;
  Open(key, attr);
  ZUMinTick* bars = nullptr;
  EXPECT_EQ(key.GetNewMinTickData(1, k1Min, bars, true), 0);  // no trade yet
  Feed(key, attr, {{At(9, 1), 100, 1, 1}});
  EXPECT_EQ(key.GetNewMinTickData(1, FrequencyType(1), bars, true), 0);  // ticks are no minute frequency
  EXPECT_EQ(key.GetNewMinTickData(7, k1Min, bars, true), 0);              // no such series
  EXPECT_EQ(bars, nullptr);
  EXPECT_EQ(key.GetNewMinTickData(1, k1Min, bars, true), 1);
  // A section without start and end builds nothing and moves nothing.
  int pos = 0;
  long last = 5, base = 7;
  ZUMinTick out[2] = {};
  EXPECT_EQ(key.GetMinTickData_1(0, 60, 0, 0, 0, 0, out, &pos, &last, &base), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(base, 7);
}

}  // namespace
