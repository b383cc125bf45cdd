// zustock chart: a candlestick chart of the key's N-minute bars of the
// replayed day, with a volume panel, as SVG.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "CommandTypes.h"
#include "zustock/dataset/Text.h"
#include "DayBars.h"
#include "TickBars.h"
#include "zustock/dataset/Session.h"

namespace zustock::tool {

const char kChartHelp[] =
    "usage: zustock chart [--data DIR] [--date YYYYMMDD] [--freq N] [--source engine|ticks] [--out FILE.svg] SYMBOL\n"
    "Replays the day and draws the N-minute bars (5 by default) that zustock bars\n"
    "prints as a candlestick chart with a volume panel, in SVG: written to FILE.svg,\n"
    "or to the standard output without --out. The sessions are marked; the price\n"
    "axis steps along the symbol's tick-size ladder; the time axis runs on the\n"
    "trading day's clock, night session then day session, with no gap for the\n"
    "hours between them, the calendar dates beneath it; the volume panel has an\n"
    "axis of its own (0, half, top). A bar that never moved (open = high = low\n"
    "= close) is drawn as a dash at its price. --out must name a .svg file.\n";

namespace {

// Geometry of the drawing, in SVG user units.
constexpr double kWidth = 1200, kLeft = 76, kRight = 16;
constexpr double kPriceTop = 48, kPriceHeight = 420;
constexpr double kVolumeTop = 496, kVolumeHeight = 110;
constexpr double kHeight = 664;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Hhmm(long seconds) {
  char text[8];
  // A night session runs past 86400 on the trading day's clock: 104400 wraps to 18000 and prints
  // as 05:00.
  seconds %= 86400;
  std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
  return text;
}

// The trading day's clock without the hours between sessions.
struct Clock {
  std::vector<std::pair<long, long>> sections;
  std::vector<long> offsets;  // seconds of the clock before each section
  long total = 0;
  // Sections 54000-104400 and 31500-49500 get the offsets 0 and 50460 and a total of 68520.
  explicit Clock(std::vector<std::pair<long, long>> s) : sections(std::move(s)) {
    for (const auto& [start, end] : sections) {
      offsets.push_back(total);
      total += end - start + 60;  // a section's last minute is a bar of its own
    }
  }
  // Seconds of the clock of a second of day on the trading day's clock.
  double At(long second) const {
    // The 59 seconds take in the extra last minute. In the constructor's example 31560 gives 50460
    // + 60 = 50520. A second in no section gives -1, which ChartSvg takes as a bar to leave out.
    for (size_t i = 0; i < sections.size(); ++i)
      if (sections[i].first <= second && second <= sections[i].second + 59)
        return double(offsets[i] + second - sections[i].first);
    return -1;
  }
};

// The smallest 1, 2 or 5 times a power of ten not below v (v >= 1).
double NiceCeiling(double v) {
  for (double scale = 1;; scale *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (m * scale >= v) return m * scale;
}

std::string IsoDate(long yyyymmdd) {
  char text[48];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  return text;
}

// A grid step on the ladder: a multiple of the tick step at the low price
// giving at most eight lines.
long GridStep(const CStockKey& key, long low, long high) {
  long tick = key.FindUpperPrice(low) - low;
  // Keeps the division below from dividing by zero and lets the loop end.
  if (tick <= 0) tick = 1;
  const long range = std::max(high - low, 1L);
  // Tries 1, 2, 5, 10, 20 and so on times the tick. For a tick of 1 and a range of 100, a step of
  // 10 gives 10 and is too fine, 20 gives 5 and is taken.
  for (long scale = 1;; scale *= 10)
    for (long m : {1L, 2L, 5L})
      if (range / (tick * m * scale) <= 8) return tick * m * scale;
}

bool EndsWithSvg(const std::string& path) {
  return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// A regular file (made when missing) opened for writing. Opened
// without blocking and refused unless regular, so that a FIFO nobody reads
// or a device never holds the program. -1 with the error.
int OpenRegularFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // A FIFO without a reader does not open without blocking.
    error = "cannot write " + path + ": " + (errno == ENXIO ? "not a regular file" : std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "cannot write " + path + ": not a regular file";
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

// Replaces the file's content by the text and closes the file.
bool WriteAndClose(int fd, const std::string& path, const std::string& text, std::string& error) {
  bool ok = ::ftruncate(fd, 0) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
  if (::close(fd) != 0 && ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

// The chart of the bars as an SVG document.
std::string ChartSvg(const CStockKey& key, const std::vector<ZUHistData>& bars, int minutes, long tradingDate) {
  const Clock clock(DaySections(key, tradingDate));
  long low = bars.empty() ? 0 : bars[0].m_nLow, high = bars.empty() ? 1 : bars[0].m_nHigh;
  double volumeMax = 1;
  for (const ZUHistData& b : bars) {
    low = std::min(low, long(b.m_nLow));
    high = std::max(high, long(b.m_nHigh));
    volumeMax = std::max(volumeMax, b.m_dVolume);
  }
  // The volume axis runs from 0 to a round number, labelled at its ends
  // and half way.
  volumeMax = NiceCeiling(volumeMax);
  const long step = GridStep(key, low, high);
  // The price axis spans whole grid steps snapped onto the ladder.
  const long axisLow = key.CheckLowerPrice(low - (low % step + step) % step);
  const long axisHigh = key.CheckUpperPrice(high + (step - (high % step + step) % step) % step);
  const double span = double(std::max(axisHigh - axisLow, 1L));
  auto y = [&](long p) { return kPriceTop + double(axisHigh - p) * kPriceHeight / span; };
  const double plot = kWidth - kLeft - kRight;
  const double perSecond = clock.total > 0 ? plot / double(clock.total) : 0;
  auto x = [&](long clockSecond) { return kLeft + double(clockSecond) * perSecond; };
  const double candle = std::max(1.0, double(minutes) * 60 * perSecond * 0.7);

  CString name, id;
  key.GetName(name);
  key.GetID(id, 0);
  auto price = [&](long p) {
    CString text;
    key.GetPriceString(p, text);
    return std::string(text.GetString());
  };
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
         "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  char title[200];
  std::snprintf(title, sizeof title, "%s %s, %d-minute bars, trading day %ld-%02ld-%02ld", name.GetString(),
                id.GetString(), minutes, tradingDate / 10000, tradingDate / 100 % 100, tradingDate % 100);
  svg += "<text class=\"title\" x=\"" + Num(kLeft) + "\" y=\"22\" font-size=\"14\">" + Escape(title) + "</text>\n";

  // Sessions: shaded bands over both panels, each named by its hours.
  for (size_t i = 0; i < clock.sections.size(); ++i) {
    const auto& [start, end] = clock.sections[i];
    const double x0 = x(clock.offsets[i]), x1 = x(clock.offsets[i] + end - start + 60);
    const bool night = end > 86400 || start >= 15 * 3600;
    svg += "<rect class=\"session\" data-start=\"" + Hhmm(start) + "\" data-end=\"" + Hhmm(end) + "\" x=\"" + Num(x0) +
           "\" y=\"" + Num(kPriceTop) + "\" width=\"" + Num(x1 - x0) + "\" height=\"" +
           Num(kVolumeTop + kVolumeHeight - kPriceTop) + "\" fill=\"" + (night ? "#eef0f7" : "#f7f5ee") + "\"/>\n";
    svg += "<text class=\"session-label\" x=\"" + Num(x0 + 4) + "\" y=\"" + Num(kPriceTop - 6) + "\">" +
           (night ? "night " : "day ") + Hhmm(start) + "-" + Hhmm(end) + "</text>\n";
    if (i > 0)
      svg += "<line class=\"session-break\" x1=\"" + Num(x0) + "\" y1=\"" + Num(kPriceTop) + "\" x2=\"" + Num(x0) +
             "\" y2=\"" + Num(kVolumeTop + kVolumeHeight) + "\" stroke=\"#888888\" stroke-dasharray=\"4 3\"/>\n";
  }

  // Price grid on the ladder.
  for (long p = axisLow; p <= axisHigh; p += step) {
    const long onLadder = key.CheckUpperPrice(p);
    svg += "<line class=\"grid\" data-price=\"" + std::to_string(onLadder) + "\" x1=\"" + Num(kLeft) + "\" y1=\"" +
           Num(y(onLadder)) + "\" x2=\"" + Num(kWidth - kRight) + "\" y2=\"" + Num(y(onLadder)) +
           "\" stroke=\"#dddddd\"/>\n";
    svg += "<text class=\"price-label\" x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(y(onLadder) + 4) +
           "\" text-anchor=\"end\">" + Escape(price(onLadder)) + "</text>\n";
  }

  // Time axis: each section's start and whole hours on the trading day's
  // clock, a label left out where it would touch the one before.
  double lastLabel = -1e9;
  for (size_t i = 0; i < clock.sections.size(); ++i) {
    const auto& [start, end] = clock.sections[i];
    for (long s = start; s <= end; s += 60) {
      if (s % 3600 != 0 && s != start) continue;
      // Where one section ends and the next begins, the next's start is named.
      if (s == end && i + 1 < clock.sections.size() && s - start >= 60) continue;
      const double at = x(clock.offsets[i] + s - start);
      if (at - lastLabel < 36) continue;
      lastLabel = at;
      svg += "<text class=\"time-label\" x=\"" + Num(at) + "\" y=\"" + Num(kVolumeTop + kVolumeHeight + 16) +
             "\" text-anchor=\"middle\">" + Hhmm(s) + "</text>\n";
    }
  }

  // Calendar dates under the time axis: where a section starts and where
  // the clock passes midnight, each the date of the bars there.
  std::vector<std::pair<double, long>> dates;  // clock second, date
  for (const ZUHistData& b : bars) {
    const long t = ClockSeconds(clock.sections, b);
    const double at = clock.At(t);
    if (at < 0) continue;
    size_t section = 0;
    while (section + 1 < clock.sections.size() &&
           !(clock.sections[section].first <= t && t <= clock.sections[section].second + 59))
      ++section;
    const long start = clock.sections[section].first;
    // The part of the section the bar lies in: from its start, or from midnight.
    const double from = t >= 86400 && start < 86400 ? double(clock.offsets[section] + 86400 - start)
                                                    : double(clock.offsets[section]);
    if (dates.empty() || dates.back().first != from) dates.emplace_back(from, long(b.m_nDate));
  }
  for (const auto& [at, date] : dates)
    svg += "<text class=\"date-label\" x=\"" + Num(x(long(at))) + "\" y=\"" + Num(kVolumeTop + kVolumeHeight + 32) +
           "\" text-anchor=\"start\">" + IsoDate(date) + "</text>\n";

  // The volume panel's axis: a line, 0, half and the top.
  svg += "<line class=\"volume-axis\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(kVolumeTop) + "\" x2=\"" + Num(kLeft) +
         "\" y2=\"" + Num(kVolumeTop + kVolumeHeight) + "\" stroke=\"#555555\"/>\n";
  for (double v : {0.0, volumeMax / 2, volumeMax}) {
    const double at = kVolumeTop + kVolumeHeight - v / volumeMax * kVolumeHeight;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    svg += "<line class=\"volume-tick\" x1=\"" + Num(kLeft - 4) + "\" y1=\"" + Num(at) + "\" x2=\"" + Num(kLeft) +
           "\" y2=\"" + Num(at) + "\" stroke=\"#555555\"/>\n";
    svg += "<text class=\"volume-label\" x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(at + 4) + "\" text-anchor=\"end\">" +
           text + "</text>\n";
  }
  svg += "<text class=\"volume-title\" x=\"" + Num(kLeft + 4) + "\" y=\"" + Num(kVolumeTop - 4) + "\">volume</text>\n";

  // Candles and volumes, each at its bar's place on the clock.
  for (const ZUHistData& b : bars) {
    const double at = clock.At(ClockSeconds(clock.sections, b));
    if (at < 0) continue;
    const double center = x(long(at)) + double(minutes) * 30 * perSecond;
    const bool up = b.m_nClose >= b.m_nOpen;
    const char* color = up ? "#c0392b" : "#1e8449";
    const long top = std::max(b.m_nOpen, b.m_nClose), bottom = std::min(b.m_nOpen, b.m_nClose);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", b.m_nTime / 10000, b.m_nTime / 100 % 100, b.m_nTime % 100);
    // A bar that never moved (open = high = low = close) is a dash as wide
    // as a candle, not a body of no height.
    const bool flat = b.m_nHigh == b.m_nLow;
    const double bodyTop = flat ? y(top) - 0.75 : y(top);
    const double bodyHeight = flat ? 1.5 : y(bottom) - y(top);
    svg += std::string("<g class=\"candle ") + (up ? "up" : "down") + (flat ? " flat" : "") + "\" data-date=\"" +
           std::to_string(b.m_nDate) +
           "\" data-time=\"" + time + "\">";
    svg += "<line class=\"wick\" x1=\"" + Num(center) + "\" y1=\"" + Num(y(b.m_nHigh)) + "\" x2=\"" + Num(center) +
           "\" y2=\"" + Num(y(b.m_nLow)) + "\" stroke=\"" + color + "\"/>";
    svg += "<rect class=\"body\" x=\"" + Num(center - candle / 2) + "\" y=\"" + Num(bodyTop) + "\" width=\"" +
           Num(candle) + "\" height=\"" + Num(bodyHeight) + "\" fill=\"" + color + "\" stroke=\"" + color +
           "\" stroke-width=\"0.5\"/>";
    const double h = b.m_dVolume / volumeMax * kVolumeHeight;
    svg += "<rect class=\"volume\" data-volume=\"" + Num(b.m_dVolume) + "\" x=\"" + Num(center - candle / 2) +
           "\" y=\"" + Num(kVolumeTop + kVolumeHeight - h) + "\" width=\"" + Num(candle) + "\" height=\"" + Num(h) +
           "\" fill=\"" + color + "\" opacity=\"0.6\"/>";
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

int Chart(const Context& ctx, const Args& args) {
  std::string error;
  int minutes = 5;
  if (!ParseBarLength(args, 5, minutes, error)) return ctx.Fail(error);
  // The file is opened before the day is replayed, so that a name that
  // cannot be written fails at once.
  auto out = args.options.find("--out");
  int fd = -1;
  if (out != args.options.end()) {
    if (!EndsWithSvg(out->second)) return ctx.Fail("chart writes SVG only: --out " + out->second + " needs a .svg name");
    fd = OpenRegularFile(out->second, error);
    if (fd < 0) return ctx.Fail(error);
  }
  struct Closer {
    int& fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};
  DataSet data;
  Session session;
  if (!OpenDay(ctx, args, data, session, error)) return ctx.Fail("chart " + error);
  CStockKey& key = session.Key(0);
  std::vector<ZUHistData> bars;
  if (!BuildSourceBars(args, key, minutes, bars, error)) return ctx.Fail(args.positional[0] + ": " + error);
  if (bars.empty()) return ctx.Fail(args.positional[0] + ": no trades to chart");
  const long tradingDate = bars[0].m_nTradeDate;
  const std::string svg = ChartSvg(key, bars, minutes, tradingDate);
  if (out == args.options.end()) {
    ctx.output.out(svg);
    return 0;
  }
  const int file = std::exchange(fd, -1);
  if (!WriteAndClose(file, out->second, svg, error)) return ctx.Fail(error);
  return 0;
}

}  // namespace zustock::tool
