// The replay's event list: every event reads back whole from its compact
// form, trades take no room for a book, and copies share until one changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "vqproxy/Replay.h"

namespace {

vq::ReplayEvent Trade(int time, int price, int volume) {
  vq::ReplayEvent e;
  e.date = 20210726;
  e.time = time;
  e.trade = 1;
  e.price = price;
  e.volume = volume;
  return e;
}

vq::ReplayEvent Book(int time, int levels) {
  vq::ReplayEvent e;
  e.date = 20241111;
  e.time = time;
  e.book = 1;
  e.levels = uint8_t(levels);
  for (int i = 0; i < levels; ++i) {
    e.bid[i] = 19950 - i * 5, e.bidVolume[i] = 10 + i;
    e.ask[i] = 19955 + i * 5, e.askVolume[i] = 20 + i;
  }
  return e;
}

bool Same(const vq::ReplayEvent& a, const vq::ReplayEvent& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReplayEventsTest, EveryKindReadsBackWhole) {
  vq::ReplayEvent auction = Trade(31500, 17300, 2);
  auction.auction = 1;
  vq::ReplayEvent tradeAndBook = Book(32400, 5);
  tradeAndBook.trade = 1, tradeAndBook.price = 19950, tradeAndBook.volume = 3, tradeAndBook.totalVolume = 1200;
  vq::ReplayEvent totalOnly = Trade(32401, 19955, 1);
  totalOnly.totalVolume = 1201;  // no book, yet not a bare trade
  vq::ReplayEvent lastAskOnly;   // a single value of the book set
  lastAskOnly.askVolume[4] = 7;
  vq::ReplayEvent zeros;         // zero is a value, not an absence
  zeros.price = 0, zeros.totalVolume = 0, zeros.bid[0] = 0;
  const vq::ReplayEvent cases[] = {Trade(54000, 17411, 47), auction, Book(32399, 2), Book(32400, 0), tradeAndBook,
                                   totalOnly, lastAskOnly, zeros, vq::ReplayEvent{}};
  vq::ReplayEvents list, trades;
  for (const vq::ReplayEvent& e : cases) list.push_back(e);
  trades.PushTrade(auction.date, auction.time, auction.price, auction.volume, true);
  EXPECT_TRUE(Same(trades[0], auction));
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Same(list[i], cases[i]));
    EXPECT_EQ(list.Time(i), cases[i].time);
    EXPECT_EQ(list.Date(i), cases[i].date);
    EXPECT_EQ(list.IsTrade(i), cases[i].trade != 0);
  }
  // Read into one kept event, forwards and backwards: an event without a
  // book after one with it reads back whole as well.
  vq::ReplayEvent kept;
  bool shown = false;
  for (size_t k = 0; k < 2 * std::size(cases); ++k) {
    const size_t at = k < std::size(cases) ? k : 2 * std::size(cases) - 1 - k;
    list.Read(at, kept, shown);
    EXPECT_TRUE(Same(kept, cases[at])) << k;
  }
  size_t i = 0;
  for (const vq::ReplayEvent& e : list) EXPECT_TRUE(Same(e, cases[i++])) << i;
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const vq::ReplayEvent& e) { return e.trade; }), 4);
  EXPECT_THROW(list.at(list.size()), std::out_of_range);
}

TEST(ReplayEventsTest, TradesTakeNoRoomForABook) {
  vq::ReplayEvents trades;
  trades.reserve(1000);
  for (int i = 0; i < 1000; ++i) trades.push_back(Trade(i, 100 + i, 1));
  EXPECT_EQ(trades.StoredBytes(), 1000 * 24u);
  EXPECT_LT(trades.StoredBytes() * 4, 1000 * sizeof(vq::ReplayEvent));
}

TEST(ReplayEventsTest, CopiesShareUntilOneChanges) {
  const std::vector<vq::ReplayEvent> host = {Trade(1, 10, 1), Book(2, 3)};
  vq::ReplayEvents a = host;  // a host's vector converts
  const vq::ReplayEvents b = a;
  vq::ReplayEvents c = b;
  EXPECT_EQ(a, b);
  c.push_back(Trade(3, 11, 2));
  a.clear();
  EXPECT_TRUE(a.empty());
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(Same(b[1], host[1]));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_TRUE(Same(c[1], host[1]));
  EXPECT_EQ(c[2].price, 11);
  EXPECT_FALSE(b == c);
  c = {Trade(1, 10, 1), Book(2, 3)};
  EXPECT_EQ(b, c);
}

TEST(ReplayEventsTest, SlicesShareTheirPartUntilOneChanges) {
  vq::ReplayEvents all = {Trade(1, 10, 1), Book(2, 3), Trade(3, 11, 2), Book(4, 5), Trade(5, 12, 1)};
  const vq::ReplayEvents copy = all;
  vq::ReplayEvents middle = all.Slice(1, 3);
  const vq::ReplayEvents tail = all.Slice(3, 2);
  ASSERT_EQ(middle.size(), 3u);
  EXPECT_TRUE(Same(middle[0], copy[1]));
  EXPECT_TRUE(Same(middle[2], copy[3]));
  EXPECT_EQ(middle.Time(1), 3);
  EXPECT_EQ(tail, (vq::ReplayEvents{Book(4, 5), Trade(5, 12, 1)}));
  EXPECT_EQ(all.Slice(2, 0).size(), 0u);
  // A slice that changes takes its own events, books included.
  middle.push_back(Book(6, 1));
  ASSERT_EQ(middle.size(), 4u);
  EXPECT_TRUE(Same(middle[0], copy[1]));
  EXPECT_TRUE(Same(middle[2], copy[3]));
  EXPECT_TRUE(Same(middle[3], Book(6, 1)));
  EXPECT_EQ(all, copy);
  // So does the list it was cut from; the slices keep what they saw.
  all.push_back(Trade(7, 13, 1));
  all.clear();
  EXPECT_EQ(tail, (vq::ReplayEvents{Book(4, 5), Trade(5, 12, 1)}));
  EXPECT_TRUE(Same(copy[4], Trade(5, 12, 1)));
}

}  // namespace
