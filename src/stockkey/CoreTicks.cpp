// Tick series: the local copy of each registered series and how it is
// brought up to date. Record k (0-based) of slot i lies at m_pData +
// k * size; every byte from record m_nCurIndex to the capacity is zero.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/UserSettings.h"
#include "stockkey/RecordBuffer.h"
#include "stockkey/KeyCore.h"

namespace zustock::detail {
namespace {

// The id whose data the key follows: its read id, else its own id.
CString DataID(const CStockAttr& key) {
  CString s;
  if (key.GetReadID(s, 0) == 0) key.GetID(s, 0);
  return s;
}

// Zeroes records [from, to) of a buffer of `capacity` bytes.
void ZeroRecords(uint8_t* data, long long capacity, int size, long long from, long long to) {
  if (!data || size <= 0) return;
  to = std::min(to, capacity / size);
  if (from < 0) from = 0;
  if (from >= to) return;
  std::memset(data + from * size, 0, size_t((to - from) * size));
}

// The records a read into the held buffer may rewrite, kept aside (one per
// thread: a key is used by one thread at a time).
thread_local std::vector<uint8_t> t_heldRecords;

// Copies records [from, to) between buffers at the same positions.
void CopyRecords(uint8_t* dest, long long destCapacity, const uint8_t* src, long long srcCapacity, int size,
                 long long from, long long to) {
  if (!dest || !src || size <= 0) return;
  to = std::min({to, destCapacity / size, srcCapacity / size});
  if (from < 0) from = 0;
  if (from >= to) return;
  std::memcpy(dest + from * size, src + from * size, size_t((to - from) * size));
}

// Whether records [from, from + count) differ between two buffers; a range
// that one of them does not hold counts as different.
bool RecordsDiffer(const uint8_t* a, long long aCapacity, const uint8_t* b, long long bCapacity, int size,
                   long long from, long long count) {
  if (count <= 0) return false;
  if (!a || !b || size <= 0 || from < 0) return true;
  const long long end = (from + count) * size;
  if (end > aCapacity || end > bCapacity) return true;
  return std::memcmp(a + from * size, b + from * size, size_t(count * size)) != 0;
}

// Cuts the request so that the engine's write stays inside a buffer of
// `capacity` bytes; false when nothing of it fits.
bool FitRequest(VQTickRequest& request, long long capacity, int size) {
  if (request.m_nFirst < 1 || size <= 0) return false;
  const long long room = capacity / size - (request.m_nFirst - 1);
  if (room <= 0) return false;
  if (request.m_nCount > room) request.m_nCount = int32_t(room);
  return true;
}

// Records a read may reach past the engine's last reported count (or the
// records held) before the engine is asked whether it holds them: a
// notification names its range itself, and one naming records the engine
// never had must not size a buffer.
constexpr long long kReadAhead = 1000;

// Whether the engine holds record `index` (1-based) of the series.
bool EngineHoldsRecord(VQHANDLE symbol, int16_t tickId, long long index, int size, const char* appID) {
  if (index < 1 || index > INT32_MAX || size <= 0) return false;
  thread_local std::vector<uint8_t> probe;
  probe.assign(size_t(size), 0);
  VQTickRequest request{tickId, int32_t(index), 1, int16_t(size)};
  return VQGetSymbolTick(symbol, probe.data(), &request, appID) != 0 && request.m_nCount == 1 &&
         request.m_nFirst == index && request.m_nTickSize == size;
}

// Grows a slot's buffer to `capacity` bytes with records [0, cur) kept and
// every byte after them zero. A series that grows record by record would
// copy itself once per block of 1000: a buffer that replaces one with
// records keeps room for as much again, so most growths only zero the
// next block in place and the records copied in all come to about the
// series' own size (a third of what half as much again copies).
bool GrowTickBuffer(KeyGuideTick& tick, int cur, int size, long long capacity) {
  if (capacity <= 0) return false;
  const long long kept = std::clamp<long long>(1LL * cur * size, 0, std::min<long long>(tick.m_nCapacity, capacity));
  if (!tick.m_pData || !ExtendRecordBuffer(tick.m_pData, size_t(capacity))) {
    uint8_t* fresh = NewRecordBuffer(size_t(capacity), size_t(kept > 0 ? 2 * capacity : capacity));
    if (!fresh) return false;
    if (kept > 0) std::memcpy(fresh, tick.m_pData, size_t(kept));
    DeleteRecordBuffer(tick.m_pData);
    tick.m_pData = fresh;
  }
  std::memset(tick.m_pData + kept, 0, size_t(capacity - kept));
  tick.m_nCapacity = int32_t(capacity);
  return true;
}

}  // namespace

int KeyCore::GetTickCurrentIndex(int tickId) {
  const int slot = GetTickIndexInBaseAttr(tickId, 1);
  if (slot < 0)
    return hasCompanion() && m_baseAttr.m_nSymbolType == SYMBOL_TYPE_EXCHANGE_OPTION ? host.CompanionGetTickCurrentIndex(tickId)
                                                                                 : 0;
  const KeyGuideTickDesc& desc = m_keyGuide.m_aTickDesc[slot];
  return desc.m_nTickID == tickId ? desc.m_nCurIndex : 0;
}

int KeyCore::ModifyHKTickID(int tickId) {
  char buffer[1024] = {};
  ZUSGetUserExtraValue("", "RTVer", buffer, sizeof buffer);
  if (std::strtol(buffer, nullptr, 10) != 1) return tickId;
  return m_baseAttr.m_nExchID == EXCHANGE_SECOND_BOOK && tickId == 9 ? 29 : tickId;
}

int KeyCore::UpdateTick(int tickId, int start, int count) { return UpdateTick(DataID(attr), tickId, start, count); }

int KeyCore::UpdateTick(const CString& id, int tickId, int start, int count) {
  const int t = ModifyHKTickID(tickId);
  if (hasCompanion()) host.CompanionUpdateTick(id, t, start, count);
  // Case-sensitive: the request names the symbol whose data it carries.
  if (id.Compare(DataID(attr)) != 0) return 0;
  if (!m_hSymbol || t == 0) return 0;
  if (!IsQuoteValid()) UpdateQuote();
  if (!IsQuoteValid()) return 0;
  KeyGuide& g = m_keyGuide;
  if (g.m_quoteInfo.m_nTickCount != m_baseAttr.m_nTickCount) return 0;
  const int i = GetTickIndexInBaseAttr(t, 1);
  if (i < 0) return 0;

  KeyGuideTick& tick = g.m_aTick[i];
  KeyGuideTickDesc& desc = g.m_aTickDesc[i];
  int32_t& total = g.m_quoteInfo.m_anTickTotal[i];
  tick.m_bUpdated = 0;
  const int size = m_baseAttr.m_anTickSize[i];
  if (size <= 0) return 0;

  VQTickRequest request{int16_t(t), 1, total, int16_t(size)};
  if (start > 0 && count > 0) {
    request.m_nFirst = start;
    request.m_nCount = count;
  }
  // The series' extent after the read, in records.
  long long extent = std::max<long long>(1LL * request.m_nFirst + request.m_nCount - 1, total);
  if (m_baseAttr.m_anTickExtent[i] == 0 && count != 0) extent = count;
  if (extent < 0) extent = 0;
  const int cur = desc.m_nCurIndex;
  // A range past what the engine reported and the key holds is read only
  // as far as the engine holds it; the extent then follows its answer.
  const long long known = std::max<long long>({total, cur, 0});
  const long long askedEnd = 1LL * request.m_nFirst + request.m_nCount - 1;
  const bool cut = extent > known + kReadAhead &&
                   !EngineHoldsRecord(m_hSymbol, int16_t(t), askedEnd, size, m_strAppID);
  if (cut) {
    const long long limit = known + kReadAhead;
    if (request.m_nFirst > limit) return 0;
    request.m_nCount = int32_t(std::min<long long>(request.m_nCount, limit - request.m_nFirst + 1));
    extent = std::min(extent, limit);
  }
  // After a cut read, the records the engine delivered.
  const auto keepDelivered = [&] {
    if (cut) extent = std::min(extent, std::max<long long>(1LL * request.m_nFirst + request.m_nCount - 1, known));
  };
  const long long needed = TickBlockCapacity(extent, size);
  if (needed < 0) return 0;

  if (tick.m_nCapacity != 0 && tick.m_nCapacity >= needed) {
    int r = 0;
    // The held records the read lands on: kept aside to see whether it rewrote them.
    std::vector<uint8_t>& held = t_heldRecords;
    const bool fitted = tick.m_pData && FitRequest(request, tick.m_nCapacity, size);
    const long long overlap = fitted ? std::min<long long>(request.m_nCount, cur - (request.m_nFirst - 1LL)) : 0;
    if (overlap > 0) {
      const uint8_t* from = tick.m_pData + (request.m_nFirst - 1LL) * size;
      held.assign(from, from + overlap * size);
    }
    if (fitted) r = VQGetSymbolTick(m_hSymbol, tick.m_pData + (request.m_nFirst - 1LL) * size, &request, m_strAppID);
    // A refused read leaves the records and the descriptor as they were.
    if (r == 0) return 0;
    keepDelivered();
    const long long first = request.m_nFirst;
    const long long end = first + request.m_nCount - 1;  // last record read, 1-based
    const long long reread = std::min<long long>(overlap, request.m_nCount);
    if ((reread > 0 && std::memcmp(held.data(), tick.m_pData + (first - 1) * size, size_t(reread * size)) != 0) ||
        extent < cur)
      ++m_anTickRevision[i];
    if (cur != 0 && first > 1) ZeroRecords(tick.m_pData, tick.m_nCapacity, size, std::min<long long>(first - 1, cur), first - 1);
    if (cur > end && extent > end) ZeroRecords(tick.m_pData, tick.m_nCapacity, size, std::min<long long>(extent, cur), extent);
    // Records past the new extent (a shorter extent, or a read beyond it).
    ZeroRecords(tick.m_pData, tick.m_nCapacity, size, extent, std::max<long long>(cur, end));
    request.m_nFirst = 1;
    request.m_nCount = int32_t(extent);
    total = std::max<int32_t>(total, int32_t(extent));
    std::memcpy(&desc, &request, sizeof desc);
    tick.m_bUpdated = 1;
    return 1;
  }

  uint8_t* fresh = nullptr;
  int r = 0;
  if (needed > 0) {
    // Replacing a buffer with records: room for half as much again, for
    // the carried records that follow.
    fresh = NewRecordBuffer(size_t(needed), size_t(cur > 0 ? needed + needed / 2 : needed));
    if (!fresh) return 0;
    std::memset(fresh, 0, size_t(needed));
    if (FitRequest(request, needed, size))
      r = VQGetSymbolTick(m_hSymbol, fresh + (request.m_nFirst - 1LL) * size, &request, m_strAppID);
    if (r == 0) {
      DeleteRecordBuffer(fresh);
      return 0;
    }
    keepDelivered();
  }
  const long long first = request.m_nFirst;
  const long long end = first + request.m_nCount - 1;
  const uint8_t* old = tick.m_pData;
  const long long oldCapacity = tick.m_nCapacity;
  CopyRecords(fresh, needed, old, oldCapacity, size, 0, std::min<long long>(first - 1, cur));
  if (cur > end && extent > end) CopyRecords(fresh, needed, old, oldCapacity, size, end, std::min<long long>(extent, cur));
  ZeroRecords(fresh, needed, size, extent, end);

  if (extent < cur || (cur > 0 && first - 1 < cur &&
                       RecordsDiffer(fresh, needed, old, oldCapacity, size, first - 1, std::min<long long>(end, cur) - (first - 1))))
    ++m_anTickRevision[i];
  total = std::max<int32_t>(total, int32_t(extent));
  if ((t == 30 || t == 31) && r != 0 && r != total) total = r;
  tick.m_bUpdated = cur != extent ? 1 : 0;
  if (fresh && request.m_nCount != 0 && !tick.m_bUpdated)
    tick.m_bUpdated = RecordsDiffer(fresh, needed, old, oldCapacity, size, first - 1, request.m_nCount) ? 1 : 0;

  ReleaseTickData(i);
  request.m_nFirst = 1;
  request.m_nCount = int32_t(extent);
  std::memcpy(&desc, &request, sizeof desc);
  tick.m_pData = fresh;
  tick.m_nCapacity = int32_t(needed);
  return tick.m_bUpdated;
}

void KeyCore::UpdateOneTick(int slot, int total, unsigned char* record) {
  if (unsigned(slot) >= 25) return;
  KeyGuideTick& tick = m_keyGuide.m_aTick[slot];
  KeyGuideTickDesc& desc = m_keyGuide.m_aTickDesc[slot];
  const int size = desc.m_nTickSize;
  if (size <= 0) return;
  if (total < 0) total = 0;

  // Capacities are never negative: a product, not a division, on the path of every carried record.
  if (1LL * total * size > tick.m_nCapacity && !GrowTickBuffer(tick, desc.m_nCurIndex, size, TickBlockCapacity(total, size)))
    return;

  const int cur = desc.m_nCurIndex;
  if (total != cur) tick.m_bUpdated = 1;
  if (total < cur) {
    ZeroRecords(tick.m_pData, tick.m_nCapacity, size, total, cur);
    desc.m_nCurIndex = total;
    ++m_anTickRevision[slot];
  }
  if (total == 0) return;

  if (record && total - desc.m_nCurIndex < 2) {
    // At most one new record, and the quote carries it.
    desc.m_nCurIndex = total;
    uint8_t* stored = tick.m_pData + (total - 1LL) * size;
    if (!tick.m_bUpdated) {
      tick.m_bUpdated = std::memcmp(record, stored, size_t(size)) != 0 ? 1 : 0;
      if (tick.m_bUpdated) ++m_anTickRevision[slot];  // the last record replaced
    }
    std::memcpy(stored, record, size_t(size));
    return;
  }
  UpdateTick(desc.m_nTickID, desc.m_nCurIndex + 1, total - desc.m_nCurIndex);
}

int KeyCore::UpdateNotsequenceTick(int tickId) {
  const int t = ModifyHKTickID(tickId);
  if (IsSequenceTickID(t)) return 0;
  if (!m_hSymbol || t == 0) return 0;
  if (!IsQuoteValid()) UpdateQuote();
  KeyGuide& g = m_keyGuide;
  if (!IsQuoteValid() || g.m_quoteInfo.m_nTickCount != m_baseAttr.m_nTickCount) return 0;
  const int i = GetTickIndexInBaseAttr(t, 1);
  if (i < 0) return 0;

  KeyGuideTick& tick = g.m_aTick[i];
  KeyGuideTickDesc& desc = g.m_aTickDesc[i];
  tick.m_bUpdated = 0;
  VQTickRequest request{int16_t(t), 1, g.m_quoteInfo.m_anTickTotal[i], m_baseAttr.m_anTickSize[i]};
  uint8_t* array = nullptr;
  const int r = VQGetSymbolTickArray(m_hSymbol, &array, &request, m_strAppID);
  const long long count = std::max<int32_t>(0, request.m_nCount);
  const int size = request.m_nTickSize;
  // A refusal that names records, or records without their array, is no
  // answer: the slot stays as it was. An empty series is an answer.
  if (count > 0 && (r == 0 || !array || size <= 0 || count * size > 0x7FFFFFFFLL)) {
    delete[] array;
    return 0;
  }

  g.m_quoteInfo.m_anTickTotal[i] = int32_t(count);
  tick.m_bUpdated = desc.m_nCurIndex != count ? 1 : 0;
  const long long bytes = count * std::max(0, size);
  if (count != 0 && !tick.m_bUpdated && tick.m_pData)
    tick.m_bUpdated = RecordsDiffer(array, bytes, tick.m_pData, tick.m_nCapacity, size,
                                    std::max(0, request.m_nFirst - 1), count)
                          ? 1
                          : 0;

  uint8_t* own = nullptr;
  if (count > 0) {
    own = AdoptArray(array, size_t(bytes));
    if (!own) return 0;
  } else {
    delete[] array;
  }
  if (tick.m_bUpdated) ++m_anTickRevision[i];
  ReleaseTickData(i);
  std::memcpy(&desc, &request, sizeof desc);
  desc.m_nCurIndex = int32_t(count);
  tick.m_pData = own;
  tick.m_nCapacity = int32_t(bytes);
  return tick.m_bUpdated;
}

int KeyCore::UpdatePageupTickData(int a, int b, int c) { return VQSymbolAskPageupTickData(m_hSymbol, a, b, c); }

}  // namespace zustock::detail
