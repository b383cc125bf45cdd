// Quote records and tick series of the reference engine.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "Calls.h"
#include "MarketState.h"
#include "wire/RecordCopy.h"

using vq::detail::Enter;
using vq::detail::State;
using vq::detail::SymbolState;

namespace {

// Whole records of `size` bytes in `bytes`; a 32-bit division where it
// fits, several times cheaper than a 64-bit one on a quote read's path.
size_t RecordCount(size_t bytes, int size) {
  if (size <= 0) return 0;
  if (bytes <= UINT32_MAX) return uint32_t(bytes) / uint32_t(size);
  return bytes / size_t(size);
}

int SeriesCount(const SymbolState& s, int tickId) {
  const int size = vq::detail::TickSizeOf(s.attr, tickId);
  auto it = s.ticks.find(tickId);
  if (size <= 0 || it == s.ticks.end()) return 0;
  return int(RecordCount(it->second.size(), size));
}

// The number at the start of text as atoi reads it, held within ±10^12 so
// that no sum of two overflows.
long long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    v = std::min(v * 10 + (text[i] - '0'), 1000000000000LL);
  return negative ? -v : v;
}

}  // namespace

namespace vq::detail {

// The quote record is the header followed by the newest record of each
// carried slot, in the layout the caller's QuoteAttr describes.
void FillQuote(SymbolState& s, uint8_t* buffer, const QuoteAttr& qa, QuoteInfo* info) {
  // Each series of the symbol's slots is found and counted once, for the
  // carried records and the totals alike (the first slot of an id names
  // its record size, and a later slot of that id shares its series).
  const int slots = std::clamp<int>(s.attr.m_nTickCount, 0, 25);
  const std::vector<uint8_t>* series[25];
  // The totals are counted where the caller reads them, zero past the
  // slots too.
  int32_t own[25];
  int32_t* const counts = info ? info->m_anTickTotal : own;
  static_assert(sizeof own == sizeof info->m_anTickTotal);
  std::memset(counts, 0, sizeof own);
  int sizes[25];
  for (int i = 0; i < slots; ++i) {
    const int tickId = s.attr.m_anTickID[i];
    int first = 0;
    while (s.attr.m_anTickID[first] != tickId) ++first;
    if (first < i) {
      series[i] = series[first], counts[i] = counts[first], sizes[i] = sizes[first];
      continue;
    }
    sizes[i] = s.attr.m_anTickSize[i];
    auto it = sizes[i] > 0 ? s.ticks.find(tickId) : s.ticks.end();
    series[i] = it != s.ticks.end() ? &it->second : nullptr;
    counts[i] = series[i] ? int32_t(RecordCount(series[i]->size(), sizes[i])) : 0;
  }

  const size_t headerSize = size_t(std::max<int>(0, qa.m_nHeaderSize));
  const size_t fed = std::min(s.header.size(), headerSize);
  if (fed) std::memcpy(buffer, s.header.data(), fed);
  if (fed < headerSize) std::memset(buffer + fed, 0, headerSize - fed);
  size_t run = headerSize;
  for (int k = 0; k < qa.m_nCount && k < 25; ++k) {
    const int tickId = qa.m_anTickID[k];
    const size_t size = size_t(std::max<int>(0, qa.m_anTickSize[k]));
    int slot = 0;
    while (slot < slots && s.attr.m_anTickID[slot] != tickId) ++slot;
    if (slot < slots && counts[slot] > 0 && size == size_t(sizes[slot]))
      zustock::detail::CopyRecordBytes(buffer + run, series[slot]->data() + size_t(counts[slot] - 1) * size, size);
    else
      std::memset(buffer + run, 0, size);
    run += size;
  }
  if (info) info->m_nTickCount = s.attr.m_nTickCount;
}

int QuoteLength(const QuoteAttr& qa) {
  long run = std::max<int>(0, qa.m_nHeaderSize);
  for (int k = 0; k < qa.m_nCount && k < 25; ++k) run += std::max<int>(0, qa.m_anTickSize[k]);
  return int(run);
}

}  // namespace vq::detail

extern "C" {

int VQGetSymbolQuote(VQHANDLE h, uint8_t* buffer, QuoteAttr* qa, QuoteInfo* info, const char*) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQGetSymbolQuote");
  if (!Enter(calls) || !buffer || !qa) return 0;
  vq::detail::MarketState& market = State();
  std::lock_guard lock(market.mutex);
  SymbolState* s = market.FindHandle(h);
  if (!s) return 0;
  vq::detail::FillQuote(*s, buffer, *qa, info);
  return 1;
}

// Writes records first..first+count-1 (1-based) that exist; the request's
// count becomes the number written.
int VQGetSymbolTick(VQHANDLE h, uint8_t* dest, VQTickRequest* request, const char*) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQGetSymbolTick");
  if (!Enter(calls) || !dest || !request) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = State().FindHandle(h);
  if (!s) return 0;
  const int size = vq::detail::TickSizeOf(s->attr, request->m_nTickID);
  if (size <= 0) return 0;
  // The caller sized dest for records of the size it names: records of
  // another size would not fit, so the read is refused.
  if (request->m_nTickSize != size) {
    request->m_nCount = 0;
    return 0;
  }
  const int total = SeriesCount(*s, request->m_nTickID);
  const int first = std::max(1, request->m_nFirst);
  const int count = std::clamp(total - (first - 1), 0, std::max(0, request->m_nCount));
  if (count > 0)
    std::memcpy(dest, s->ticks[request->m_nTickID].data() + size_t(first - 1) * size_t(size), size_t(count) * size_t(size));
  request->m_nFirst = first;
  request->m_nCount = count;
  request->m_nTickSize = int16_t(size);
  return count > 0 ? 1 : 0;
}

int VQGetSymbolTickArray(VQHANDLE h, uint8_t** records, VQTickRequest* request, const char*) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQGetSymbolTickArray");
  if (!Enter(calls) || !records || !request) return 0;
  *records = nullptr;
  std::lock_guard lock(State().mutex);
  SymbolState* s = State().FindHandle(h);
  if (!s) return 0;
  const int size = vq::detail::TickSizeOf(s->attr, request->m_nTickID);
  if (size <= 0) return 0;
  const int total = SeriesCount(*s, request->m_nTickID);
  request->m_nFirst = 1;
  request->m_nCount = total;
  request->m_nTickSize = int16_t(size);
  if (total <= 0) return 0;
  const auto& series = s->ticks[request->m_nTickID];
  *records = new uint8_t[series.size()];
  std::memcpy(*records, series.data(), series.size());
  return 1;
}

int VQSymbolAskPageupTickData(VQHANDLE h, long a, long b, long c) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQSymbolAskPageupTickData");
  if (!Enter(calls)) return 0;
  std::lock_guard lock(State().mutex);
  if (!State().FindHandle(h)) return 0;
  State().Log("VQSymbolAskPageupTickData", h, std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
  return 1;
}

}  // extern "C"

extern "C" int VQGetSymbolFixPage(VQHANDLE h, int page, int, const char* rows, uint8_t* dest, int size) {
  static vq::detail::CallCounter& calls = vq::detail::CounterOf("VQGetSymbolFixPage");
  if (!Enter(calls) || !dest || size <= 0 || unsigned(page) > 1) return 0;
  std::lock_guard lock(State().mutex);
  SymbolState* s = State().FindHandle(h);
  if (!s) return 0;
  const auto& bytes = s->pages[page];
  std::memset(dest, 0, size_t(size));
  if (!rows || !*rows) {
    std::memcpy(dest, bytes.data(), std::min<size_t>(bytes.size(), size_t(size)));
    return 1;
  }
  // Rows are "start;count,start;count…" (a missing or zero count is 1):
  // pack the named rows in order. Rows outside the page are left out; the
  // rest of dest stays zero.
  const int rowSize = s->attr.m_aFixPageAttr[page].m_nRowSize;
  if (rowSize <= 0) return 0;
  const size_t rowCount = bytes.size() / size_t(rowSize);
  size_t out = 0;
  std::string_view text(rows);
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (item.empty()) continue;
    const size_t semicolon = item.find(';');
    const long long start = LeadingNumber(item.substr(0, semicolon));
    long long count = semicolon == std::string_view::npos ? 0 : LeadingNumber(item.substr(semicolon + 1));
    if (count == 0) count = 1;
    const long long end = std::min<long long>(start + count, (long long)rowCount);
    for (long long r = std::max(start, 0LL); r < end; ++r) {
      if (out + size_t(rowSize) > size_t(size)) return 1;
      std::memcpy(dest + out, bytes.data() + size_t(r) * size_t(rowSize), size_t(rowSize));
      out += size_t(rowSize);
    }
  }
  return 1;
}
