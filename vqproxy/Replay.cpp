// The replay engine: recorded events into the market, with the notices a
// feed posts for them.
#include "vqproxy/Replay.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <strings.h>

#include <queue>

#include "ReplayEncoder.h"
#include "MarketState.h"
#include "ReplayHistory.h"
#include "vqproxy/Market.h"
#include "wire/Decimal.h"
#include "wire/TradeSection.h"

namespace vq {
namespace {


constexpr int kDay = 86400;
// A trade changes the quote and the trade series: code 5 lists the series.
// A display of the book alone is code 3; a run of trades at once is code 6
// (first new record, count) and then code 3.

// Local midnight of a YYYYMMDD date, in seconds since 1970.
int64_t LocalMidnight(int32_t date) {
  if (date <= 0) return 0;
  std::tm tm{};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_isdst = -1;
  return int64_t(std::mktime(&tm));
}

}  // namespace

struct Replay::Impl {
  struct Running {
    ReplaySymbol symbol;
    std::string id;
    detail::RecordEncoder encoder;
    detail::FeedState state;
    int64_t midnight = 0;
    std::vector<uint8_t> header;
    std::vector<uint8_t> quoteNotice, tradeNotice;  // NOTIFY_QUOTE and NOTIFY_QUOTE_TICKS of this symbol
    unsigned changed = detail::kPartAll;            // parts not yet in the header
    size_t next = 0;              // first event not played
    int32_t tickCount = 0;        // trade records appended
    detail::HistoryBuilder history;
    // The market's record of this symbol, found once per market generation.
    detail::SymbolState* market = nullptr;
    std::vector<uint8_t>* series = nullptr;  // market->ticks[kReplayTradeTickId]
    std::vector<VQHistBar>* bars = nullptr;   // market->histBars[kMinuteBarFreq]
    std::shared_ptr<const Market::NotifySink> sink;  // the market's, while Play runs
    uint64_t generation = 0;
  };

  int dayStart = 0;
  std::vector<Running> symbols;
  long played = 0;
  detail::MarketState& market = detail::State();  // the one market, for the life of the process

  int Position(int t) const {
    // A time of the day (the usual case) needs no division.
    const int d = t - dayStart;
    if (t >= 0 && t < kDay) return d >= 0 ? d : d + kDay;
    return (d % kDay + kDay) % kDay;
  }

  // The market's record of the symbol and its trade series, found once per
  // market generation instead of by its id on every call; the market's
  // lock is held. Map nodes stay put until a Reset.
  static detail::SymbolState& MarketOf(detail::MarketState& m, Running& r) {
    if (r.market && r.generation == m.generation) [[likely]]
      return *r.market;
    return FindMarket(m, r);
  }
  [[gnu::noinline]] static detail::SymbolState& FindMarket(detail::MarketState& m, Running& r) {
    r.market = &m.Ensure(r.id.c_str());
    r.series = &r.market->ticks[kReplayTradeTickId];
    r.bars = &r.market->histBars[detail::kMinuteBarFreq];
    r.generation = m.generation;
    // The rest of the day arrives a record at a time: room for all of it
    // at once instead of a series copied each time it doubles.
    const size_t rest = r.symbol.events.size() - std::min(r.next, r.symbol.events.size());
    r.series->reserve(r.series->size() + rest * size_t(r.encoder.TickSize()));
    r.market->minuteTrades.reserve(r.market->minuteTrades.size() + rest);
    r.market->histTicks.reserve(r.market->histTicks.size() + rest);
    return *r.market;
  }

  // As Market::SetQuote into the symbol's MarketOf; the caller holds the
  // lock.
  static void PublishQuoteLocked(detail::SymbolState& s, Running& r) {
    r.encoder.EncodeHeader(r.state, r.header.data(), r.changed);
    r.changed = 0;
    // The market's header keeps its size from one event to the next: a
    // plain copy, without assign's general path.
    if (s.header.size() == r.header.size()) [[likely]]
      std::memcpy(s.header.data(), r.header.data(), r.header.size());
    else
      s.header.assign(r.header.begin(), r.header.end());
  }

  void PublishQuote(Running& r) {
    detail::MarketState& m = market;
    std::lock_guard lock(m.mutex);
    PublishQuoteLocked(MarketOf(m, r), r);
  }

  // Hands the history built since the last call to the symbol's MarketOf;
  // the caller holds the lock. Inline: one trade played (its bar, the
  // newest, and at most one tick) goes as PublishHistory would put it,
  // without finding the series.
  [[gnu::always_inline]] static void PublishHistoryLocked(detail::SymbolState& s, Running& r) {
    const auto& bars = r.history.Bars();
    const auto& ticks = r.history.Ticks();
    if (r.history.FirstChangedBar() + 1 != bars.size() || ticks.size() > 1) [[unlikely]]
      return PublishChangedHistory(s, r);
    detail::ReplaceOrAppend(*r.bars, bars.back());
    if (!ticks.empty()) s.histTicks.push_back(ticks.front());
    r.history.MarkPublished();
  }
  [[gnu::noinline]] static void PublishChangedHistory(detail::SymbolState& s, Running& r) {
    const auto& bars = r.history.Bars();
    const auto& ticks = r.history.Ticks();
    const size_t bar = r.history.FirstChangedBar();
    if (bar < bars.size() || !ticks.empty())
      detail::PublishHistory(s, detail::kMinuteBarFreq, bars.data() + bar, int(bars.size() - bar),
                             ticks.data(), int(ticks.size()));
    r.history.MarkPublished();
  }

  // Folds the event into the state, its bar and its tick (into the
  // market's tick history, whose lock the caller holds); true when it was
  // a trade with a record for the trade series.
  static bool Fold(detail::SymbolState& s, Running& r, const ReplayEvent& e) {
    const long before = r.state.trades;
    r.changed |= r.state.Apply(e, r.midnight);
    r.history.Add(e, &s.histTicks);
    return r.state.trades != before && r.encoder.TickSize() != 0;
  }

  // The record of a folded trade at the end of the market's trade series
  // when the market's slot still has the size the replay writes (records
  // of another size would not fit the series, or be read past their end:
  // they are left out), and the trade in its minute series; the caller
  // holds the lock.
  static void AppendTrade(detail::SymbolState& s, Running& r, const ReplayEvent& e, bool fits) {
    if (fits) {
      const size_t at = r.series->size();
      r.series->resize(at + size_t(r.encoder.TickSize()));
      r.encoder.EncodeTick(r.state, r.series->data() + at);
    }
    if (e.price != kReplayNoValue) {
      MinuteTrade& t = s.minuteTrades.emplace_back();
      t.date = e.date, t.time = e.time, t.price = e.price, t.volume = e.volume;
    }
    ++r.tickCount;
  }

  static bool Fits(const detail::SymbolState& s, const Running& r) {
    return detail::TickSizeOf(s.attr, kReplayTradeTickId) == r.encoder.TickSize();
  }

  // Folds one event in and writes its trade record, history and quote
  // into the market under one lock; true when it was a trade. `sink` is
  // the sink its notice is to go to: the symbol holds on to it while it
  // plays, so that a post counts no references while the sink stays.
  bool PlayEvent(Running& r, const ReplayEvent& e, const Market::NotifySink*& sink) {
    detail::MarketState& m = market;
    std::lock_guard lock(m.mutex);
    detail::SymbolState& s = MarketOf(m, r);
    const bool trade = Fold(s, r, e);
    if (trade) AppendTrade(s, r, e, Fits(s, r));
    PublishHistoryLocked(s, r);
    PublishQuoteLocked(s, r);
    if (r.sink != m.sink) r.sink = m.sink;
    sink = r.sink.get();
    return trade;
  }
};

Replay::Replay(int dayStart) : impl_(new Impl) { impl_->dayStart = ((dayStart % kDay) + kDay) % kDay; }

Replay::~Replay() { delete impl_; }

int Replay::AddSymbol(ReplaySymbol symbol) {
  Impl::Running r;
  if (!r.encoder.Init(symbol.attr)) return -1;
  r.id.assign(symbol.attr.m_szID, strnlen(symbol.attr.m_szID, 19));
  r.midnight = LocalMidnight(symbol.tradingDate);
  r.state.refPrice = symbol.refPrice == kReplayNoValue ? 0 : symbol.refPrice;
  r.state.quoteTime = r.midnight;
  r.header.assign(size_t(r.encoder.HeaderSize()), 0);
  // The segment times: the first section's start on the first segment's
  // date, the last section's start on the trading date.
  int32_t firstDate = symbol.firstSegmentDate;
  if (firstDate <= 0) firstDate = !symbol.events.empty() && symbol.events.Date(0) > 0 ? symbol.events.Date(0) : symbol.tradingDate;
  int firstStart = -1, lastStart = 0;
  for (int i = 0; i < 4; ++i) {
    const int32_t v = symbol.attr.m_anTradeTime[i];
    if (v < 1) continue;
    const int start = int(zustock::detail::SectionStartSecond(v));
    if (firstStart < 0) firstStart = start;
    lastStart = start;
  }
  r.state.firstSegTime = LocalMidnight(firstDate) + std::max(firstStart, 0);
  r.state.lastSegTime = r.midnight + lastStart;
  r.history.Init(symbol.attr, symbol.tradingDate);
  r.quoteNotice = notify::Symbol(r.id.c_str());
  r.tradeNotice = notify::Ticks(r.id.c_str(), {kReplayTradeTickId});
  r.symbol = std::move(symbol);
  Market::Get().AddSymbol(r.symbol.attr);
  Market::Get().SetTicks(r.id.c_str(), kReplayTradeTickId, nullptr, 0);
  Market::Get().SetHistBars(r.id.c_str(), detail::kMinuteBarFreq, {});
  Market::Get().SetHistTicks(r.id.c_str(), {});
  {
    // The day blob holds the whole day, as a past day's would: a pass
    // over the day made when a host first asks for it (the maker shares
    // the events' storage).
    const double scale = double(zustock::detail::PowerOfTen(std::min<int>(r.symbol.attr.m_nDecimal, 9)));
    const double ref = r.symbol.refPrice == kReplayNoValue ? 0 : r.symbol.refPrice / scale;
    auto maker = [attr = r.symbol.attr, date = r.symbol.tradingDate, events = r.symbol.events, ref] {
      detail::HistoryBuilder day;
      day.Init(attr, date, false);
      for (const ReplayEvent& e : events) day.Add(e);
      return detail::DayBlobOf(day.Bars(), ref);
    };
    detail::MarketState& m = impl_->market;
    std::lock_guard lock(m.mutex);
    m.Ensure(r.id.c_str()).dailyBlobs[{detail::kMinuteBarFreq, r.symbol.tradingDate}] = {{}, std::move(maker)};
  }
  // Merged minute bars count their days from the calendar date the day's
  // first trade carries (the night session's, when there is one).
  int32_t startDate = r.symbol.tradingDate;
  for (size_t i = 0; i < r.symbol.events.size(); ++i)
    if (const int32_t date = r.symbol.events.Date(i); date > 0 && date < startDate) startDate = date;
  Market::Get().SetMinuteTrades(r.id.c_str(), startDate, {});
  impl_->PublishQuote(r);
  impl_->symbols.push_back(std::move(r));
  return int(impl_->symbols.size()) - 1;
}

int Replay::SymbolCount() const { return int(impl_->symbols.size()); }

const ReplaySymbol& Replay::Symbol(int index) const { return impl_->symbols.at(size_t(index)).symbol; }

int Replay::FindSymbol(const std::string& id) const {
  for (size_t i = 0; i < impl_->symbols.size(); ++i)
    if (strcasecmp(impl_->symbols[i].id.c_str(), id.c_str()) == 0) return int(i);
  return -1;
}

int Replay::Position(int timeOfDay) const { return impl_->Position(timeOfDay); }

long Replay::Play(int until, const Played& played) {
  const int limit = until < 0 ? kDay : impl_->Position(until);
  // Next event of each symbol, earliest first; the lower index wins a tie
  // and each symbol's own events keep their order.
  using Entry = std::pair<int, int>;  // position, symbol
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  auto& symbols = impl_->symbols;
  for (size_t i = 0; i < symbols.size(); ++i)
    if (symbols[i].next < symbols[i].symbol.events.size())
      queue.emplace(impl_->Position(symbols[i].symbol.events.Time(symbols[i].next)), int(i));
  long count = 0;
  // One event read into from each list in turn: a trade after a trade
  // writes its own members only.
  ReplayEvent e;
  bool shown = false;
  while (!queue.empty() && queue.top().first <= limit) {
    const int index = queue.top().second;
    queue.pop();
    Impl::Running& r = symbols[size_t(index)];
    // A run of this symbol's events goes on while no other symbol's event
    // comes first.
    while (true) {
      r.symbol.events.Read(r.next++, e, shown);
      const Market::NotifySink* sink = nullptr;
      const bool trade = impl_->PlayEvent(r, e, sink);
      const std::vector<uint8_t>& notice = trade ? r.tradeNotice : r.quoteNotice;
      detail::Deliver(sink, trade ? NOTIFY_QUOTE_TICKS : NOTIFY_QUOTE, notice.data(), notice.size());
      ++count;
      ++impl_->played;
      if (played) played(index, e);
      if (r.next >= r.symbol.events.size()) break;
      const Entry next(impl_->Position(r.symbol.events.Time(r.next)), index);
      if (next.first > limit) break;
      if (!queue.empty() && queue.top() < next) {
        queue.push(next);
        break;
      }
    }
  }
  for (Impl::Running& r : symbols) r.sink.reset();
  return count;
}

long Replay::CatchUp(int until) {
  const int limit = until < 0 ? kDay : impl_->Position(until);
  long count = 0;
  ReplayEvent e;
  bool shown = false;
  for (Impl::Running& r : impl_->symbols) {
    const size_t from = r.next;
    const int32_t first = r.tickCount + 1;
    {
      // The symbol's events up to the limit straight into the market,
      // under one lock.
      detail::MarketState& m = impl_->market;
      std::lock_guard lock(m.mutex);
      detail::SymbolState& s = Impl::MarketOf(m, r);
      const bool fits = Impl::Fits(s, r);
      while (r.next < r.symbol.events.size() && impl_->Position(r.symbol.events.Time(r.next)) <= limit) {
        r.symbol.events.Read(r.next++, e, shown);
        if (Impl::Fold(s, r, e)) Impl::AppendTrade(s, r, e, fits);
      }
      if (r.next == from) continue;
      Impl::PublishHistoryLocked(s, r);
      Impl::PublishQuoteLocked(s, r);
    }
    const int n = r.tickCount + 1 - first;
    if (n > 0) Market::Get().PostTick(r.id.c_str(), kReplayTradeTickId, first, n);
    Market::Get().Post(NOTIFY_QUOTE, r.quoteNotice);
    count += long(r.next - from);
  }
  impl_->played += count;
  return count;
}

int Replay::NextTime() const {
  int best = -1, bestPosition = kDay;
  for (const Impl::Running& r : impl_->symbols) {
    if (r.next >= r.symbol.events.size()) continue;
    const int t = r.symbol.events.Time(r.next);
    if (impl_->Position(t) < bestPosition) bestPosition = impl_->Position(t), best = t;
  }
  return best;
}

long Replay::PlayedCount() const { return impl_->played; }

}  // namespace vq
