// _zustock: the library and the data set for Python. A day is a data set
// loaded once; each query replays it through the program's session (the
// reference engine, the tick-size table and one pooled key per symbol) up
// to the time asked for and copies the answer out in bulk. The reference
// engine is one per process: every use of it holds one lock, taken with
// the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cells.h"
#include "Chain.h"
#include "CommandTypes.h"
#include "Commands.h"
#include "DayBars.h"
#include "TickBars.h"
#include "vqproxy/Replay.h"
#include "zustock/Decimal.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Session.h"
#include "zustock/dataset/Text.h"
#include "zustock/zuStock.h"

namespace py = pybind11;
using namespace zustock::tool;

namespace {

// Raised as zustock.Error with the library's or the loader's message.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::mutex& EngineLock() {
  static std::mutex lock;
  return lock;
}

// A column of numbers handed to numpy without a copy: the array owns the
// vector it views.
template <typename T>
py::array_t<T> Adopt(std::vector<T>&& values) {
  auto* owned = new std::vector<T>(std::move(values));
  py::capsule free(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>({py::ssize_t(owned->size())}, {py::ssize_t(sizeof(T))}, owned->data(), free);
}

double Scaled(long v, double scale) { return v == NO_VALUE ? std::nan("") : double(v) / scale; }
// A book price of a tick record: 0 is none (the key shows "--").
double BookPrice(long v, double scale) { return v <= 0 ? std::nan("") : double(v) / scale; }

using zustock::PowerOfTen;

// How a quote field's long reads as a number.
enum class Unit { Price, Percent, Count, Text };

Unit UnitOf(Field f) {
  switch (f) {
    case FIELD_ID: case FIELD_NAME: case FIELD_CURRENCY: case FIELD_PRODUCT_CODE: case FIELD_STATIC_REF_PRICE:
      return Unit::Text;
    case FIELD_REF_PRICE: case FIELD_OPEN: case FIELD_HIGH: case FIELD_LOW:
    case FIELD_BID_PRICE1: case FIELD_BID_PRICE2: case FIELD_BID_PRICE3: case FIELD_BID_PRICE4: case FIELD_BID_PRICE5:
    case FIELD_ASK_PRICE1: case FIELD_ASK_PRICE2: case FIELD_ASK_PRICE3: case FIELD_ASK_PRICE4: case FIELD_ASK_PRICE5:
    case FIELD_LAST_PRICE: case FIELD_BEST_BID_PRICE: case FIELD_BEST_ASK_PRICE: case FIELD_CHANGE:
    case FIELD_BASIS_DIFF: case FIELD_INNER_VALUE: case FIELD_TIME_VALUE:
    case FIELD_IMPLIED_BID_PRICE: case FIELD_IMPLIED_ASK_PRICE:
      return Unit::Price;
    case FIELD_CHANGE_RATIO: case FIELD_VOLUME_RATIO:
      return Unit::Percent;  // 1/10000 of the whole, given in percent
    default:
      return Unit::Count;
  }
}

// The number a host reads for field f of the key: prices in their units,
// ratios in percent, NaN for no value (texts have none).
double Number(const CStockKey& key, Field f) {
  switch (UnitOf(f)) {
    case Unit::Text: return std::nan("");
    case Unit::Price: return Scaled(key.GetField(f), PowerOfTen(key.GetDecimalPt()));
    case Unit::Percent: return Scaled(key.GetField(f), 100);
    case Unit::Count: break;
  }
  return Scaled(key.GetField(f), 1);
}

// The number a display text shows ("+14.0", "-0.32%", "1,234"); NaN for
// "--" and for a text that is no number.
double NumberOfText(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',' && c != '+') digits += c;
  if (!digits.empty() && digits.back() == '%') digits.pop_back();
  if (digits.empty()) return std::nan("");
  char* end = nullptr;
  const double v = std::strtod(digits.c_str(), &end);
  return *end == '\0' ? v : std::nan("");
}

// The field's number beside its display text: no value where the key shows
// none ("--", a price of 0 too); where the record has no value but the key
// shows one (a best bid shown from the book's first level), the shown one.
double ShownNumber(const CStockKey& key, Field f, const std::string& text) {
  if (text == "--" || UnitOf(f) == Unit::Text) return std::nan("");
  const double v = Number(key, f);
  return std::isnan(v) ? NumberOfText(text) : v;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A loaded data set and the queries over it.
class Day {
 public:
  // date: the trading day YYYYMMDD, 0 for the folder's whole set (or its
  // newest day of the exchange's daily files).
  Day(const std::string& folder, int32_t date) {
    std::string error;
    bool ok;
    {
      py::gil_scoped_release unlocked;
      ok = LoadDataSet(folder, date, data_, error);
    }
    if (!ok) throw Error(error);
  }

  ~Day() {
    std::lock_guard<std::mutex> engine(EngineLock());
    if (Holder() == &live_) TakeEngine();
  }

  // Ends the day's use: its keys and replays raise from now on.
  void Close() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      closed_ = true;
    }
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> engine(EngineLock());
    if (Holder() == &live_) TakeEngine();
  }
  bool Closed() {
    std::lock_guard<std::mutex> hold(lock_);
    return closed_;
  }
  std::string Folder() const { return data_.folder; }

  // Index of a symbol: its id, or its id without the exchange suffix when
  // one symbol alone has it.
  int Find(const std::string& id) const {
    const int exact = data_.Find(id);
    if (exact >= 0 || id.find('.') != std::string::npos) return exact;
    int found = -1;
    for (size_t i = 0; i < data_.symbols.size(); ++i) {
      const std::string full = data_.symbols[i].Id();
      if (Upper(full.substr(0, full.rfind('.'))) != Upper(id)) continue;
      if (found >= 0) return -1;
      found = int(i);
    }
    return found;
  }
  int Resolve(const std::string& id) const {
    const int i = Find(id);
    if (i < 0) throw Error("unknown symbol " + id);
    return i;
  }

  py::list Symbols() const {
    Open();
    py::list out;
    for (const SymbolEntry& e : data_.symbols) {
      py::dict row;
      row["id"] = e.Id();
      row["name"] = std::string(e.replay.attr.m_szName, strnlen(e.replay.attr.m_szName, sizeof e.replay.attr.m_szName));
      row["exchange"] = int(e.replay.attr.m_nExchID);
      row["type"] = int(e.replay.attr.m_nSymbolType);
      row["decimals"] = int(e.replay.attr.m_nDecimal);
      row["trading_date"] = int(e.replay.tradingDate);
      row["board"] = e.board;
      out.append(row);
    }
    return out;
  }
  py::list BoardSymbols() const {
    py::list out;
    for (const SymbolEntry& e : data_.symbols)
      if (e.board) out.append(e.Id());
    return out;
  }

  // One row per symbol: the id, then per field its numbers and its texts.
  py::dict Board(int at, const std::vector<std::string>& ids, const std::vector<int>& fields) {
    std::vector<int> symbols = Indexes(ids);
    for (int f : fields) CheckField(f);
    std::vector<std::vector<double>> numbers(fields.size());
    std::vector<std::vector<std::string>> texts(fields.size());
    std::vector<std::string> keyIds;
    Run(symbols, at, [&](Session& session) {
      for (int i = 0; i < session.KeyCount(); ++i) {
        CStockKey& key = session.Key(i);
        keyIds.push_back(data_.symbols[size_t(symbols[size_t(i)])].Id());
        for (size_t c = 0; c < fields.size(); ++c) {
          texts[c].push_back(CellText(key, Field(fields[c])));
          numbers[c].push_back(ShownNumber(key, Field(fields[c]), texts[c].back()));
        }
      }
    });
    py::dict out;
    out["symbol"] = keyIds;
    py::list numberColumns, textColumns;
    for (size_t c = 0; c < fields.size(); ++c) {
      numberColumns.append(Adopt(std::move(numbers[c])));
      textColumns.append(texts[c]);
    }
    out["numbers"] = numberColumns;
    out["texts"] = textColumns;
    return out;
  }

  struct TickColumns {
    std::vector<int32_t> date, time;
    std::vector<double> price, volume, total, bid, ask;
  };
  // The symbol's trade series up to `at` as its key holds it.
  void CollectTicks(int index, int at, TickColumns& out) {
    const SymbolEntry& entry = data_.symbols[size_t(index)];
    std::string mismatch;
    Run({index}, at, [&](Session& session) {
      const CStockKey& key = session.Key(0);
      const int tick = vq::kReplayTradeTickId;
      const size_t count = size_t(std::max(key.GetTickCurrentIndex(tick), 0));
      const double scale = PowerOfTen(key.GetDecimalPt());
      for (auto* v : {&out.price, &out.bid, &out.ask, &out.volume, &out.total}) v->reserve(count);
      out.date.reserve(count);
      out.time.reserve(count);
      // The tick records carry the time of day; the calendar date is that
      // of the trade the replay appended as the record.
      size_t event = 0;
      for (size_t i = 0; i < count; ++i) {
        while (event < entry.replay.events.size() && !entry.replay.events[event].trade) ++event;
        const long t = key.GetTickField(tick, int(i), FIELD_TICK_TIME);
        if (event >= entry.replay.events.size() || entry.replay.events[event].time != t) {
          mismatch = entry.Id() + ": tick " + std::to_string(i + 1) + " is no trade of the data set";
          return;
        }
        out.date.push_back(entry.replay.events[event++].date);
        out.time.push_back(int32_t(t));
        out.price.push_back(Scaled(key.GetTickField(tick, int(i), FIELD_LAST_PRICE), scale));
        out.volume.push_back(Scaled(key.GetTickField(tick, int(i), FIELD_TICK_VOLUME), 1));
        out.total.push_back(Scaled(key.GetTickField(tick, int(i), FIELD_VOLUME), 1));
        out.bid.push_back(BookPrice(key.GetTickField(tick, int(i), FIELD_BEST_BID_PRICE), scale));
        out.ask.push_back(BookPrice(key.GetTickField(tick, int(i), FIELD_BEST_ASK_PRICE), scale));
      }
    });
    if (!mismatch.empty()) throw Error(mismatch);
  }

  py::dict Ticks(const std::string& id, int at) {
    const int index = Resolve(id);
    TickColumns t;
    CollectTicks(index, at, t);
    py::dict out;
    out["trading_date"] = int(data_.symbols[size_t(index)].replay.tradingDate);
    out["date"] = Adopt(std::move(t.date));
    out["time"] = Adopt(std::move(t.time));
    out["price"] = Adopt(std::move(t.price));
    out["volume"] = Adopt(std::move(t.volume));
    out["total"] = Adopt(std::move(t.total));
    out["bid"] = Adopt(std::move(t.bid));
    out["ask"] = Adopt(std::move(t.ask));
    return out;
  }

  struct BarColumns {
    std::vector<int32_t> tradeDate, date, clock;
    std::vector<double> open, high, low, close, volume;
  };
  // The key's N-minute bars of the whole day, from the engine's minute
  // bars ("engine") or the key's own minute series of the trades ("ticks").
  void CollectBars(int index, int minutes, const std::string& source, BarColumns& out) {
    if (!IsBarLength(minutes))
      throw Error("bad bar length " + std::to_string(minutes) +
                  " (1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120, 135 or 180)");
    if (source != "engine" && source != "ticks") throw Error("unknown source '" + source + "' (engine or ticks)");
    std::vector<ZUHistData> bars;
    std::string error;
    int decimals = 0;
    Run({index}, -1, [&](Session& session) {
      CStockKey& key = session.Key(0);
      Args args;
      args.options["--source"] = source;
      decimals = key.GetDecimalPt();
      BuildSourceBars(args, key, minutes, bars, error);
    });
    if (!error.empty()) throw Error(data_.symbols[size_t(index)].Id() + ": " + error);
    const double scale = PowerOfTen(decimals);
    const size_t n = bars.size();
    for (auto* v : {&out.tradeDate, &out.date, &out.clock}) v->resize(n);
    for (auto* v : {&out.open, &out.high, &out.low, &out.close, &out.volume}) v->resize(n);
    for (size_t i = 0; i < n; ++i) {
      const ZUHistData& b = bars[i];
      out.tradeDate[i] = b.m_nTradeDate;
      out.date[i] = b.m_nDate;
      out.clock[i] = b.m_nTime / 10000 * 3600 + b.m_nTime / 100 % 100 * 60 + b.m_nTime % 100;
      out.open[i] = Scaled(b.m_nOpen, scale);
      out.high[i] = Scaled(b.m_nHigh, scale);
      out.low[i] = Scaled(b.m_nLow, scale);
      out.close[i] = Scaled(b.m_nClose, scale);
      out.volume[i] = b.m_dVolume;
    }
  }

  py::dict Bars(const std::string& id, int minutes, const std::string& source) {
    BarColumns b;
    CollectBars(Resolve(id), minutes, source, b);
    py::dict out;
    out["trading_date"] = Adopt(std::move(b.tradeDate));
    out["date"] = Adopt(std::move(b.date));
    out["time"] = Adopt(std::move(b.clock));
    out["open"] = Adopt(std::move(b.open));
    out["high"] = Adopt(std::move(b.high));
    out["low"] = Adopt(std::move(b.low));
    out["close"] = Adopt(std::move(b.close));
    out["volume"] = Adopt(std::move(b.volume));
    return out;
  }

  // For the benchmarks: seconds of each of `repeats` runs of the C++ part
  // of ticks(symbol) ("ticks") or bars(symbol, minutes) ("bars") alone,
  // and its number of rows.
  std::pair<std::vector<double>, size_t> NativeSeconds(const std::string& what, const std::string& id, int minutes,
                                                       int repeats) {
    const int index = Resolve(id);
    std::vector<double> seconds;
    size_t rows = 0;
    for (int r = 0; r < repeats; ++r) {
      const auto begin = std::chrono::steady_clock::now();
      if (what == "ticks") {
        TickColumns t;
        CollectTicks(index, -1, t);
        rows = t.time.size();
      } else {
        BarColumns b;
        CollectBars(index, minutes, "engine", b);
        rows = b.clock.size();
      }
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    return {seconds, rows};
  }

  // Position of a time of day on the trading day's clock.
  int Position(int timeOfDay) const {
    vq::Replay replay(data_.dayStart);
    return replay.Position(timeOfDay);
  }
  int DayStart() const { return data_.dayStart; }

 private:
  static void CheckField(int field) {
    if (!zustock::IsCatalogueField(field)) throw Error("unknown field " + std::to_string(field));
  }

  void Open() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (closed_) throw Error("the session is closed");
  }

  std::vector<int> Indexes(const std::vector<std::string>& ids) const {
    std::vector<int> out;
    if (ids.empty()) {
      for (size_t i = 0; i < data_.symbols.size(); ++i)
        if (data_.symbols[i].board) out.push_back(int(i));
      return out;
    }
    for (const std::string& id : ids) {
      const int i = Resolve(id);
      if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    }
    return out;
  }

  // Replays the symbols' day up to `at` (-1: the whole day) in a session of
  // their keys and runs read(session), the interpreter's lock released.
  template <typename Read>
  void Run(const std::vector<int>& symbols, int at, Read&& read) {
    Open();
    std::string error;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      TakeEngine();
      Session session;
      if (session.Open(data_, symbols, error)) {
        session.Replay().CatchUp(at);
        read(session);
      }
    }
    if (!error.empty()) throw Error(error);
  }

  // The live session: the keys a host holds and the replay a notebook
  // follows, over the union of their symbols, played up to `position`. Any
  // other query takes the engine from it; it is rebuilt to the same point
  // (and the same registered series) when next used.
  struct Live {
    std::unique_ptr<Session> session;
    std::vector<int> symbols;                 // data set indexes, the keys' order
    std::vector<int> replayed;                // replay index -> data set index
    std::map<int, std::vector<int>> series;   // data set index -> registered tick series
    int position = -1;                        // time of day played to; -1: nothing yet
    long epoch = 0;                           // counts restarts of the day
  };

  // The live session that holds the engine now, of any day; null when a
  // query's own session or none does. Guarded by the engine lock.
  static Live*& Holder() {
    static Live* holder = nullptr;
    return holder;
  }
  // Before a session of its own: the holder's session ends (the engine is
  // reset under it) and is rebuilt when next used.

 public:
  // The engine for a session of the caller's own (the engine lock held).
  static void ReleaseEngine() { TakeEngine(); }

 private:
  static void TakeEngine() {
    if (Holder()) Holder()->session.reset();
    Holder() = nullptr;
  }

  // Runs use(live) with the live session holding `symbols`, the
  // interpreter's lock released. Messages of failures go to the caller.
  template <typename Use>
  void WithLive(const std::vector<int>& symbols, Use&& use) {
    Open();
    std::string error;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      bool rebuild = !live_.session;
      for (int i : symbols)
        if (std::find(live_.symbols.begin(), live_.symbols.end(), i) == live_.symbols.end()) {
          live_.symbols.push_back(i);
          rebuild = true;
        }
      if (!rebuild || RebuildLive(error)) use(live_, error);
    }
    if (!error.empty()) throw Error(error);
  }

  bool RebuildLive(std::string& error) {
    TakeEngine();
    auto session = std::make_unique<Session>();
    if (!session->Open(data_, live_.symbols, error)) {
      live_.symbols.clear();
      live_.series.clear();
      return false;
    }
    if (live_.position >= 0) session->Replay().CatchUp(live_.position);
    vq::Replay& replay = session->Replay();
    live_.replayed.clear();
    for (int r = 0; r < replay.SymbolCount(); ++r) {
      const BaseAttr& a = replay.Symbol(r).attr;
      live_.replayed.push_back(data_.Find(std::string(a.m_szID, strnlen(a.m_szID, sizeof a.m_szID))));
    }
    live_.session = std::move(session);
    Holder() = &live_;
    for (const auto& [symbol, ids] : live_.series)
      for (int id : ids) LiveKey(symbol).AddTickID(id);
    return true;
  }

  CStockKey& LiveKey(int symbol) {
    const auto at = std::find(live_.symbols.begin(), live_.symbols.end(), symbol) - live_.symbols.begin();
    return live_.session->Key(int(at));
  }

 public:
  // ---- keys of the live session ----------------------------------------
  void AddKey(int symbol) {
    WithLive({symbol}, [](Live&, std::string&) {});
  }
  template <typename Read>
  auto ReadKey(int symbol, Read&& read) {
    decltype(read(std::declval<CStockKey&>())) result{};
    WithLive({symbol}, [&](Live&, std::string&) { result = read(LiveKey(symbol)); });
    return result;
  }
  int RegisterSeries(int symbol, int series) {
    int slot = -1;
    WithLive({symbol}, [&](Live& live, std::string& error) {
      slot = LiveKey(symbol).AddTickID(series);
      if (slot < 0) {
        error = data_.symbols[size_t(symbol)].Id() + ": no tick series " + std::to_string(series);
        return;
      }
      std::vector<int>& ids = live.series[symbol];
      if (std::find(ids.begin(), ids.end(), series) == ids.end()) ids.push_back(series);
    });
    return slot;
  }
  const DataSet& Data() const { return data_; }
  int LivePosition() {
    std::lock_guard<std::mutex> engine(EngineLock());
    return live_.position;
  }

  double KeyField(int symbol, int field) {
    CheckField(field);
    return ReadKey(symbol, [&](CStockKey& key) {
      return ShownNumber(key, Field(field), CellText(key, Field(field)));
    });
  }
  std::string KeyText(int symbol, int field) {
    CheckField(field);
    return ReadKey(symbol, [&](CStockKey& key) { return CellText(key, Field(field)); });
  }
  py::dict KeyTicks(int symbol, int series) {
    std::vector<int32_t> time;
    std::vector<double> price, volume, total, bid, ask;
    bool registered = false;
    ReadKey(symbol, [&](CStockKey& key) {
      registered = key.IsTickIDAdded(series) != 0;
      const int count = registered ? key.GetTickCurrentIndex(series) : 0;
      const double scale = PowerOfTen(key.GetDecimalPt());
      for (int i = 0; i < count; ++i) {
        time.push_back(int32_t(key.GetTickField(series, i, FIELD_TICK_TIME)));
        price.push_back(Scaled(key.GetTickField(series, i, FIELD_LAST_PRICE), scale));
        volume.push_back(Scaled(key.GetTickField(series, i, FIELD_TICK_VOLUME), 1));
        total.push_back(Scaled(key.GetTickField(series, i, FIELD_VOLUME), 1));
        bid.push_back(BookPrice(key.GetTickField(series, i, FIELD_BEST_BID_PRICE), scale));
        ask.push_back(BookPrice(key.GetTickField(series, i, FIELD_BEST_ASK_PRICE), scale));
      }
      return 0;
    });
    if (!registered)
      throw Error(data_.symbols[size_t(symbol)].Id() + ": tick series " + std::to_string(series) + " is not registered");
    py::dict out;
    out["time"] = Adopt(std::move(time));
    out["price"] = Adopt(std::move(price));
    out["volume"] = Adopt(std::move(volume));
    out["total"] = Adopt(std::move(total));
    out["bid"] = Adopt(std::move(bid));
    out["ask"] = Adopt(std::move(ask));
    return out;
  }

  // ---- the tick-size ladder ----------------------------------------------
  // price in the symbol's units, scaled to its decimals; an error when it
  // has more decimals or lies off the ladder's range.
  long ScaledPrice(int symbol, double price) const {
    const SymbolEntry& e = data_.symbols[size_t(symbol)];
    const double scaled = price * PowerOfTen(e.replay.attr.m_nDecimal);
    const double whole = std::round(scaled);
    if (!std::isfinite(scaled) || whole < 0 || whole > 2147483647.0)
      throw Error("price " + py::str(py::float_(price)).cast<std::string>() + " is off the ladder of " + e.Id());
    if (std::fabs(scaled - whole) > 1e-6 * std::max(1.0, std::fabs(scaled)))
      throw Error("price " + py::str(py::float_(price)).cast<std::string>() + " has more decimals than " + e.Id() +
                  " (" + std::to_string(int(e.replay.attr.m_nDecimal)) + ")");
    return long(whole);
  }
  // The prices `steps` steps up (down for steps < 0) from price, each
  // step's; shorter when the ladder ends.
  std::vector<double> PriceSteps(int symbol, double price, long steps) {
    if (steps < -10000 || steps > 10000) throw Error("at most 10000 steps");
    const long start = ScaledPrice(symbol, price);
    return ReadKey(symbol, [&](CStockKey& key) {
      const double scale = PowerOfTen(key.GetDecimalPt());
      std::vector<double> out;
      long p = start;
      for (long i = 0; i < std::labs(steps); ++i) {
        const long next = steps > 0 ? key.FindUpperPrice(p) : key.FindLowerPrice(p);
        if (next <= 0 || next > INT32_MAX) break;
        p = next;
        out.push_back(double(p) / scale);
      }
      return out;
    });
  }
  // The highest price on the ladder not above price and the lowest not
  // below it; NaN where there is none.
  std::pair<double, double> Snap(int symbol, double price) {
    const long scaled = ScaledPrice(symbol, price);
    return ReadKey(symbol, [&](CStockKey& key) {
      const double scale = PowerOfTen(key.GetDecimalPt());
      auto on = [&](long p) { return p > 0 && p <= INT32_MAX ? double(p) / scale : std::nan(""); };
      const long lower = scaled > 0 ? key.CheckLowerPrice(scaled) : key.FindUpperPrice(0);
      // CheckUpperPrice: the highest price not above; the lower ends' names are the ladder's.
      return std::make_pair(on(key.CheckUpperPrice(scaled)), on(lower));
    });
  }

  // ---- the replay --------------------------------------------------------
  // Restarts the day in the live session with `symbols` among its keys and
  // applies everything before `start` at once; returns the epoch that the
  // replay's steps name.
  long StartReplay(const std::vector<int>& symbols, int start) {
    long epoch = 0;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      TakeEngine();
      live_.position = -1;
      ++live_.epoch;
    }
    WithLive(symbols, [&](Live& live, std::string&) {
      if (start >= 0 && live.session->Replay().Position(start) > 0) {
        const int before = (start + 86399) % 86400;
        live.session->Replay().CatchUp(before);
        live.position = before;
      }
      epoch = live.epoch;
    });
    return epoch;
  }

  // Plays the next seconds of the day up to `end` (-1: its end), at least
  // one second and then until about `budget` events have been played.
  // The updates of `symbols`: time, date, symbol, trade flag, price,
  // volume, then per default board field whose cell changed its number.
  // Second: whether the replay is over (no event left up to `end`); a step
  // of other symbols' events alone has no updates.
  py::tuple StepReplay(long epoch, const std::vector<int>& symbols, int end, int budget) {
    struct Update {
      int32_t date, time;
      int symbol;
      bool trade;
      double price, volume;
      std::vector<std::pair<int, double>> changed;
    };
    std::vector<Update> updates;
    bool over = true;
    WithLive(symbols, [&](Live& live, std::string& error) {
      if (live.epoch != epoch) {
        error = "the replay was ended by a newer replay of the session";
        return;
      }
      vq::Replay& replay = live.session->Replay();
      const std::vector<Column>& columns = DefaultColumns();
      std::map<int, std::vector<std::string>> shown;
      for (int s : symbols) {
        std::vector<std::string>& cells = shown[s];
        for (const Column& c : columns) cells.push_back(CellText(LiveKey(s), c.field));
      }
      long played = 0;
      for (int next = replay.NextTime(); next >= 0 && (played == 0 || played < budget); next = replay.NextTime()) {
        if (end >= 0 && replay.Position(next) > replay.Position(end)) break;
        played += replay.Play(next, [&](int r, const vq::ReplayEvent& e) {
          const int s = live.replayed[size_t(r)];
          auto it = shown.find(s);
          if (it == shown.end()) return;
          CStockKey& key = LiveKey(s);
          const double scale = PowerOfTen(key.GetDecimalPt());
          Update u{e.date, e.time, s, e.trade != 0, e.trade ? Scaled(e.price, scale) : std::nan(""),
                   double(e.volume), {}};
          for (size_t c = 2; c < columns.size(); ++c) {
            std::string now = CellText(key, columns[c].field);
            if (now == it->second[c]) continue;
            u.changed.emplace_back(int(columns[c].field), ShownNumber(key, columns[c].field, now));
            it->second[c] = std::move(now);
          }
          updates.push_back(std::move(u));
        });
        live.position = next;
      }
      const int next = replay.NextTime();
      over = next < 0 || (end >= 0 && replay.Position(next) > replay.Position(end));
    });
    py::list out;
    for (const Update& u : updates) {
      py::dict changed;
      for (const auto& [f, v] : u.changed) changed[py::int_(f)] = v;
      out.append(py::make_tuple(u.date, u.time, data_.symbols[size_t(u.symbol)].Id(), u.trade, u.price, u.volume,
                                changed));
    }
    return py::make_tuple(out, over);
  }

  // ---- chain, margin -----------------------------------------------------
  // The option chain of product and month within [low, high]: per series
  // its strike, side and the program's chain cells.
  py::dict ChainOf(const std::string& product, int month, long low, long high, int at) {
    Open();
    std::string error;
    std::vector<ChainSeries> series;
    std::vector<std::vector<std::string>> cells;
    std::string underlying;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      TakeEngine();
      Session session;
      if (OpenChain(data_, product, month, low, high, session, series, error)) {
        session.Replay().CatchUp(at);
        const double rate = COptCalcEngine::GetRisklessRData();
        const ChainClock clock = ChainClockOf(data_, session, series, at, 5);
        for (size_t i = 0; i < series.size(); ++i)
          cells.push_back(ChainCells(session.Key(int(i)), series[i], rate, clock));
        if (const CStockKey* u = session.Key(0).GetRelatedStockKey()) {
          CString id;
          u->GetID(id, 0);
          underlying = id.GetString();
        }
      }
    }
    if (!error.empty()) throw Error(error);
    py::dict out;
    std::vector<long> strikes;
    std::vector<std::string> sides;
    for (const ChainSeries& s : series) {
      strikes.push_back(s.strike);
      sides.push_back(s.call ? "call" : "put");
    }
    out["strike"] = strikes;
    out["side"] = sides;
    out["titles"] = ChainCellTitles();
    out["cells"] = cells;
    out["underlying"] = underlying;
    return out;
  }

  // The program's margin lines of the orders (its order syntax), run in
  // process; its error line raises.
  std::vector<std::string> MarginOf(const std::vector<std::string>& orders, int at) {
    Open();
    std::vector<std::string> argv = {"zustock", "margin", "--data", data_.folder};
    if (data_.date != 0) {
      argv.push_back("--date");
      argv.push_back(std::to_string(data_.date));
    }
    if (at >= 0) {
      argv.push_back("--at");
      argv.push_back(FormatClock(at));
    }
    argv.push_back("--");
    argv.insert(argv.end(), orders.begin(), orders.end());
    std::string out, err;
    int status;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      TakeEngine();
      std::vector<const char*> args;
      for (const std::string& a : argv) args.push_back(a.c_str());
      status = RunProgram(int(args.size()), args.data(),
                          Output{[&](const std::string& s) { out += s; }, [&](const std::string& s) { err += s; }});
    }
    if (status != 0) {
      std::string message = err.rfind("zustock: ", 0) == 0 ? err.substr(9) : err;
      while (!message.empty() && message.back() == '\n') message.pop_back();
      throw Error(message);
    }
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = out.find('\n', from)) != std::string::npos; from = nl + 1) lines.push_back(out.substr(from, nl - from));
    return lines;
  }

 private:

  DataSet data_;
  mutable std::mutex lock_;
  bool closed_ = false;
  Live live_;  // guarded by the engine lock
};

}  // namespace

PYBIND11_MODULE(_zustock, m) {
  m.doc() = "The zuStock library and its data set (see the zustock package).";
  static py::exception<Error> error(m, "Error", PyExc_RuntimeError);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Error& e) {
      PyErr_SetString(error.ptr(), e.what());
    }
  });

  py::class_<Day, std::shared_ptr<Day>>(m, "Day")
      .def(py::init<const std::string&, int32_t>(), py::arg("folder"), py::arg("date"))
      .def_property_readonly("date", [](const Day& d) { return d.Data().date; })
      .def("close", &Day::Close)
      .def_property_readonly("closed", &Day::Closed)
      .def_property_readonly("folder", &Day::Folder)
      .def_property_readonly("day_start", &Day::DayStart)
      .def("position", &Day::Position, py::arg("time_of_day"))
      .def("find", &Day::Find, py::arg("symbol"))
      .def("symbols", &Day::Symbols)
      .def("board_symbols", &Day::BoardSymbols)
      .def("board", &Day::Board, py::arg("at"), py::arg("symbols"), py::arg("fields"))
      .def("ticks", &Day::Ticks, py::arg("symbol"), py::arg("at"))
      .def("bars", &Day::Bars, py::arg("symbol"), py::arg("minutes"), py::arg("source"))
      .def("resolve", &Day::Resolve, py::arg("symbol"))
      .def("native_seconds", &Day::NativeSeconds, py::arg("what"), py::arg("symbol"), py::arg("minutes"),
           py::arg("repeats"))
      .def("symbol_id", [](const Day& d, int i) { return d.Data().symbols.at(size_t(i)).Id(); })
      .def("add_key", &Day::AddKey, py::arg("symbol"))
      .def("key_field", &Day::KeyField, py::arg("symbol"), py::arg("field"))
      .def("key_text", &Day::KeyText, py::arg("symbol"), py::arg("field"))
      .def("key_register", &Day::RegisterSeries, py::arg("symbol"), py::arg("series"))
      .def("key_ticks", &Day::KeyTicks, py::arg("symbol"), py::arg("series"))
      .def("live_position", &Day::LivePosition)
      .def("price_steps", &Day::PriceSteps, py::arg("symbol"), py::arg("price"), py::arg("steps"))
      .def("snap", &Day::Snap, py::arg("symbol"), py::arg("price"))
      .def("start_replay", &Day::StartReplay, py::arg("symbols"), py::arg("start"))
      .def("step_replay", &Day::StepReplay, py::arg("epoch"), py::arg("symbols"), py::arg("end"), py::arg("budget"))
      .def("chain", &Day::ChainOf, py::arg("product"), py::arg("month"), py::arg("low"), py::arg("high"), py::arg("at"))
      .def("margin", &Day::MarginOf, py::arg("orders"), py::arg("at"));

  m.def("list_days", [](const std::string& folder) {
    std::vector<int32_t> days;
    std::string error;
    bool ok;
    {
      py::gil_scoped_release unlocked;
      ok = ListDays(folder, days, error);
    }
    if (!ok) throw Error(error);
    return days;
  }, py::arg("folder"));
  m.def("default_fields", [] {
    std::vector<std::pair<std::string, int>> out;
    for (const Column& c : DefaultColumns()) out.emplace_back(c.title, int(c.field));
    return out;
  });
  // The program's command line run in process: (status, output, error).
  m.def("run_program", [](const std::vector<std::string>& argv) {
    std::string out, err;
    int status;
    {
      py::gil_scoped_release unlocked;
      std::lock_guard<std::mutex> engine(EngineLock());
      Day::ReleaseEngine();
      std::vector<const char*> args = {"zustock"};
      for (const std::string& a : argv) args.push_back(a.c_str());
      status = RunProgram(int(args.size()), args.data(),
                          Output{[&](const std::string& s) { out += s; }, [&](const std::string& s) { err += s; }});
    }
    return py::make_tuple(status, out, err);
  }, py::arg("args"));
  m.def("parse_clock", [](const std::string& text) { return ParseClock(text); });
  m.def("format_clock", [](int seconds) {
    if (seconds < 0 || seconds >= 86400) throw Error("time of day out of range: " + std::to_string(seconds));
    return FormatClock(seconds);
  });
}
