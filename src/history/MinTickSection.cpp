// Minute bars of one trading section built from a key's tick series.
#include <algorithm>
#include <cstring>

#include "engine/DataCheck.h"
#include "history/History.h"

namespace {

// Time, price, own volume and running total of one tick record.
struct TickWords {
  long t = 0, p = 0, a = 0, b = 0;
};

// The 4-byte word of each of those values in a record of the type; -1:
// the type has none. A record of a type not listed reads as all zeros.
struct TickWordsRow {
  int type;
  int t, p, a, b;
};
constexpr TickWordsRow kTickWords[] = {
    {1, 0, 1, 2, 3},
    {2, 0, 1, 2, 3},
    {7, 0, 1, 2, 3},
    {8, 0, 1, -1, -1},
    {10, 0, 1, 2, 3},
    {11, 0, 1, 3, 4},
    {21, 0, 1, 2, 3},
    {22, 0, 1, 2, -1},
    {23, 0, 1, 2, 3},
    {24, 0, 1, 2, 3},
    {26, 0, 1, 2, 3},
};

const TickWordsRow* TickWordsOf(int type) {
  for (const TickWordsRow& row : kTickWords)
    if (row.type == type) return &row;
  return nullptr;
}

// Words outside the record read 0.
TickWords Decode(const uint8_t* record, int size, const TickWordsRow* row) {
  if (row == nullptr) return {};
  auto word = [&](int k) -> long {
    if (k < 0 || (k + 1) * 4 > size) return 0;
    int32_t v;
    std::memcpy(&v, record + k * 4, 4);
    return v;
  };
  return {word(row->t), word(row->p), word(row->a), word(row->b)};
}

}  // namespace

namespace zustock::detail {

int MinTickData(const HistoryView& v, int slot, long barSec, long start, long end, long nextStart, long nextEnd,
                ZUMinTick* out, int* tickPos, long* lastPrice) {
  // A bar length <= 0 has no bars (it divided by zero).
  if (unsigned(slot) >= 25 || !out || !tickPos || !lastPrice || barSec <= 0 || end <= start) return 0;
  const uint8_t* data = v.guide.m_aTick[slot].m_pData;
  const int total = data ? v.guide.m_aTickDesc[slot].m_nCurIndex : 0;
  const int size = v.attr.m_baseAttr.m_anTickSize[slot];
  const TickWordsRow* words = TickWordsOf(v.attr.m_baseAttr.m_anTickType[slot]);
  const bool openRule = v.attr.m_baseAttr.m_anTickOpenRule[slot] != 0;
  const int symbolType = v.attr.GetSymbolType(), subType = v.attr.m_baseAttr.m_nSubType;

  long lastBar = start + (end - start) - (end - start) % barSec;
  if (lastBar == end) lastBar = end - barSec;
  long bar = start, open = 0, high = 0, low = 0, vol = 0, base = 0, carry = 0, prevTime = 0, prevT = 0, seen = 0;
  long last = *lastPrice;
  int count = 0, k = 0;
  auto write = [&](long b) {
    ZUMinTick& m = out[k++];
    m.m_nDate = int32_t(SegDate(v, b % 86400));
    m.m_nTime = int32_t(b % 86400);
    m.m_nOpen = int32_t(open ? open : last);
    m.m_nHigh = int32_t(high ? high : last);
    m.m_nLow = int32_t(low ? low : last);
    m.m_nClose = int32_t(last);
    m.m_nVolume = int32_t(vol - base);
    m.m_nIndex = 0;
    base = vol;
    open = high = low = 0;
  };

  int pos = std::max(*tickPos, 0);
  bool exhausted = true;
  for (; pos < total && size > 0; ++pos) {
    TickWords w = Decode(data + size_t(pos) * size_t(size), size, words);
    long t = w.t;
    const long p = w.p;
    if (t < 0 || t > 86399 || !TADataUtil::CDataCheckUtil::IsPriceValid(p, symbolType, subType)) continue;
    if (end != nextStart && ((nextStart <= t && t <= nextEnd + 600) || (nextStart <= t + 86400 && t + 86400 <= nextEnd + 600))) {
      exhausted = false;
      break;
    }
    if (t < prevT) {
      t += 86400;
      if (t > end + 600 || t < prevT) continue;
    }
    if (start <= t + 86400 && t + 86400 <= end + 600) t += 86400;
    t = std::min(t, end - 1);
    prevT = t;
    if (t >= bar + barSec) {
      const long target = std::min(start + (t - start) - (t - start) % barSec, lastBar);
      while (bar < target && last != 0) {
        write(bar);
        bar += barSec;
      }
      bar = target;
    }
    if (openRule && count == 1 && k == 0) {
      open = high = low = 0;
      count = 2;
    }
    seen = p;
    if (!open) open = p;
    high = high ? std::max(high, p) : p;
    low = low ? std::min(low, p) : p;
    last = p;
    if (size < 12) continue;
    if (size < 16 || w.b == 0) {
      vol += w.a;
      continue;
    }
    if (count == 0) {
      // The running total before the section's first tick belongs to the
      // sections before: counted from 0 it made this section's first bar
      // carry the whole earlier day's volume.
      vol = base = std::max(w.b - w.a, 0L);
    }
    const long e = t == prevTime ? carry : 0;
    prevTime = t;
    if (e == -1) {
      base += w.b - vol;
    } else {
      carry = e + w.b - vol;
      if (vol > w.b) {
        base += carry;
        carry = -1;
      }
    }
    ++count;
    vol = w.b;
  }

  if (bar <= lastBar) {
    while (last != 0) {
      if (exhausted && seen == 0) break;
      write(bar);
      if (exhausted || bar + barSec > lastBar) break;
      bar += barSec;
    }
  }
  *tickPos = pos;
  *lastPrice = last;
  return k;
}

}  // namespace zustock::detail
