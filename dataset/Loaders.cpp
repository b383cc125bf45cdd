#include "Loaders.h"

#include <algorithm>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Csv.h"
#include "Official.h"

namespace zustock::dataset {
namespace {

// The series of the previous line, so that a run of lines of one series
// builds its key and finds its vector once.
struct SeriesCache {
  std::string key;
  vq::ReplayEvents* events = nullptr;
  int decimals = -1;
  bool selected = false;

  void Select(const std::string& series, const DecimalsOf& decimalsOf, SeriesEvents& out) {
    if (selected && series == key) return;
    selected = true;
    key = series;
    decimals = decimalsOf ? decimalsOf(series) : -1;
    events = decimals < 0 ? nullptr : &out[series];
  }
};

bool DateOf(std::string_view text, int32_t& date) {
  int64_t v = 0;
  if (text.size() != 8 || !detail::Digits(text, v)) return false;
  const int month = int(v / 100 % 100), day = int(v % 100);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  date = int32_t(v);
  return true;
}

// The usual form of a trade price read straight to its value at
// `decimals` (0 to 6): 1 to 9 whole digits, then at most `decimals`
// fraction digits after a '.', not 0, at most INT32_MAX scaled. False for
// any other text, which the full reading below then reads or refuses
// (naming its fault); where both read a text they give the same value.
[[gnu::always_inline]] inline bool PlainPrice(std::string_view text, int decimals, int32_t& out) {
  const size_t n = text.size();
  if (n == 0 || n > 16 || decimals < 0 || decimals > 6) return false;
  uint64_t v = 0;
  size_t i = 0;
  for (; i < n && text[i] != '.'; ++i) {
    const unsigned d = unsigned(static_cast<unsigned char>(text[i])) - unsigned('0');
    if (d > 9) return false;
    v = v * 10 + d;
  }
  if (i == 0 || i > 9) return false;
  int fraction = 0;
  if (i < n) {
    for (++i; i < n; ++i, ++fraction) {
      const unsigned d = unsigned(static_cast<unsigned char>(text[i])) - unsigned('0');
      if (d > 9) return false;
      v = v * 10 + d;
    }
    if (fraction == 0 || fraction > decimals) return false;
  }
  for (; fraction < decimals; ++fraction) v *= 10;
  if (v == 0 || v > uint64_t(INT32_MAX)) return false;
  out = int32_t(v);
  return true;
}

// A trade's price: a trade cannot be at 0.
bool Price(const CsvText& csv, std::string_view text, int decimals, int32_t& out, std::string& error) {
  if (PlainPrice(text, decimals, out)) return true;
  int64_t micros = 0;
  if (!detail::Micros(text, micros)) {
    error = csv.Where("bad price '" + std::string(text) + "'");
    return false;
  }
  if (micros == 0) {
    error = csv.Where("trade at price " + std::string(text));
    return false;
  }
  if (decimals >= 0 && !MicrosToScaled(micros, decimals, out)) {
    error = csv.Where("price " + std::string(text) +
                      (HasAtMostDecimals(micros, decimals) ? " is above " + LargestScaledText(decimals)
                                                           : " has more than " + std::to_string(decimals) + " decimals"));
    return false;
  }
  return true;
}

bool Count(const CsvText& csv, std::string_view text, const char* what, int64_t& out, std::string& error) {
  if (!detail::Digits(text, out) || out > INT32_MAX) {
    error = csv.Where(std::string("bad ") + what + " '" + std::string(text) + "'");
    return false;
  }
  return true;
}

// The date and time cells shared by every file.
bool Stamp(const CsvText& csv, std::string_view date, std::string_view time, int32_t& dateOut, int32_t& timeOut,
           std::string& error) {
  if (!DateOf(date, dateOut)) {
    error = csv.Where("bad date '" + std::string(date) + "'");
    return false;
  }
  timeOut = detail::Hhmmss(time);
  if (timeOut < 0) {
    error = csv.Where("bad time '" + std::string(time) + "'");
    return false;
  }
  return true;
}

// The same characters. Cells are a few of them: compared by words (the
// last word overlapping the one before), without a call.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  auto word = [](const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  auto half = [](const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (word(x + i) != word(y + i)) return false;
    return word(x + n - 8) == word(y + n - 8);
  }
  if (n >= 4) return half(x) == half(y) && half(x + n - 4) == half(y + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

// A cell's value kept with its text: a run of lines repeating the text
// (every line's date, the time of one second's trades) reads it once. A
// cell the reader finds in the same place of the line before holds it
// without a compare: the memo's text is the line before's (each line keeps
// or holds the text it has).
template <class T>
struct Memo {
  std::string_view text;
  T value{};
  bool held = false;
  bool Holds(const CsvText& csv, int column, std::string_view cell) const {
    return held && (csv.SameAsBefore(column) || SameText(text, cell));
  }
  void Keep(std::string_view cell, T v) { text = cell, value = v, held = true; }
};

// Lines of a text, the last one with or without its line end: the line
// ends counted 64 bytes at a time in byte counters (at most 4 a step),
// summed every 63 steps.
size_t LineCount(std::string_view text) {
  size_t lines = 1, i = 0;
  const char* const p = text.data();
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  auto ends = [&](size_t at) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), newline);  // -1 per line end
  };
  while (text.size() - i >= 64) {
    __m128i counts = zero;
    for (int step = 0; step < 63 && text.size() - i >= 64; ++step, i += 64)
      counts = _mm_sub_epi8(_mm_sub_epi8(counts, _mm_add_epi8(ends(i), ends(i + 16))), _mm_add_epi8(ends(i + 32), ends(i + 48)));
    const __m128i sums = _mm_sad_epu8(counts, zero);
    lines += size_t(_mm_cvtsi128_si64(sums)) + size_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < text.size(); ++i) lines += p[i] == '\n';
  return lines;
}

// A run of a file's lines of one series, in the file's one list of events.
struct Run {
  vq::ReplayEvents* list;
  size_t first, count;
};

// Hands each series its events of `all`: a series of one run (the
// exchange's files hold each series' lines together) takes its part of the
// list as it stands, any other gets its runs appended.
void Distribute(const vq::ReplayEvents& all, const std::vector<Run>& runs) {
  std::map<vq::ReplayEvents*, size_t> runsOf, eventsOf;
  for (const Run& r : runs) ++runsOf[r.list], eventsOf[r.list] += r.count;
  for (const Run& r : runs) {
    if (runsOf[r.list] == 1 && r.list->empty()) {
      *r.list = all.Slice(r.first, r.count);
      continue;
    }
    r.list->reserve(r.list->size() + eventsOf[r.list]);
    eventsOf[r.list] = 0;
    for (size_t i = r.first; i < r.first + r.count; ++i) r.list->push_back(all[i]);
  }
}

// The error of a line, "<file>:<line>: <before><cell><after>", out of
// the per-line loop's way.
[[gnu::cold, gnu::noinline]] bool Refuse(const CsvText& csv, std::string& error, const char* before, std::string_view cell,
                                         const char* after) {
  error = csv.Where(before + std::string(cell) + after);
  return false;
}

// Futures and options differ only in their series key and volume unit.
bool LoadTrades(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf, bool options,
                SeriesEvents& out, std::string& error, long* spreads) {
  // The exchange's own files are read as their converted form, line for line.
  std::string converted;
  if (IsOfficialText(text)) {
    long skipped = 0;
    if (!TranslateOfficial(text, name, converted, skipped, error)) return false;
    if (spreads) *spreads += skipped;
    text = converted;
  }
  CsvText csv(text, name);
  // The file's events are decoded into one list, reserved for every line
  // (room never touched takes no memory), and the series share it.
  vq::ReplayEvents all;
  all.reserve(LineCount(text));
  std::vector<Run> runs;
  std::vector<int> c;
  if (!csv.ReadHeader(error)) return false;
  if (options ? !csv.Columns({"date", "time", "product", "month", "price", "volume", "auction", "strike", "call_put"}, c, error)
              : !csv.Columns({"date", "time", "product", "month", "price", "volume_both_sides", "auction"}, c, error))
    return false;
  SeriesCache cache;
  std::string series;
  // The series cells of the line before: a run of lines of one series
  // checks them and builds its key once.
  std::string_view lastProduct, lastMonth, lastStrike, lastCp;
  bool haveLast = false;
  Memo<int32_t> date, time, price;  // price: of the current series' decimals
  Memo<int64_t> volumes;
  // The values of the line before, for a line that repeats it.
  int32_t day = 0, second = 0, tradePrice = 0;
  int64_t volume = 0;
  bool call = false;
  while (csv.Next(error)) {
    if (csv.RepeatsBefore()) {
      // The same trade again: the line before passed every check.
      if (cache.events) {
        all.PushTrade(day, second, tradePrice, int32_t(options ? volume : volume / 2), call);
        ++runs.back().count;
      }
      continue;
    }
    const std::string_view dateCell = csv.Cell(c[0]), timeCell = csv.Cell(c[1]);
    // The date first, then the time, as Stamp reads them.
    if (date.Holds(csv, c[0], dateCell)) {
      day = date.value;
    } else {
      if (!DateOf(dateCell, day)) {
        return Refuse(csv, error, "bad date '", dateCell, "'");
      }
      date.Keep(dateCell, day);
    }
    if (time.Holds(csv, c[1], timeCell)) {
      second = time.value;
    } else {
      second = detail::Hhmmss(timeCell);
      if (second < 0) {
        return Refuse(csv, error, "bad time '", timeCell, "'");
      }
      time.Keep(timeCell, second);
    }
    const std::string_view product = csv.Cell(c[2]), month = csv.Cell(c[3]);
    const std::string_view strikeText = options ? csv.Cell(c[7]) : std::string_view(), cp = options ? csv.Cell(c[8]) : std::string_view();
    const bool sameSeries = haveLast && csv.SameAsBefore(c[2]) && csv.SameAsBefore(c[3]) &&
                            (!options || (csv.SameAsBefore(c[7]) && csv.SameAsBefore(c[8])));
    if (!sameSeries && (!haveLast || !SameText(product, lastProduct) || !SameText(month, lastMonth) ||
                        !SameText(strikeText, lastStrike) || !SameText(cp, lastCp))) {
      series.assign(product);
      series += ' ';
      series += month;
      if (options) {
        int64_t strike = 0;
        if (cp != "C" && cp != "P") {
          return Refuse(csv, error, "bad call_put '", cp, "'");
        }
        // Strikes of stock options have decimals (52.5); the key writes
        // them without trailing zeros.
        if (!detail::Micros(strikeText, strike)) {
          return Refuse(csv, error, "bad strike '", strikeText, "'");
        }
        series += ' ';
        series += cp;
        series += ' ';
        series += std::to_string(strike / 1000000);
        if (int64_t fraction = strike % 1000000) {
          std::string digits = std::to_string(1000000 + fraction).substr(1);
          digits.erase(digits.find_last_not_of('0') + 1);
          series += '.' + digits;
        }
      }
      cache.Select(series, decimalsOf, out);
      price.held = false;
      lastProduct = product, lastMonth = month, lastStrike = strikeText, lastCp = cp;
      haveLast = true;
    }
    if (const std::string_view cell = csv.Cell(c[4]); price.Holds(csv, c[4], cell)) {
      tradePrice = price.value;
    } else {
      if (!PlainPrice(cell, cache.decimals, tradePrice) && !Price(csv, cell, cache.decimals, tradePrice, error)) return false;
      price.Keep(cell, tradePrice);
    }
    if (const std::string_view cell = csv.Cell(c[5]); volumes.Holds(csv, c[5], cell)) {
      volume = volumes.value;
    } else {
      if (!Count(csv, cell, "volume", volume, error)) return false;
      volumes.Keep(cell, volume);
    }
    if (volume == 0) {
      return Refuse(csv, error, "trade of volume 0", "", "");
    }
    if (!options && volume % 2 != 0) {
      return Refuse(csv, error, "odd volume of both sides ", std::to_string(volume), "");
    }
    const std::string_view auction = csv.Cell(c[6]);
    call = auction.size() == 1 && auction[0] == '*';
    if (!auction.empty() && !call) {
      return Refuse(csv, error, "bad auction mark '", auction, "'");
    }
    if (!cache.events) continue;
    if (runs.empty() || runs.back().list != cache.events) runs.push_back({cache.events, all.size(), 0});
    all.PushTrade(day, second, tradePrice, int32_t(options ? volume : volume / 2), call);
    ++runs.back().count;
  }
  if (!error.empty()) return false;
  Distribute(all, runs);
  return true;
}

}  // namespace

bool LoadFutures(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf, SeriesEvents& out,
                 std::string& error, long* spreads) {
  return LoadTrades(text, name, decimalsOf, false, out, error, spreads);
}

bool LoadOptions(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf, SeriesEvents& out,
                 std::string& error) {
  return LoadTrades(text, name, decimalsOf, true, out, error, nullptr);
}

bool LoadSnapshots(std::string_view text, const std::string& name, const DecimalsOf& decimalsOf, SeriesEvents& out,
                   std::string& error) {
  CsvText csv(text, name);
  std::vector<int> c;
  if (!csv.ReadHeader(error)) return false;
  if (!csv.Columns({"date", "time", "code", "remark", "match", "price", "volume", "bid_levels", "ask_levels"}, c, error))
    return false;
  int levelColumn[2][5][2];  // bid/ask, level, price/lots
  for (int side = 0; side < 2; ++side)
    for (int level = 0; level < 5; ++level)
      for (int part = 0; part < 2; ++part) {
        const std::string column = std::string(side ? "ask" : "bid") + std::to_string(level + 1) + (part ? "_lots" : "_price");
        levelColumn[side][level][part] = csv.Column(column);
        if (levelColumn[side][level][part] < 0) {
          error = name + ": no column '" + column + "'";
          return false;
        }
      }
  std::map<std::string, int64_t> accumulated;
  SeriesCache cache;
  while (csv.Next(error)) {
    vq::ReplayEvent e;
    if (!Stamp(csv, csv.Cell(c[0]), csv.Cell(c[1]), e.date, e.time, error)) return false;
    const std::string code(csv.Cell(c[2]));
    if (code.empty()) {
      error = csv.Where("empty code");
      return false;
    }
    cache.Select(code, decimalsOf, out);
    const std::string_view remark = csv.Cell(c[3]), match = csv.Cell(c[4]);
    if (match != "" && match != "Y") {
      error = csv.Where("bad match mark '" + std::string(match) + "'");
      return false;
    }
    // Prices carry two implied decimals: 019950 is 199.50.
    auto implied = [&](std::string_view cell, int32_t& price) {
      int64_t v = 0;
      if (!detail::Digits(cell, v) || v >= 100000000000) {
        error = csv.Where("bad price '" + std::string(cell) + "'");
        return false;
      }
      price = 0;
      if (v == 0) return true;
      if (cache.decimals >= 0 && !MicrosToScaled(v * 10000, cache.decimals, price)) {
        error = csv.Where("price " + std::string(cell) + " does not fit " + std::to_string(cache.decimals) + " decimals");
        return false;
      }
      return true;
    };
    int32_t price = 0;
    int64_t volume = 0, bidLevels = 0, askLevels = 0;
    if (!implied(csv.Cell(c[5]), price)) return false;
    if (!Count(csv, csv.Cell(c[6]), "volume", volume, error)) return false;
    if (!Count(csv, csv.Cell(c[7]), "bid_levels", bidLevels, error) || bidLevels > 5 ||
        !Count(csv, csv.Cell(c[8]), "ask_levels", askLevels, error) || askLevels > 5) {
      if (error.empty()) error = csv.Where("more than 5 book levels");
      return false;
    }
    e.book = 1;
    e.levels = 5;
    for (int side = 0; side < 2; ++side)
      for (int level = 0; level < 5; ++level) {
        int32_t p = 0;
        int64_t lots = 0;
        if (!implied(csv.Cell(levelColumn[side][level][0]), p)) return false;
        if (!Count(csv, csv.Cell(levelColumn[side][level][1]), "lots", lots, error)) return false;
        const bool shown = level < (side ? askLevels : bidLevels) && p > 0;
        (side ? e.ask : e.bid)[level] = shown ? p : vq::kReplayNoValue;
        (side ? e.askVolume : e.bidVolume)[level] = shown ? int32_t(lots) : vq::kReplayNoValue;
      }
    int64_t& before = accumulated[code];
    e.totalVolume = int32_t(volume);
    if (match == "Y" && remark != "T") {
      if (price <= 0) {
        error = csv.Where("match without a price");
        return false;
      }
      e.trade = 1;
      e.price = price;
      e.volume = int32_t(volume >= before ? volume - before : 0);
    }
    before = volume;
    if (cache.events) cache.events->push_back(e);
  }
  return error.empty();
}

}  // namespace zustock::dataset
