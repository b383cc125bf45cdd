// GetField: one long per field id, joined from the computed fields, the
// quote header, the tick records carried in the quote record and the
// companion key, in that order.
#include <algorithm>
#include <cstdlib>

#include "fields/FieldAccessInternal.h"
#include "fields/FieldKey.h"
#include "wire/RecordReaders.h"

namespace zustock::detail {
namespace {

// Field 125 carries this mark in place of a section time.
constexpr long kNoSectionTime = 0xE0FF;
// Status characters of a quote that carries no total volume.
constexpr long kStatusNoVolumeA = '4';
constexpr long kStatusNoVolumeB = '5';

// Where the record read leaves GetField: with a value or not, and whether
// the stock-info fallback of fields 128 and 186 is skipped.
struct RecordRead {
  long value = NO_VALUE;
  bool skipStockInfo = false;
};

// The record part of GetField: header, then the carried ticks.
RecordRead ReadRecord(const FieldKey& key, Field f) {
  RecordRead out;
  const int headerType = key.GetHeaderType();
  if (key.guide.m_pQuote == nullptr || headerType < 1 || headerType > kHeaderTypeCount) return out;

  const int exchange = key.GetExchID();
  long r;
  if (f == FIELD_STATUS && exchange == EXCHANGE_SECOND_BOOK) {
    const long v = ReadHeaderField(key, Field(532));
    r = (v == 10 || v == 11 || v == 12) ? v : ReadHeaderField(key, FIELD_STATUS);
  } else if (f == FIELD_TRADE_TIME && (exchange == EXCHANGE_TIME_125_3 || exchange == EXCHANGE_TIME_125_4)) {
    const long v = ReadHeaderField(key, FIELD_LAST_SEG_TIME);
    r = (v != NO_VALUE && v > 0 && v != kNoSectionTime) ? v : ReadHeaderField(key, FIELD_TRADE_TIME);
  } else {
    r = ReadHeaderField(key, f);
  }

  const int symbolType = key.GetSymbolType();
  if (IsSpreadSymbol(symbolType, key.GetSubType())) {
    if (r == kSpreadNoValue) return out;
    if (r == 0 && f == FIELD_LAST_PRICE && key.GetTickCurrentIndex(1) == 0) r = NO_VALUE;
  }

  if (symbolType == SYMBOL_TYPE_EXCHANGE_FUTURES || symbolType == SYMBOL_TYPE_EXCHANGE_OPTION) {
    const long status = ReadHeaderField(key, FIELD_STATUS);
    if (status == kStatusNoVolumeA || status == kStatusNoVolumeB) {
      if (f == FIELD_VOLUME) {
        out.skipStockInfo = true;
        return out;
      }
    } else if (f == FIELD_TICK_TIME || f == FIELD_LAST_PRICE || f == FIELD_TICK_VOLUME) {
      // The header's trade fields do not count here; a carried tick's do.
      r = NO_VALUE;
    }
    if (f == 861 && r == NO_VALUE) {
      out.skipStockInfo = true;
      return out;
    }
  }

  out.value = r != NO_VALUE ? r : ReadCarriedTickField(key, f);
  return out;
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

long FieldKey::GetField(Field f) const {
  if (GetSymbolType() == SYMBOL_TYPE_BID_QUOTED && f == FIELD_LAST_PRICE) f = FIELD_BEST_BID_PRICE;

  long r = IsComputedField(f) ? GetFieldAdv(f) : NO_VALUE;
  bool skipStockInfo = false;
  if (r == NO_VALUE) {
    const RecordRead read = ReadRecord(*this, f);
    r = read.value;
    skipStockInfo = read.skipStockInfo;
  }

  // The info service's number stands in for a missing or non-positive one.
  if (!skipStockInfo && (f == 128 || f == 186) && (r == NO_VALUE || r < 1)) {
    CString text;
    const long n = GetStockInfoString(f, text) == NO_VALUE ? 0 : std::strtol(text, nullptr, 10);
    r = n != 0 ? n : 1;
  }

  if (r == NO_VALUE && fnCanFindOtherSockkeyKey(f))
    if (const FieldKey* other = GetRelatedStockKey()) r = other->GetField(f);
  return r;
}

namespace zustock::detail {

namespace {

// The runs of plain fields, first and last.
constexpr int kPlainRuns[][2] = {{22, 26}, {32, 36}, {236, 240}, {246, 250}, {675, 699}};

// 1 + the run of plain field f, 0 for a field that is not plain.
int PlainRunOf(int f) {
  for (int i = 0; i < int(std::size(kPlainRuns)); ++i)
    if (f >= kPlainRuns[i][0] && f <= kPlainRuns[i][1]) return i + 1;
  return 0;
}

}  // namespace

bool IsPlainRecordField(Field f) { return PlainRunOf(int(f)) != 0; }

// GetField of a plain field is ReadRecord's plain branch: the header's
// value (a spread symbol's no-value mark as none), else the carried ticks'.
// The checks every field of the run shares are made once.
void FieldKey::GetPlainFields(int first, int count, long* out) const {
  constexpr int kLongestRun = 25;
  const int run = PlainRunOf(first);
  if (generalReads || count > kLongestRun || count < 1 || run == 0 || PlainRunOf(first + count - 1) != run) {
    for (int i = 0; i < count; ++i) out[i] = GetField(Field(first + i));
    return;
  }
  const int headerType = GetHeaderType();
  if (guide.m_pQuote == nullptr || headerType < 1 || headerType > kHeaderTypeCount) {
    for (int i = 0; i < count; ++i) out[i] = NO_VALUE;
    return;
  }
  ReadHeaderRun(headerType, guide.m_pQuote, std::min<int>(guide.m_quoteAttr.m_nHeaderSize, guide.m_nQuoteLen), first,
                count, out);
  const bool spread = IsSpreadSymbol(GetSymbolType(), GetSubType());
  for (int i = 0; i < count; ++i) {
    const long r = out[i];
    if (spread && r == kSpreadNoValue) {
      out[i] = NO_VALUE;
    } else {
      out[i] = r != NO_VALUE ? r : ReadCarriedTickField(*this, Field(first + i));
    }
  }
}

}  // namespace zustock::detail
