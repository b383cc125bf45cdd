// Minute technical-analysis series: per bar, running values accumulated
// from the fields of a trade series.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "TAInternal.h"
#include "history/History.h"
#include "engine/DataCheck.h"

namespace zustock::detail {
namespace {

// Value types whose values are in/out volumes instead of field sums.
constexpr int kValueInOut = 11;
constexpr int kValueAvgInOut = 12;

// The record size depends on kind at run time, so the step is taken in bytes; plain indexing on
// TAData* would step by the size of the base type.
TAData* RecordAt(TAData* out, int kind, int index) {
  return reinterpret_cast<TAData*>(reinterpret_cast<uint8_t*>(out) + size_t(TARecordSize(kind)) * size_t(index));
}

// The records start zeroed. Null means an unknown kind or a failed allocation, and callers must
// check for it.
TAData* NewRecords(int kind, int n) {
  switch (kind) {
    case 1: return new (std::nothrow) TAData_1[size_t(n)]();
    case 2: return new (std::nothrow) TAData_2[size_t(n)]();
    case 3: return new (std::nothrow) TAData_3[size_t(n)]();
    case 4: return new (std::nothrow) TAData_4[size_t(n)]();
    default: return nullptr;
  }
}

// The kind must be the one given to NewRecords, because delete[] has to run on the type the array
// was created with.
void DeleteRecords(TAData* records, int kind) {
  switch (kind) {
    case 1: delete[] static_cast<TAData_1*>(records); break;
    case 2: delete[] static_cast<TAData_2*>(records); break;
    case 3: delete[] static_cast<TAData_3*>(records); break;
    case 4: delete[] static_cast<TAData_4*>(records); break;
    default: break;
  }
}

// The side of a trade as its text reads: 2 or 1.
long SideOf(TAView& v, int tickId, int tickPos, Field f) {
  // Text that does not begin with a number reads as 0, so such a trade counts for neither side.
  CString text;
  v.host.GetTickFieldString(tickId, tickPos, f, text, 0);
  return std::strtol(text.GetString(), nullptr, 10);
}

// Rounds up so that a short last bar still gets a record: a span of 16200 seconds at 3600 per bar
// gives 19799 / 3600, which is 5. An empty or reversed span, or a bar length of 0 or less, gives
// 0.
int SectionBars(long start, long end, long barSec) {
  const long span = end - start;
  return span > 0 && barSec > 0 ? int((span + barSec - 1) / barSec) : 0;
}

// One section of records into out[0..room-1]; see GetTAMinTickData.
int BuildSection(TAView& v, const TickSeries& ticks, int valueType, int kind, int tickId, int* fieldIds,
                 long barSec, long start, long end, long nextStart, long nextEnd, TAData* out, int room,
                 int* tickPos) {
  if (start == 0 && end == 0) return 0;
  if (barSec <= 0 || !out || !tickPos || TARecordSize(kind) == 0) return 0;
  const SectionWalk walk(barSec, start, end, nextStart, nextEnd);
  const long lastBar = walk.lastBar;
  const int symbolType = v.attr.GetSymbolType(), subType = v.attr.GetSubType();

  // Writing a bar does not clear these, so each record holds the totals since the start of the
  // section, not those of its bar alone. The next section starts from zero again. Six slots are
  // needed by CalcAvgInOutMinTickData, whatever the kind.
  double values[6] = {};
  long bar = start, last = 0, seen = 0;
  long lastTime = start >= kDaySeconds ? start : 0;
  int written = 0;
  // Bars after midnight start beyond kDaySeconds, while the date is looked up by time of day:
  // kDaySeconds + 3600 becomes 3600. Returning false tells the walk that the room is used up.
  auto write = [&](long b) {
    if (written >= room) return false;
    AddTAMinData(kind, values, written, SegDate(v.history, b % kDaySeconds), out);
    ++written;
    return true;
  };

  int pos = std::max(*tickPos, 0);
  bool full = false;
  for (; pos < ticks.count; ++pos) {
    const uint8_t* record = ticks.Record(pos);
    long t = WordAt(record, ticks.size, 0);
    const long p = WordAt(record, ticks.size, 4);
    if (t < 0 || t >= kDaySeconds || !TADataUtil::CDataCheckUtil::IsPriceValid(p, symbolType, subType)) continue;
    // Leaves pos on the next section's first tick, so that the next call, which starts from the
    // same position, reads it.
    if (walk.OfNextSection(t)) break;
    if (!walk.Order(t, lastTime)) continue;
    // Must run before the tick is added: the bars it closes are written with the totals as they
    // stood before this trade.
    if (!walk.Advance(t, bar, last, write)) {
      full = true;
      break;
    }
    CalcTAMinTickData(v, valueType, kind, tickId, pos, fieldIds, values);
    last = seen = p;
  }
  const bool exhausted = pos >= ticks.count;
  // If the next section's tick ended the loop, the remaining bars are all written with the final
  // totals; if the trades ran out, only the open bar is. With five bars and the third one open,
  // that is bars three to five against bar three alone. A section without an accepted trade leaves
  // last at 0 and writes nothing here.
  while (!full && bar <= lastBar && last != 0) {
    // The bar holding the newest ticks is written too, as the bars are.
    if (exhausted && seen == 0) break;
    if (!write(bar)) break;
    if (exhausted) break;
    bar += barSec;
  }
  *tickPos = pos;
  return written;
}

}  // namespace

// Builds one section per call. The caller keeps *tickPos from one section to the next, and out
// must have room for SectionBars records of this kind.
int GetTAMinTickData(TAView& v, int valueType, int kind, int tickId, int* fieldIds, int tickIndex, long barSec,
                     long start, long end, long nextStart, long nextEnd, TAData* out, int* tickPos) {
  TickSeries ticks;
  if (!HeldSeries(v, tickIndex, -1, ticks)) return 0;
  return BuildSection(v, ticks, valueType, kind, tickId, fieldIds, barSec, start, end, nextStart, nextEnd, out,
                      SectionBars(start, end, barSec), tickPos);
}

// Builds the whole day anew from the first trade on each call. On a result above 0 the new array
// passes to the caller; on 0, *out is left as it was.
int GetNewTAMinTickData(TAView& v, int valueType, int tickId, int* fieldIds, int kind, FrequencyType f,
                        TAData** out) {
  if (!out || !CFrequencyUtility::IsMin(f) || TARecordSize(kind) == 0) return 0;
  const int tickIndex = RegisteredTickSlot(v, tickId);
  if (tickIndex < 0) return 0;
  TickSeries ticks;
  if (!HeldSeries(v, tickIndex, tickId, ticks)) return 0;
  if (TradeTimeOf(v.history, 0) <= 0) return 0;
  const long barSec = LocalBarSeconds(f);
  int sections = 0;
  long starts[4], ends[4];
  const int n = TradeTimeSize(v, sections, barSec, starts, ends);
  if (n <= 0) return 0;
  TAData* records = NewRecords(kind, n);
  if (!records) return 0;
  int pos = 0, total = 0;
  for (int s = 0; s < sections; ++s) {
    const bool lastSection = s + 1 >= sections;
    // Each section appends after the records already written and goes on from the shared pos, so
    // the sections must be taken in order. The room shrinks by total, which keeps all writes
    // within the n records allocated.
    total += BuildSection(v, ticks, valueType, kind, tickId, fieldIds, barSec, starts[s], ends[s], lastSection ? 0 : starts[s + 1],
                          lastSection ? 0 : ends[s + 1],
                          RecordAt(records, kind, total), n - total, &pos);
  }
  if (total == 0) {
    DeleteRecords(records, kind);
    return 0;
  }
  *out = records;
  return total;
}

// Adds one trade to values, which the caller zeroes at the start of a section. For plain sums
// fieldIds must hold an entry for each of the kind values.
int CalcTAMinTickData(TAView& v, int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values) {
  if (!values) return 0;
  if (valueType == kValueInOut) return CalcInOutMinTickData(v, tickId, tickPos, fieldIds, values);
  if (valueType == kValueAvgInOut) return CalcAvgInOutMinTickData(v, tickId, tickPos, values) ? 1 : 0;
  if (!fieldIds) return 0;
  for (int i = 0; i < kind && i < 4; ++i) {
    CString text;
    if (v.host.GetTickFieldString(tickId, tickPos, Field(fieldIds[i]), text, 0) == NO_VALUE) return 0;
    values[i] += std::atof(text.GetString());
  }
  return 1;
}

// For id 1 the first field tells the side and the second the volume; for id 4 the two fields are
// the two volumes themselves. Any other id adds nothing.
int CalcInOutMinTickData(TAView& v, int tickId, int tickPos, int* fieldIds, double* values) {
  if (!fieldIds || !values) return 1;
  if (tickId == 1) {
    const long side = SideOf(v, tickId, tickPos, Field(fieldIds[0]));
    const long volume = v.host.GetTickField(tickId, tickPos, Field(fieldIds[1]));
    if (volume == NO_VALUE) return 1;  // a volume without value adds nothing
    if (side == 2) values[0] += double(volume);
    if (side == 1) values[1] += double(volume);
  } else if (tickId == 4) {
    CString first, second;
    if (v.host.GetTickFieldString(tickId, tickPos, Field(fieldIds[0]), first, 0) == NO_VALUE) return 1;
    // Both fields are read before either is added, so a trade lacking one of them changes neither
    // total.
    if (v.host.GetTickFieldString(tickId, tickPos, Field(fieldIds[1]), second, 0) == NO_VALUE) return 1;
    values[0] += std::atof(first.GetString());
    values[1] += std::atof(second.GetString());
  }
  return 1;
}

// Slots 2 and 3 sum the volume per side, 4 and 5 count its trades, and 0 and 1 are the averages
// worked out again from them. Side 2 trades of 5 and 3 give 8 / 2, so values[0] is 4.
int CalcAvgInOutMinTickData(TAView& v, int tickId, int tickPos, double* values) {
  if (!values) return 1;
  const long side = SideOf(v, tickId, tickPos, FIELD_TICK_INOUT);
  const long volume = v.host.GetTickField(tickId, tickPos, FIELD_TICK_VOLUME);
  if (volume != NO_VALUE) {
    if (side == 2) values[2] += double(volume), values[4] += 1;
    if (side == 1) values[3] += double(volume), values[5] += 1;
  }
  // Until a side has a tick its average is 0 / 0, not a number.
  values[0] = values[2] / values[4];
  values[1] = values[3] / values[5];
  return 1;
}

// Copies only the first kind values, so with kind 2 the averages are stored and the sums behind
// them are not. The index has no upper check here: the caller keeps it within the array.
void AddTAMinData(int kind, double* values, int index, long date, TAData* out) {
  if (!out || !values || index < 0) return;
  TAData* record = RecordAt(out, kind, index);
  auto fill = [&](auto* r) {
    r->m_nDate = int32_t(date);
    std::copy(values, values + kind, r->m_dValue);
  };
  switch (kind) {
    case 1: fill(static_cast<TAData_1*>(record)); break;
    case 2: fill(static_cast<TAData_2*>(record)); break;
    case 3: fill(static_cast<TAData_3*>(record)); break;
    case 4: fill(static_cast<TAData_4*>(record)); break;
    default: break;
  }
}

}  // namespace zustock::detail
