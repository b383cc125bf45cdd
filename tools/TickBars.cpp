#include "TickBars.h"

#include <cstring>

#include "DayBars.h"
#include "vqproxy/Replay.h"

namespace zustock::tool {
namespace {

// The minute frequency of a bar length, or 0.
FrequencyType MinuteFrequency(int minutes) {
  // Tries the codes in rising order and takes the first whose length matches.
  for (int f = 2; f <= 26; ++f)
    if (CStockKey::TransformToMin(FrequencyType(f)) == minutes) return FrequencyType(f);
  return FREQUENCY_NONE;
}

// The minute series of the symbol's trade series, built whole by a TA key
// of its own on the same engine symbol.
bool BuildTickBars(const CStockKey& key, int minutes, std::vector<ZUHistData>& out, std::string& error) {
  out.clear();
  const FrequencyType f = MinuteFrequency(minutes);
  // The length is bounded by the field, so an id that fills it without a terminator is still read
  // correctly.
  const std::string id(key.m_baseAttr.m_szID, strnlen(key.m_baseAttr.m_szID, sizeof key.m_baseAttr.m_szID));
  CTAStockKey ta;
  if (f == FREQUENCY_NONE || !ta.Setup(id.c_str(), 1, nullptr, "zustock") ||
      ta.AddTickID(vq::kReplayTradeTickId) < 0) {
    error = "no minute series for this symbol";
    return false;
  }
  // Quote and trades are loaded before the minute series is requested from them.
  ta.UpdateQuote();
  ta.UpdateTick(vq::kReplayTradeTickId, 0, 0);
  ZUMinTick* bars = nullptr;
  const int n = ta.GetNewMinTickData(vq::kReplayTradeTickId, f, bars, true);
  if (n <= 0 || !bars) {
    error = "no trades for this symbol";
    return false;
  }
  const long tradingDate = long(int32_t(ta.GetTradingDate()));
  for (int i = 0; i < n; ++i) {
    const ZUMinTick& b = bars[i];
    ZUHistData h{};
    h.m_nTradeDate = int32_t(tradingDate == NO_VALUE ? 0 : tradingDate);
    h.m_nDate = b.m_nDate;
    // Turns seconds of the day into HHMMSS: 32700 gives 90000 + 500 + 0 = 90500.
    h.m_nTime = b.m_nTime / 3600 * 10000 + b.m_nTime / 60 % 60 * 100 + b.m_nTime % 60;
    h.m_dVolume = b.m_nVolume;
    h.m_nOpen = b.m_nOpen;
    h.m_nHigh = b.m_nHigh;
    h.m_nLow = b.m_nLow;
    h.m_nClose = b.m_nClose;
    out.push_back(h);
  }
  return true;
}

}  // namespace

bool BuildSourceBars(const Args& args, CStockKey& key, int minutes, std::vector<ZUHistData>& out, std::string& error) {
  auto it = args.options.find("--source");
  const std::string source = it == args.options.end() ? "engine" : it->second;
  if (source != "engine" && source != "ticks") {
    error = "bad source '" + source + "' for --source (engine or ticks)";
    return false;
  }
  // A symbol without trades has no bars, as it has no ticks: not an error.
  out.clear();
  if (key.GetTickCurrentIndex(vq::kReplayTradeTickId) <= 0) return true;
  if (source == "engine") return BuildDayBars(key, minutes, out, error);
  if (source == "ticks") return BuildTickBars(key, minutes, out, error);
  error = "bad source '" + source + "' for --source (engine or ticks)";
  return false;
}

}  // namespace zustock::tool
