// History requests: bars and trade ticks fetched from the engine and
// converted in the buffer it filled, the pass-throughs around them and
// the TA series.
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "history/History.h"
#include "history/HistoryInternal.h"
#include "wire/Decimal.h"
#include "zustock/Codes.h"
#include "zustock/TAData.h"

namespace zustock::detail {

// Scales a price to a 32-bit integer: 101.5 at scale 100 gives 10150. The range is tested after
// rounding and before the cast, which would be undefined outside it; NaN fails the test as well.
int32_t ScalePrice(double price, double scale) {
  const double v = price * scale;
  const double r = HalfAwayFromZero(v);
  // An engine price beyond the 32-bit range has no scaled form.
  if (!(r > double(INT32_MIN) - 1.0 && r < double(INT32_MAX) + 1.0)) return int32_t(NO_VALUE);
  return int32_t(r);
}

// Zero or negative decimals leave the scale at 1.
double ScaleOf(int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return scale;
}

// Widens high and low to enclose open and close, taking values not above 0 as missing. Open 100,
// close 105, high 103, low 0 becomes high 105, low 100.
void CleanBar(ZUHistData& b) {
  if (b.m_nOpen > 0 && b.m_nOpen > b.m_nHigh) b.m_nHigh = b.m_nOpen;
  if (b.m_nClose > 0 && b.m_nClose > b.m_nHigh) b.m_nHigh = b.m_nClose;
  int32_t low = b.m_nLow;
  bool has = low > 0;
  // A missing low takes the smallest positive open or close; if neither is positive, it stays
  // unchanged.
  for (int32_t v : {b.m_nOpen, b.m_nClose})
    if (v > 0 && (!has || v < low)) low = v, has = true;
  b.m_nLow = low;
}

// Leaves count output records packed at the front of the buffer; the bytes behind them are
// leftovers. Callers must read it with the output type's size, not the engine's.
void ConvertInPlace(uint8_t* buffer, int count, bool ticks, int decimals, bool clean) {
  const double scale = ScaleOf(decimals);
  // Output records are smaller than input records: record i is read whole
  // before it is written, and its output ends before record i + 1 begins.
  for (int i = 0; i < count; ++i) {
    if (ticks) {
      VQHistTick in;
      // Copied out through memcpy because the buffer is plain bytes and output record i may
      // overlap the input record it comes from.
      std::memcpy(&in, buffer + size_t(i) * sizeof in, sizeof in);
      ZUHistTick out{in.m_nTradeDate, in.m_nDate, in.m_nTime, in.m_dVolume, in.m_nIndex, ScalePrice(in.m_dPrice, scale)};
      std::memcpy(buffer + size_t(i) * sizeof out, &out, sizeof out);
    } else {
      VQHistBar in;
      std::memcpy(&in, buffer + size_t(i) * sizeof in, sizeof in);
      ZUHistData out{in.m_nTradeDate, in.m_nDate, in.m_nTime, in.m_dVolume, in.m_nIndex,
                     ScalePrice(in.m_dClose, scale), ScalePrice(in.m_dOpen, scale), ScalePrice(in.m_dHigh, scale),
                     ScalePrice(in.m_dLow, scale)};
      if (clean) CleanBar(out);
      std::memcpy(buffer + size_t(i) * sizeof out, &out, sizeof out);
    }
  }
}

// Sizes the buffer for the engine's input records, which are larger than the converted ones. bytes
// is set only when the count is accepted, and the caller owns the array.
uint8_t* NewRecords(long count, bool ticks, int& bytes) {
  const size_t size = ticks ? sizeof(VQHistTick) : sizeof(VQHistBar);
  // The engine takes the buffer's size as an int: a count whose bytes do
  // not fit one is refused rather than wrapped into a smaller buffer.
  if (count <= 0 || size_t(count) > size_t(INT_MAX) / size) return nullptr;
  bytes = int(size_t(count) * size);
  return new (std::nothrow) uint8_t[size_t(bytes)];
}

namespace {

// At this frequency the engine's records are trades rather than bars, which decides the record
// size and the conversion.
constexpr FreqType kTickFreq = FreqType(1);

}  // namespace

int ServerHistData(HistoryView& v, FreqType ft, int first, int end, ZUHistData** out) {
  // end is exclusive: first 10 and end 15 ask for 5 records. Registration comes last in the test,
  // so a call with bad arguments registers nothing.
  if (!out || long(end) - long(first) < 1 || !v.host.AddHistDataType(HostFrequency(ft))) return 0;
  const bool ticks = ft == kTickFreq;
  int bytes = 0;
  uint8_t* buffer = NewRecords(long(end) - long(first), ticks, bytes);
  if (!buffer) return 0;
  const int n = VQGetSymbolHistData(v.symbol, ft, buffer, bytes, first, end, v.appID);
  // With no records the buffer is freed and *out stays untouched.
  if (n == 0) {
    delete[] buffer;
    return 0;
  }
  // A negative answer skips the conversion, but the buffer still passes to the caller, who must
  // free it.
  if (n > 0) ConvertInPlace(buffer, n, ticks, v.attr.GetDecimalPt(), true);
  *out = reinterpret_cast<ZUHistData*>(buffer);
  return n;
}

int ServerHistData(HistoryView& v, FreqType ft, long date, long time, int count, long index, ZUHistData** out,
                   bool before, bool include) {
  if (!out || count <= 0 || !v.host.AddHistDataType(HostFrequency(ft))) return 0;
  const bool ticks = ft == kTickFreq;
  int bytes = 0;
  uint8_t* buffer = NewRecords(count, ticks, bytes);
  if (!buffer) return 0;
  const int n = before ? VQGetSymbolHistDataBefore2(v.symbol, ft, buffer, bytes, date, time, count, v.appID,
                                                    index, include ? 1 : 0)
                       : VQGetSymbolHistDataAfter2(v.symbol, ft, buffer, bytes, date, time, count, v.appID,
                                                   index, include ? 1 : 0);
  // Nothing written leaves nothing to hand over.
  if (n == 0) {
    delete[] buffer;
    return 0;
  }
  // A negative answer is passed on with the unconverted buffer, which the caller then owns.
  if (n < 0) {
    *out = reinterpret_cast<ZUHistData*>(buffer);
    return n;
  }
  ConvertInPlace(buffer, n, ticks, v.attr.GetDecimalPt(), true);
  if (n == 1 && !include) {
    // The anchor's own record alone is not what was asked for.
    int32_t head[3];
    // The converted record begins with trade date, date and time, so head holds them in that
    // order.
    std::memcpy(head, buffer, sizeof head);
    int32_t recordIndex;
    std::memcpy(&recordIndex, buffer + offsetof(ZUHistData, m_nIndex), sizeof recordIndex);
    // The calendar date is compared when there is one, else the trade date.
    const long recordDate = head[1] > 0 ? head[1] : head[0];
    if (recordDate == date && head[2] == time && recordIndex == index) {
      delete[] buffer;
      *out = nullptr;
      return 0;
    }
  }
  *out = reinterpret_cast<ZUHistData*>(buffer);
  return n;
}

int PeriodHistData(HistoryView& v, FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2, long e3,
                   long e4, ZUHistData** out) {
  // Counts the records between the two points, then fetches that many backwards from the end
  // point, itself included. The start point serves only for the count, and e2 isn't passed to the
  // fetch.
  const long size = PeriodDataSize(v, f, b1, b2, b3, b4, e1, e2, e3, e4);
  if (size <= 0 || size > INT_MAX) return 0;
  return ServerHistData(v, EngineFrequency(f), e1, e3, int(size), e4, out, true, true);
}

// The result of a fetch as bars: ticks (frequency 1) become one-price bars.
ZUHistData* ToKData(FreqType ft, ZUHistData* data, int n, int& count) {
  // Bars pass through unchanged, and a negative n reaches count with the buffer.
  if (ft != kTickFreq) {
    count = n;
    return n != 0 ? data : nullptr;
  }
  if (n <= 0) return nullptr;
  ZUHistTick* ticks = reinterpret_cast<ZUHistTick*>(data);
  ZUHistData* bars = nullptr;
  // The conversion frees the ticks whether it succeeds or not, so data must not be used or freed
  // afterwards.
  if (!ConvertToZUHistData(ticks, bars, n)) return nullptr;
  count = n;
  return bars;
}

ZUHistData* ServerKData(HistoryView& v, FreqType ft, int first, int end, int& count) {
  // Set first, because the early returns here and in ToKData leave count alone.
  count = 0;
  if (end == first) return nullptr;
  ZUHistData* data = nullptr;
  const int n = ServerHistData(v, ft, first, end, &data);
  return ToKData(ft, data, n, count);
}

ZUHistData* ServerKData(HistoryView& v, FreqType ft, long date, long time, long index, int requested, bool before,
                        bool include, int& count) {
  count = 0;
  if (requested == 0) return nullptr;
  ZUHistData* data = nullptr;
  const int n = ServerHistData(v, ft, date, time, requested, index, &data, before, include);
  return ToKData(ft, data, n, count);
}

int DesignateDateHistKDataSize(HistoryView& v, FreqType ft, long date) {
  if (!v.host.AddHistDataType(HostFrequency(ft))) return 0;
  return VQGetSymbolDesignateDateHistDataSize(v.symbol, ft, date, v.appID);
}

ZUHistData* DesignateDateHistKData(HistoryView& v, FreqType ft, long date, int& count) {
  count = 0;
  // This call also registers the history type, so it must come before the data is read.
  const int size = DesignateDateHistKDataSize(v, ft, date);
  if (size <= 0) return nullptr;
  const bool ticks = ft == kTickFreq;
  int bytes = 0;
  uint8_t* buffer = NewRecords(size, ticks, bytes);
  if (!buffer) return nullptr;
  std::memset(buffer, 0, size_t(bytes));
  const int n = VQGetSymbolDesignateDateHistData(v.symbol, ft, buffer, bytes, date, v.appID);
  // Unlike ServerHistData, a negative answer is dropped here and its buffer freed.
  if (n <= 0) {
    delete[] buffer;
    return nullptr;
  }
  // Bars keep the engine's high and low here, as CleanBar is switched off.
  ConvertInPlace(buffer, n, ticks, v.attr.GetDecimalPt(), false);
  count = n;
  if (!ticks) return reinterpret_cast<ZUHistData*>(buffer);
  ZUHistTick* tickArray = reinterpret_cast<ZUHistTick*>(buffer);
  ZUHistData* bars = nullptr;
  // The tick buffer is already freed at this point, even on failure; only count has to be put
  // back.
  if (!ConvertToZUHistData(tickArray, bars, n)) {
    count = 0;
    return nullptr;
  }
  return bars;
}

// Takes over the ticks: every path frees them and nulls the caller's pointer. bars is set only on
// success, when the result is 1.
int ConvertToZUHistData(ZUHistTick*& ticks, ZUHistData*& bars, int n) {
  if (!ticks || n < 1) {
    delete[] ticks;
    ticks = nullptr;
    return 0;
  }
  ZUHistData* out = new (std::nothrow) ZUHistData[size_t(n)];
  if (!out) {
    delete[] ticks;
    ticks = nullptr;
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const ZUHistTick& t = ticks[i];
    // A missing volume becomes 0, so the marker isn't taken for a quantity.
    const double volume = t.m_dVolume == NO_VALUE_DOUBLE ? 0.0 : t.m_dVolume;
    out[i] = ZUHistData{t.m_nTradeDate, t.m_nDate, t.m_nTime, volume, t.m_nIndex, t.m_nPrice, t.m_nPrice, t.m_nPrice,
                        t.m_nPrice};
  }
  delete[] ticks;
  ticks = nullptr;
  bars = out;
  return 1;
}

long PeriodDataSize(const HistoryView& v, FrequencyType f, long b1, long b2, long b3, long b4, long e1, long e2,
                    long e3, long e4) {
  const FreqType ft = EngineFrequency(f);
  const long i1 = VQGetDataIndexByDate(v.symbol, ft, b1, b2, b3, b4, v.appID);
  const long i2 = VQGetDataIndexByDate(v.symbol, ft, e1, e2, e3, e4, v.appID);
  // Both ends count: indexes 3 and 7 give 5 records. A start of -1 counts from index 0, so an end
  // of 7 then gives 8; an end of -1 gives 0.
  if (i1 != -1) return i2 == -1 || i1 > i2 ? 0 : i2 - i1 + 1;
  return i2 == -1 ? 0 : i2 + 1;
}

long HistDataCount(HistoryView& v, FrequencyType f) {
  // The type must be registered before the engine is asked; a refusal answers 0.
  if (!v.host.AddHistDataType(f)) return 0;
  return VQGetSymbolHistDataCount(v.symbol, EngineFrequency(f), v.appID);
}

int HistDataDate(const HistoryView& v, FrequencyType f, long a, long b, int c, long d, HistInfo* info, int before) {
  return before ? VQGetSymbolHDBeforeData(v.symbol, EngineFrequency(f), a, b, c, d, info, 0)
                : VQGetSymbolHDAfterData(v.symbol, EngineFrequency(f), a, b, c, d, info, 0);
}

long HistAckDate(HistoryView& v, FrequencyType f) {
  if (!v.host.AddHistDataType(f)) return 0;
  return VQGetSymbolHistAckDate(v.symbol, EngineFrequency(f));
}

long DBLotSize(const HistoryView& v, FrequencyType f) {
  if (!v.symbol) return 0;
  return VQGetSymbolLotSize(v.symbol, EngineFrequency(f));
}

int NewTAData(HistoryView& v, TADataType t, FrequencyType f, const char* param, long date, int count, TAData** out,
              int* kind, int before) {
  if (!out || count <= 0) return 0;
  int k = 0;
  // The host reports in k which of the four record layouts this series uses, and the buffer size
  // depends on it.
  if (!v.host.AddTADataType(t, f, param, &k)) return 0;
  static constexpr int kRecordSize[] = {0, int(sizeof(TAData_1)), int(sizeof(TAData_2)), int(sizeof(TAData_3)),
                                        int(sizeof(TAData_4))};
  // Checked before k indexes the table, whose entry 0 is only a filler and would cause a division
  // by zero below.
  if (k < 1 || k > 4) return 0;
  const size_t size = size_t(kRecordSize[k]);
  if (size_t(count) > size_t(INT_MAX) / size) return 0;
  const int bytes = int(size_t(count) * size);
  uint8_t* buffer = new (std::nothrow) uint8_t[size_t(bytes)];
  if (!buffer) return 0;
  // The engine gets an empty text for a null param, while the host was given the pointer as it
  // came.
  const char* text = param ? param : "";
  const int n = before ? VQGetSymbolTADataBefore(v.symbol, t, EngineFrequency(f), buffer, bytes, date, count, v.appID, text)
                       : VQGetSymbolTADataAfter(v.symbol, t, EngineFrequency(f), buffer, bytes, date, count, v.appID, text);
  // Only 0 frees the buffer; a negative answer hands it over too, with kind set.
  if (n == 0) {
    delete[] buffer;
    return 0;
  }
  *out = reinterpret_cast<TAData*>(buffer);
  if (kind) *kind = k;
  return n;
}

int IsAdjustDataAvailable(const HistoryView& v) {
  if (!v.symbol) return 0;
  for (const SymbolTypeInfo& info : v.symbolTypes) {
    // The first row of the key's symbol type decides; without one the answer is 0.
    if (info.m_nSymbolType != v.attr.GetSymbolType()) continue;
    const int exch = v.attr.GetExchID();
    // For this type the exchange id decides instead of the row's flag: 7, 8 and 9 answer 1. A
    // matching row is still needed to get here.
    if (v.attr.GetSymbolType() == SYMBOL_TYPE_UNIT_BOOK) return exch >= 7 && exch < 10 ? 1 : 0;
    return info.m_bAdjustedHistory;
  }
  return 0;
}

}  // namespace zustock::detail
