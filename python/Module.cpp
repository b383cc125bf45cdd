// _zustock: the library and the data set for Python. A day is a data set
// loaded once; each query replays it through the program's session (the
// reference engine, the tick-size table and one pooled key per symbol) up
// to the time asked for and copies the answer out in bulk. The reference
// engine is one per process: every use of it holds one lock, taken with
// the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cells.h"
#include "CommandTypes.h"
#include "zustock/dataset/Text.h"
#include "DayBars.h"
#include "TickBars.h"
#include "vqproxy/Replay.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Session.h"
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

double PowerOfTen(int decimals) {
  double s = 1;
  for (int i = 0; i < decimals; ++i) s *= 10;
  return s;
}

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

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A loaded data set and the queries over it.
class Day {
 public:
  explicit Day(const std::string& folder) {
    std::string error;
    bool ok;
    {
      py::gil_scoped_release unlocked;
      ok = LoadDataSet(folder, data_, error);
    }
    if (!ok) throw Error(error);
  }

  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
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
    for (int f : fields)
      if (!zustock::IsCatalogueField(f)) throw Error("unknown field " + std::to_string(f));
    std::vector<std::vector<double>> numbers(fields.size());
    std::vector<std::vector<std::string>> texts(fields.size());
    std::vector<std::string> keyIds;
    Run(symbols, at, [&](Session& session) {
      for (int i = 0; i < session.KeyCount(); ++i) {
        CStockKey& key = session.Key(i);
        keyIds.push_back(data_.symbols[size_t(symbols[size_t(i)])].Id());
        for (size_t c = 0; c < fields.size(); ++c) {
          texts[c].push_back(CellText(key, Field(fields[c])));
          // What the key shows as no value ("--": a price of 0 too) is none.
          numbers[c].push_back(texts[c].back() == "--" ? std::nan("") : Number(key, Field(fields[c])));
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

  // The symbol's trade series as its key holds it, one array per column.
  py::dict Ticks(const std::string& id, int at) {
    const int index = Resolve(id);
    const SymbolEntry& entry = data_.symbols[size_t(index)];
    std::vector<int32_t> date, time;
    std::vector<double> price, volume, total, bid, ask;
    std::string mismatch;
    Run({index}, at, [&](Session& session) {
      const CStockKey& key = session.Key(0);
      const int tick = vq::kReplayTradeTickId;
      const int count = key.GetTickCurrentIndex(tick);
      const double scale = PowerOfTen(key.GetDecimalPt());
      for (auto* v : {&price, &bid, &ask, &volume, &total}) v->reserve(size_t(std::max(count, 0)));
      date.reserve(size_t(std::max(count, 0)));
      time.reserve(size_t(std::max(count, 0)));
      // The tick records carry the time of day; the calendar date is that
      // of the trade the replay appended as the record.
      size_t event = 0;
      for (int i = 0; i < count; ++i) {
        while (event < entry.replay.events.size() && !entry.replay.events[event].trade) ++event;
        const long t = key.GetTickField(tick, i, FIELD_TICK_TIME);
        if (event >= entry.replay.events.size() || entry.replay.events[event].time != t) {
          mismatch = entry.Id() + ": tick " + std::to_string(i + 1) + " is no trade of the data set";
          return;
        }
        date.push_back(entry.replay.events[event++].date);
        time.push_back(int32_t(t));
        price.push_back(Scaled(key.GetTickField(tick, i, FIELD_LAST_PRICE), scale));
        volume.push_back(Scaled(key.GetTickField(tick, i, FIELD_TICK_VOLUME), 1));
        total.push_back(Scaled(key.GetTickField(tick, i, FIELD_VOLUME), 1));
        bid.push_back(Scaled(key.GetTickField(tick, i, FIELD_BEST_BID_PRICE), scale));
        ask.push_back(Scaled(key.GetTickField(tick, i, FIELD_BEST_ASK_PRICE), scale));
      }
    });
    if (!mismatch.empty()) throw Error(mismatch);
    py::dict out;
    out["trading_date"] = int(entry.replay.tradingDate);
    out["date"] = Adopt(std::move(date));
    out["time"] = Adopt(std::move(time));
    out["price"] = Adopt(std::move(price));
    out["volume"] = Adopt(std::move(volume));
    out["total"] = Adopt(std::move(total));
    out["bid"] = Adopt(std::move(bid));
    out["ask"] = Adopt(std::move(ask));
    return out;
  }

  // The key's N-minute bars of the whole day, from the engine's minute
  // bars ("engine") or the key's own minute series of the trades ("ticks").
  py::dict Bars(const std::string& id, int minutes, const std::string& source) {
    if (!IsBarLength(minutes))
      throw Error("bad bar length " + std::to_string(minutes) +
                  " (1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120, 135 or 180)");
    if (source != "engine" && source != "ticks") throw Error("unknown source '" + source + "' (engine or ticks)");
    const int index = Resolve(id);
    std::vector<ZUHistData> bars;
    std::string error;
    std::vector<std::pair<long, long>> sections;
    int decimals = 0;
    Run({index}, -1, [&](Session& session) {
      CStockKey& key = session.Key(0);
      Args args;
      args.options["--source"] = source;
      decimals = key.GetDecimalPt();
      if (!BuildSourceBars(args, key, minutes, bars, error)) return;
      sections = DaySections(key, long(data_.symbols[size_t(index)].replay.tradingDate));
    });
    if (!error.empty()) throw Error(data_.symbols[size_t(index)].Id() + ": " + error);
    const double scale = PowerOfTen(decimals);
    const size_t n = bars.size();
    std::vector<int32_t> tradeDate(n), date(n), clock(n);
    std::vector<double> open(n), high(n), low(n), close(n), volume(n);
    for (size_t i = 0; i < n; ++i) {
      const ZUHistData& b = bars[i];
      tradeDate[i] = b.m_nTradeDate;
      date[i] = b.m_nDate;
      clock[i] = b.m_nTime / 10000 * 3600 + b.m_nTime / 100 % 100 * 60 + b.m_nTime % 100;
      open[i] = Scaled(b.m_nOpen, scale);
      high[i] = Scaled(b.m_nHigh, scale);
      low[i] = Scaled(b.m_nLow, scale);
      close[i] = Scaled(b.m_nClose, scale);
      volume[i] = b.m_dVolume;
    }
    py::dict out;
    out["trading_date"] = Adopt(std::move(tradeDate));
    out["date"] = Adopt(std::move(date));
    out["time"] = Adopt(std::move(clock));
    out["open"] = Adopt(std::move(open));
    out["high"] = Adopt(std::move(high));
    out["low"] = Adopt(std::move(low));
    out["close"] = Adopt(std::move(close));
    out["volume"] = Adopt(std::move(volume));
    return out;
  }

  // Position of a time of day on the trading day's clock.
  int Position(int timeOfDay) const {
    vq::Replay replay(data_.dayStart);
    return replay.Position(timeOfDay);
  }
  int DayStart() const { return data_.dayStart; }

 private:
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
      Session session;
      if (session.Open(data_, symbols, error)) {
        session.Replay().CatchUp(at);
        read(session);
      }
    }
    if (!error.empty()) throw Error(error);
  }

  DataSet data_;
  mutable std::mutex lock_;
  bool closed_ = false;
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
      .def(py::init<const std::string&>(), py::arg("folder"))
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
      .def("bars", &Day::Bars, py::arg("symbol"), py::arg("minutes"), py::arg("source"));

  m.def("default_fields", [] {
    std::vector<std::pair<std::string, int>> out;
    for (const Column& c : DefaultColumns()) out.emplace_back(c.title, int(c.field));
    return out;
  });
  m.def("parse_clock", [](const std::string& text) { return ParseClock(text); });
  m.def("format_clock", [](int seconds) {
    if (seconds < 0 || seconds >= 86400) throw Error("time of day out of range: " + std::to_string(seconds));
    return FormatClock(seconds);
  });
}
