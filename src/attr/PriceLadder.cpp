// Tick sizes from the process-wide table and the price steps built on
// them. Lookups are allocation-free and linear in entries and bands.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "SpreadTable.h"
#include "wire/Decimal.h"
#include "zustock/StockAttr.h"

namespace zustock::detail {
namespace {

constexpr int kMaxBands = 16;
int32_t ScaleFactor(int n) { return int32_t(PowerOfTen(n)); }

// The table's bounds and the key's prices meet in 32-bit products; they
// wrap as the engine's own arithmetic does, without undefined behaviour.
int32_t Product32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

int TrailingZeros(long step) {
  int z = 0;
  while (step != 0 && step % 10 == 0) {
    step /= 10;
    ++z;
  }
  return z;
}

struct SpreadLookup {
  long step = 1;  // in the key's scale, at least 1
  int decimals = 0;
  int32_t up = 1;
  int32_t down = 1;
};

}  // namespace

// The band memos of a key (CStockAttr's friend).
struct SpreadMemoAccess {
  using Memo = CStockAttr::SpreadBandMemo;
  static const Memo* Find(const CStockAttr& key, const SpreadInfo* entry, int dp, int32_t compared) {
    for (const Memo& m : key.m_aSpreadBandMemo) {
      if (m.entry == entry && m.generation == g_spreadTableGeneration && m.decimalPt == dp && m.low <= compared &&
          compared < m.high)
        return &m;
    }
    return nullptr;
  }
  static void Keep(const CStockAttr& key, const Memo& memo) {
    key.m_aSpreadBandMemo[key.m_nSpreadBandMemoNext] = memo;
    key.m_nSpreadBandMemoNext ^= 1;
  }
};

namespace {

// Bounds are written only when not null (FindSpread has none).
SpreadLookup LookUpSpread(const CStockAttr& key, long price, long* upper, long* lower) {
  SpreadLookup r;
  long rawStep = 1;
  int diff = 0;
  if (key.GetSymbolType() == SYMBOL_TYPE_NONE) return r;
  int dp = key.GetDecimalPt();
  // Display decimals are never negative, also for a key written with a
  // negative decimal point.
  r.decimals = dp > 0 ? dp : 0;
  const SpreadInfo* entry = key.GetSpreadEntry();
  if (entry == nullptr) return r;

  diff = dp - entry->DP;
  r.up = diff > 0 ? ScaleFactor(diff) : 1;
  r.down = diff < 0 ? ScaleFactor(-diff) : 1;
  const SpreadRule* matched = nullptr;
  // The compared prices that end in the same band as this one: within the
  // band, and on this price's side of every band walked past.
  long long low = INT32_MIN, high = 1LL + INT32_MAX;
  if (entry->Step != 0) {
    rawStep = entry->Step;
  } else {
    const int32_t p = Product32(int32_t(price), r.down);
    if (const SpreadMemoAccess::Memo* memo = SpreadMemoAccess::Find(key, entry, dp, p)) {
      if (upper != nullptr) *upper = memo->upper;
      if (lower != nullptr) *lower = memo->lower;
      r.step = memo->step;
      r.decimals = memo->decimals;
      return r;
    }
    for (int j = 0; j < kMaxBands; ++j) {
      const SpreadRule& band = entry->Rule[j];
      if (upper != nullptr) *upper = band.Max;
      if (lower != nullptr) *lower = band.Min;
      const int32_t from = Product32(band.Min, r.up), to = Product32(band.Max, r.up);
      if (band.Max == SPREAD_OPEN_MAX) {
        matched = &band;
        break;
      }
      if (from <= p && p < to) {
        matched = &band;
        low = std::max<long long>(low, from);
        high = std::min<long long>(high, to);
        break;
      }
      if (from < to) {
        if (p < from) {
          high = std::min<long long>(high, from);
        } else {
          low = std::max<long long>(low, to);
        }
      }
    }
    if (matched != nullptr) rawStep = matched->Step;
  }
  r.step = long(r.up) * rawStep / r.down;
  // A step is never below one unit of the key's scale (a missing Step
  // attribute reads as -1).
  if (r.step < 1) r.step = 1;
  int decimals = dp - diff - TrailingZeros(rawStep);
  r.decimals = decimals > 0 ? decimals : 0;
  if (matched != nullptr)
    SpreadMemoAccess::Keep(key, {entry, g_spreadTableGeneration, dp, low, high, r.step, r.decimals, matched->Max,
                                 matched->Min});
  return r;
}

long ToKeyScale(long bound, const SpreadLookup& r) {
  return bound == NO_VALUE ? bound : bound * r.up / r.down;
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

const SpreadInfo* CStockAttr::GetSpreadEntry() const {
  if (GetSymbolType() == 0) return nullptr;
  const int spreadType = GetSpreadType();
  SpreadEntryMemo& memo = m_spreadEntryMemo;
  const unsigned generation = g_spreadTableGeneration;
  if (memo.generation == generation && memo.table == m_pSpreadInfo && memo.count == m_nSpreadCount &&
      memo.spreadType == spreadType)
    return memo.entry;
  const SpreadInfo* entry = nullptr;
  if (spreadType != 0 && m_pSpreadInfo != nullptr) {
    for (int i = 0; i < m_nSpreadCount; ++i) {
      if (m_pSpreadInfo[i].Type == spreadType) {
        entry = &m_pSpreadInfo[i];
        break;
      }
    }
  }
  memo = {m_pSpreadInfo, m_nSpreadCount, generation, spreadType, entry};
  return entry;
}

long CStockAttr::FindSpread(long price, int* decimals) const {
  SpreadLookup r = LookUpSpread(*this, price, nullptr, nullptr);
  if (decimals != nullptr) *decimals = r.decimals;
  return r.step;
}

long CStockAttr::FindSpread1(long price, long& upper, long& lower, int* decimals) const {
  SpreadLookup r = LookUpSpread(*this, price, &upper, &lower);
  lower = ToKeyScale(lower, r);
  upper = ToKeyScale(upper, r);
  if (decimals != nullptr) *decimals = r.decimals;
  return r.step;
}

long CStockAttr::FindSpread1(long price) const {
  long upper = NO_VALUE;
  long lower = NO_VALUE;
  return FindSpread1(price, upper, lower, nullptr);
}

long CStockAttr::FindUpperPrice(long price) const { return FindUpperPrice2(price); }
long CStockAttr::FindUpperPrice1(long price) const { return FindUpperPrice2(price); }

long CStockAttr::FindUpperPrice2(long price) const {
  long s = FindSpread1(price);
  long rest = price % s;
  if (price < 0 && rest != 0) return price - rest;
  return price + (s - rest);
}

long CStockAttr::FindLowerPrice(long price) const { return FindLowerPrice2(price); }
long CStockAttr::FindLowerPrice1(long price) const { return FindLowerPrice2(price); }

long CStockAttr::FindLowerPrice2(long price) const {
  long upper = NO_VALUE;
  long lower = NO_VALUE;
  long s = FindSpread1(price, upper, lower, nullptr);
  // On a band's lower bound the step down is the one of the band below.
  if (price == lower) s = FindSpread1(price - 1);
  long rest = price % s;
  long k = (price >= 0 && rest != 0) ? 0 : s;
  return price - rest - k;
}

long CStockAttr::CheckUpperPrice(long price) const {
  long upper = NO_VALUE;
  long lower = NO_VALUE;
  long s = FindSpread1(price, upper, lower, nullptr);
  // Inside a ladder band the grid is anchored at the band's lower bound.
  if (upper != NO_VALUE && lower != NO_VALUE && s != 1) {
    long t = price - lower;
    return t - t % s + lower;
  }
  return price - price % s;
}

long CStockAttr::CheckLowerPrice(long price) const {
  long upper = NO_VALUE;
  long lower = NO_VALUE;
  long s = FindSpread1(price, upper, lower, nullptr);
  if (upper != NO_VALUE && lower != NO_VALUE && s != 1) {
    long t = price - 1 + s - lower;
    return t - t % s + lower;
  }
  long t = price - 1 + s;
  return t - t % s;
}

long CStockAttr::FindInnerValueSpreadOf(const CStockAttr* companion, long price, int* decimals,
                                        int* stepDecimals) const {
  if (companion == nullptr) return NO_VALUE;
  if (decimals != nullptr) *decimals = GetDecimalPt();
  long step = companion->FindSpread(price, stepDecimals);
  // A key with fewer decimals than its companion gets 0.
  return long(std::trunc(std::pow(10.0, GetDecimalPt() - companion->GetDecimalPt()))) * step;
}
