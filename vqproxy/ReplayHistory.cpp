#include "ReplayHistory.h"

#include <algorithm>

#include "vqproxy/Market.h"
#include "wire/Decimal.h"
#include "wire/TradeSection.h"

namespace vq::detail {
namespace {

// Days since 1970-01-01 of a YYYYMMDD date, and back.
long DaysOf(long d) {
  long y = d / 10000;
  const long m = d / 100 % 100, day = d % 100;
  // Years are counted from March, so the leap day comes last: 20240229 is day 365 of year 2023,
  // 20240301 is day 0 of 2024.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int32_t DateOf(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097, doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  return int32_t((yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d);
}

}  // namespace

void HistoryBuilder::Init(const BaseAttr& attr, int32_t tradingDate, bool withTicks) {
  *this = HistoryBuilder();
  tradingDate_ = tradingDate;
  withTicks_ = withTicks;
  scale_ = double(zustock::detail::PowerOfTen(std::min<int>(attr.m_nDecimal, 9)));
  unscaled_ = scale_ == 1;
  for (int i = 0; i < 4; ++i) {
    const int32_t v = attr.m_anTradeTime[i];
    if (v < 1) continue;
    const zustock::detail::SectionSeconds s = zustock::detail::DecodeSection(v);
    sectionStart_[sections_] = int(s.start / 60);
    sectionEnd_[sections_] = int(s.end / 60);
    ++sections_;
  }
}

// Both ends count as inside. The second test catches minutes after midnight: 60 is tried as 1500,
// which lies within 1260 to 1590.
int HistoryBuilder::SectionOf(int minute) const {
  for (int i = 0; i < sections_; ++i)
    if ((sectionStart_[i] <= minute && minute <= sectionEnd_[i]) ||
        (sectionStart_[i] <= minute + 1440 && minute + 1440 <= sectionEnd_[i]))
      return i;
  return -1;
}

void HistoryBuilder::AppendBar(int32_t date, int minuteOfDay, double price, double volume) {
  // Written in place: a record built on the stack and copied stalls on
  // its own stores.
  VQHistBar& b = bars_.emplace_back();
  b.m_nTradeDate = tradingDate_;
  b.m_nDate = date;
  StorePadded(&b.m_nTime, minuteOfDay / 60 * 10000 + minuteOfDay % 60 * 100);
  b.m_dVolume = volume;
  StorePadded(&b.m_nIndex, 0);
  b.m_dOpen = b.m_dHigh = b.m_dLow = b.m_dClose = price;
  changedBar_ = std::min(changedBar_, bars_.size() - 1);
}

void HistoryBuilder::SetDate(int32_t date) {
  lastDate_ = date;
  lastDays_ = DaysOf(date);
}

void HistoryBuilder::NewMinute(int32_t date, int minute, long absolute, double price, double volume) {
  // Minutes without trades between two bars of one section carry the
  // close with no volume.
  if (lastMinute_ >= 0 && absolute > lastMinute_ + 1 && absolute - lastMinute_ < 1440) {
    const int last = int(lastMinute_ % 1440);
    const int section = SectionOf(last);
    if (section >= 0 && section == SectionOf(minute)) {
      const double close = bars_.back().m_dClose;
      for (long m = lastMinute_ + 1; m < absolute; ++m) AppendBar(DateOf(m / 1440), int(m % 1440), close, 0);
    }
  }
  AppendBar(date, minute, price, volume);
  lastMinute_ = absolute;
}

void HistoryBuilder::NewSecond(int32_t time) {
  const int32_t hhmmss = time / 3600 * 10000 + time / 60 % 60 * 100 + time % 60;
  sameTimeIndex_ = hhmmss == lastTickTime_ ? sameTimeIndex_ + 1 : 0;
  lastTickTime_ = hhmmss;
  lastTickSecond_ = time;
}

std::vector<uint8_t> DayBlobOf(const std::vector<VQHistBar>& bars, double refPrice) {
  std::vector<blob::DayBar> day;
  day.reserve(bars.size());
  for (const VQHistBar& b : bars)
    day.push_back({uint32_t(b.m_nDate), b.m_nTime, b.m_dOpen, b.m_dHigh, b.m_dLow, b.m_dClose, b.m_dVolume});
  return blob::Day(refPrice, 0, 0, day, true);
}

}  // namespace vq::detail
