// The quote values a local bar pass reads on every call, memoised in the
// key with the header bytes they come from. The quote changes with every
// trade, but these fields do not: comparing their few bytes replaces the
// record reads, the section parsing and the local-date conversions.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "TAInternal.h"
#include "history/History.h"
#include "wire/RecordReaders.h"
#include "zustock/Codes.h"

namespace zustock::detail {
namespace {

// Header fields the values are read from: the reference price, the two
// segment times and the four live sections.
constexpr Field kMemoFields[] = {FIELD_REF_PRICE,
                                 FIELD_FIRST_SEG_TIME,
                                 FIELD_LAST_SEG_TIME,
                                 Field(FIELD_TRADE_TIME_SECTION1),
                                 Field(FIELD_TRADE_TIME_SECTION1 + 1),
                                 Field(FIELD_TRADE_TIME_SECTION1 + 2),
                                 Field(FIELD_TRADE_TIME_SECTION1 + 3)};
static_assert(std::size(kMemoFields) == std::size(MinTickQuoteMemo{}.m_aRows));

}  // namespace

// The memo is held only when each field whose value could come from
// elsewhere (carried ticks, the companion, the quote time) was read from
// its own header bytes.
void RefillQuoteValues(TAView& v, MinTickQuoteMemo& m) {
  const uint64_t fills = m.m_nFills + 1;
  m = MinTickQuoteMemo{};
  m.m_nFills = fills;
  m.m_bValid = 1;
  m.m_nRefPrice = v.host.GetField(FIELD_REF_PRICE);
  for (int i = 0; i < 4; ++i) m.m_anSections[i] = TradeTimeOf(v.history, i);
  long starts[2] = {}, ends[2] = {}, dates[2] = {};
  int count = 0;
  SegDataParam(v.history, starts, ends, dates, count);
  m.m_nSegCount = count;
  for (int i = 0; i < 2; ++i) m.m_anSegStarts[i] = starts[i], m.m_anSegEnds[i] = ends[i], m.m_anSegDates[i] = dates[i];

  const uint8_t* quote = v.guide.m_pQuote;
  const int type = v.attr.GetHeaderType();
  const int bytes = QuoteHeaderBytes(v);
  m.m_nHeaderType = type;
  m.m_nBytes = bytes;
  m.m_nSymbolType = v.attr.GetSymbolType();
  m.m_nSubType = v.attr.GetSubType();
  std::memcpy(m.m_anTradeTime, v.attr.m_baseAttr.m_anTradeTime, sizeof m.m_anTradeTime);
  // Without both segment dates a bar's date comes from the quote time.
  if (!quote || count != 2 || m.m_nRefPrice == NO_VALUE) return;
  const std::span<const LayoutRow> layout = HeaderLayout(type);
  for (const Field f : kMemoFields) {
    const LayoutRow* row = FindLayoutRow(layout, f);
    const int width = row ? FieldKindWidth(row->kind) : 0;
    const bool section = f >= FIELD_TRADE_TIME_SECTION1;
    if (width == 0 || width > 8 || row->offset + width > bytes) {
      if (section) continue;  // a section the header lacks is the attributes' own
      return;
    }
    // The value must be the one its bytes give.
    const double v = ReadHeaderRecord(type, quote, bytes, f);
    if (v != ReadLayoutRow(quote, *row) || (!section && v == NO_VALUE_DOUBLE)) return;
    MinTickQuoteMemo::Row& kept = m.m_aRows[m.m_nRows++];
    kept.offset = row->offset;
    kept.width = uint8_t(width);
    std::memcpy(kept.bytes, quote + row->offset, size_t(width));
  }
  m.m_nQuoteLen = v.guide.m_nQuoteLen;
  m.m_bWords = 1;
  for (int i = 0; i < m.m_nRows; ++i) {
    MinTickQuoteMemo::Row& kept = m.m_aRows[i];
    if (long(kept.offset) + 8 > long(m.m_nQuoteLen)) {
      m.m_bWords = 0;
      break;
    }
    uint8_t mask[8] = {};
    std::memset(mask, 0xFF, kept.width);
    std::memcpy(&kept.mask, mask, sizeof mask);
    std::memcpy(&kept.word, quote + kept.offset, sizeof kept.word);
    kept.word &= kept.mask;
  }
  // The first segment's time is a held row, so is the date it gives.
  m.m_nStartDate = long(int32_t(StartDate(v.history)));
  m.m_bHeld = 1;
}


void MergeDaySections(MinTickQuoteMemo& m, long barSec) {
  const long values[4] = {long(m.m_anSections[0]), long(m.m_anSections[1]), long(m.m_anSections[2]),
                          long(m.m_anSections[3])};
  long s[4] = {}, e[4] = {};
  int merged = 0;
  m.m_nDayBars = MergeSections(values, barSec, merged, s, e);
  m.m_nMerged = merged;
  for (int i = 0; i < 4; ++i) m.m_anStarts[i] = s[i], m.m_anEnds[i] = e[i];
  m.m_nBarSec = barSec;
}

long StartDateOf(TAView& v) {
  const MinTickQuoteMemo& m = v.own.quote;
  return m.m_bValid && m.m_bHeld ? long(m.m_nStartDate) : long(int32_t(StartDate(v.history)));
}

long WorkOutBarDate(TAView& v, long b, bool checked) {
  MinTickQuoteMemo& m = v.own.quote;
  if (!(checked ? m.m_bValid && m.m_bHeld : QuoteMemoCurrent(v, m))) return SegDate(v.history, b);
  if (m.m_nDateBar != b) m.m_nDate = SegDate(v.history, b), m.m_nDateBar = b;
  return long(m.m_nDate);
}

}  // namespace zustock::detail
