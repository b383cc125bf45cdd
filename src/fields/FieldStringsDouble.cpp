// Double-valued fields of the quote record and the server stock info they
// carry, the traded and market values, currency pair quotes and the basis
// difference against the companion key.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "attr/ScaledNumber.h"
#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"
#include "wire/RecordReaders.h"

namespace zustock::detail {
namespace {

// Symbol type 6 with sub type 1 marks a missing value with this number.
constexpr double kSpreadNoValue = -999999999.0;
// A time of 57599 s since 1970 is the engine's "no date" mark.
constexpr double kNoDate = 57599.0;

bool HasDouble(double d) { return d != NO_VALUE_DOUBLE; }

// Symbol type 6 with sub type 1 (both readers).
double SpreadFilter(const FieldKey& key, Field f, double d) {
  // Symbols of other kinds pass unchanged, so for them even the marker number stays an ordinary
  // value.
  if (!IsSpreadSymbol(key.GetSymbolType(), key.GetSubType())) return d;
  if (d == kSpreadNoValue) return NO_VALUE_DOUBLE;
  // A zero last price counts as missing while tick index 1 is still 0. Once that index is
  // non-zero, the zero is kept as a real price.
  if (d == 0.0 && f == FIELD_LAST_PRICE && key.GetTickCurrentIndex(1) == 0) return NO_VALUE_DOUBLE;
  return d;
}

// ---- the double fields -------------------------------------------------------

enum class DoubleText : uint8_t {
  SignedTwo,    // "+%.2f" when > 0, else "%.2f"
  Four,         // "%.4f"
  Percent,      // "%.4f" read back, times 100, "%.2f"; 0 shows "--"
  Two,          // "%.2f"
  PercentFour,  // "%.6f" read back, times 100, "%.4f"
  Whole,        // "%.0f"
  General,      // "%g"
  PerLot,       // no text; divided by the board lot
};

// One display rule and the fields that use it. The list holds single numbers and inclusive ranges,
// so "137-140" covers four fields.
struct DoubleRow {
  const char* fields;
  DoubleText kind;
};

// A field outside this table still gets its number from GetDoubleFieldString, but its text is left
// as the caller passed it.
constexpr DoubleRow kDoubleRows[] = {
    {"66, 217", DoubleText::SignedTwo},
    {"114, 137-140, 143, 144, 151", DoubleText::Four},
    {"142, 266, 267, 320, 461, 476", DoubleText::Percent},
    {"147, 148, 265", DoubleText::Two},
    {"159, 160", DoubleText::PercentFour},
    {"272, 273", DoubleText::Whole},
    {"822, 823", DoubleText::General},
    {"976", DoubleText::PerLot},
};
constexpr auto kDoubleRowOfField = IndexFieldRows(kDoubleRows);

// ---- the server stock info ---------------------------------------------------

enum class ServerText : uint8_t {
  Two,         // "%.2f"
  Whole,       // "%.0f"
  General,     // "%g"
  Four,        // "%.4f"
  Three,       // "%.3f"
  WholeDate,   // "%.0f"; 0 has no value
  LocalDate,   // seconds since 1970 as the local "%Y%m%d"
  RecordText,  // the address of a text of the extension area
};

// Same list syntax as DoubleRow. The kind decides the text and, for the last two kinds, also what
// number comes back.
struct ServerRow {
  const char* fields;
  ServerText kind;
};

constexpr ServerRow kServerRows[] = {
    {"129, 130, 153, 188, 274-298, 301, 303, 304, 314, 376, 379, 381, 384, 394", ServerText::Two},
    {"131, 178, 323-325, 327, 328, 330, 331, 333, 334, 337-340, 355, 356, 375, 377, 378, 391, 392, 421, "
     "487-491, 494-500",
     ServerText::Whole},
    {"152, 154, 162, 173, 177, 321, 361, 362, 422, 426-432, 465, 492, 493, 3008-3010", ServerText::General},
    {"189, 190", ServerText::Four},
    {"383", ServerText::Three},
    {"299, 358-360, 474", ServerText::WholeDate},
    {"462-464", ServerText::LocalDate},
    {"134, 135, 191, 192, 380, 382, 385, 386, 466, 475, 481, 482, 821", ServerText::RecordText},
};
constexpr auto kServerRowOfField = IndexFieldRows(kServerRows);

// The pair whose decimals the basis text takes: this key and the
// companion, or (for a close-month key) the companion and its own.
bool BasisPair(const FieldKey& key, const FieldKey*& a, const FieldKey*& b) {
  const FieldKey* other = key.GetRelatedStockKey();
  if (other == nullptr) return false;
  // A close-month key is not part of its own pair. The pair is the companion and the companion's
  // own companion, and if either is missing there is no basis text.
  if (key.IsCloseMonthKey()) {
    if (other->GetRelatedStockKey() == nullptr) return false;
    a = other;
    b = other->GetRelatedStockKey();
  } else {
    a = &key;
    b = other;
  }
  return true;
}

// Two prices with different precision are shown with the finer one: keys with 2 and 0 decimals
// give 2. The spread decimals follow the same rule and start at 0, so a lookup that stores nothing
// still leaves a defined value.
void FormatBasis(const FieldKey& a, const FieldKey& b, const FieldKey& key, long value, CString& text) {
  int decA = 0, decB = 0;
  a.FindSpread(1, &decA);
  b.FindSpread(1, &decB);
  CStockAttr::GetBaseDifString(value, text, std::max(a.GetDecimalPt(), b.GetDecimalPt()), std::max(decA, decB));
  if (key.GetExchID() == EXCHANGE_UNIT_BOOK) StripTrailingZeros(text);
}

}  // namespace

double ReadQuoteDouble(const FieldKey& key, Field f, int* room) {
  const KeyGuide& guide = key.guide;
  const int type = key.GetHeaderType();
  // The type is checked before it selects a layout and indexes the reader table, so an unknown
  // header type ends here.
  if (guide.m_pQuote == nullptr || type < 1 || type > kHeaderTypeCount) return NO_VALUE_DOUBLE;
  // The smaller of the declared header size and the bytes actually held is the limit, because a
  // short record may end before its layout does.
  const int bytes = std::min<int>(guide.m_quoteAttr.m_nHeaderSize, guide.m_nQuoteLen);
  const LayoutRow* row = FindLayoutRow(HeaderLayout(type), f);
  if (row == nullptr) return NO_VALUE_DOUBLE;
  // A text field needs just its first byte inside the header, since its value is an address. How
  // far the text may run is left to the caller, through room.
  const int width = row->kind == FieldKind::Text ? 1 : FieldKindWidth(row->kind);
  // The whole value must fit: a field 8 bytes wide at offset 40 needs 48 bytes, so with 44 held it
  // has no value.
  if (row->offset + width > bytes) return NO_VALUE_DOUBLE;
  // Set on success only. After a NO_VALUE_DOUBLE result the caller's variable keeps what it held.
  if (room != nullptr) *room = bytes - row->offset;
  return s_pfnHeaderReader[type](guide.m_pQuote, f);
}

}  // namespace zustock::detail

using namespace zustock::detail;

// The number is chosen first, then filtered, then formatted by its table row. The text is not
// preset here, so on an early return the caller still has its old text.
double FieldKey::GetDoubleFieldString(Field f, CString& text) const {
  // The field itself is replaced, so the filter and the table lookup below also work with the best
  // bid.
  if (GetSymbolType() == SYMBOL_TYPE_BID_QUOTED && f == FIELD_LAST_PRICE) f = FIELD_BEST_BID_PRICE;
  const int type = GetHeaderType();
  if (guide.m_pQuote == nullptr || type < 1 || type > kHeaderTypeCount) return NO_VALUE_DOUBLE;

  double d;
  const int exchange = GetExchID();
  if (f == FIELD_STATUS && exchange == EXCHANGE_SECOND_BOOK) {
    const double v = ReadQuoteDouble(*this, Field(532));
    // Field 532 replaces the status only with the values 10, 11 and 12; with anything else the
    // normal status field is read.
    d = (v == 10 || v == 11 || v == 12) ? v : ReadQuoteDouble(*this, f);
  } else if (f == FIELD_TRADE_TIME && (exchange == EXCHANGE_TIME_125_3 || exchange == EXCHANGE_TIME_125_4)) {
    const double v = ReadQuoteDouble(*this, FIELD_LAST_SEG_TIME);
    // The last segment time wins when it is a real time. Missing, zero, negative and "no date"
    // values fall back to the trade time field.
    d = (HasDouble(v) && v > 0 && v != kNoDate) ? v : ReadQuoteDouble(*this, f);
  } else {
    d = ReadQuoteDouble(*this, f);
  }
  d = SpreadFilter(*this, f, d);

  if (GetSymbolType() == SYMBOL_TYPE_EXCHANGE_FUTURES || GetSymbolType() == SYMBOL_TYPE_EXCHANGE_OPTION) {
    // The status is read raw, without the replacement from field 532 above, and is compared as a
    // character code: '4' is 52, not 4.
    const double status = ReadQuoteDouble(*this, FIELD_STATUS);
    if (status == '4' || status == '5') {
      // Status '4' or '5' withholds the volume and leaves the text alone. Any other status, a
      // missing one included, withholds the tick time, last price and tick volume instead.
      if (f == FIELD_VOLUME) return NO_VALUE_DOUBLE;
    } else if (f == FIELD_TICK_TIME || f == FIELD_LAST_PRICE || f == FIELD_TICK_VOLUME) {
      d = NO_VALUE_DOUBLE;
    }
  }

  const DoubleRow* row = RowOfField(kDoubleRows, kDoubleRowOfField, f);
  if (row == nullptr) return d;
  if (!HasDouble(d)) {
    if (row->kind != DoubleText::PerLot) text = "--";
    return d;
  }
  CString readBack;
  switch (row->kind) {
    case DoubleText::SignedTwo:
      // A negative number brings its own minus, so just the plus is added: 1.5 gives "+1.50", -1.5
      // gives "-1.50" and 0 gives "0.00".
      text.Format(d > 0 ? "+%.2f" : "%.2f", d);
      return d;
    case DoubleText::Four:
      text.Format("%.4f", d);
      return d;
    case DoubleText::Percent:
      if (d == 0.0) {
        text = "--";
        return 0.0;  // a zero percent keeps its number
      }
      // The text is rounded twice, the number not at all: 0.12346 becomes "0.1235" and shows
      // "12.35", while 12.346 is returned.
      readBack.Format("%.4f", d);
      text.Format("%.2f", std::atof(readBack) * 100.0);
      return d * 100.0;
    case DoubleText::Two:
      text.Format("%.2f", d);
      return d;
    case DoubleText::PercentFour: {
      // Here the returned number comes from the rounded text, scaled by 10000: 0.1234567 reads
      // back as 0.123457, shows "12.3457" and returns about 123457.
      readBack.Format("%.6f", d);
      const double percent = std::atof(readBack) * 100.0;
      text.Format("%.4f", percent);
      return percent * 10000.0;
    }
    case DoubleText::Whole:
      text.Format("%.0f", d);
      return d;
    case DoubleText::General:
      text.Format("%g", d);
      return d;
    case DoubleText::PerLot: {
      // 5000 with a board lot of 1000 gives 5. Without a lot the undivided number is returned.
      const long lot = LotSizeOf(*this);
      return Has(lot) ? d / double(lot) : d;
    }
  }
  return d;
}

// Unlike GetDoubleFieldString, this presets the text to "--" and applies no replacement fields.
// Date and record texts return the length of the text instead of the field's number.
double FieldKey::GetServerStockInfoString(Field f, CString& text) const {
  text = "--";
  int room = 0;
  const double d = SpreadFilter(*this, f, ReadQuoteDouble(*this, f, &room));
  const ServerRow* row = RowOfField(kServerRows, kServerRowOfField, f);
  // A field outside the table returns its number while the text stays "--".
  if (row == nullptr || !HasDouble(d)) return d;
  switch (row->kind) {
    case ServerText::Two:
      text.Format("%.2f", d);
      return d;
    case ServerText::Whole:
      text.Format("%.0f", d);
      return d;
    case ServerText::General:
      text.Format("%g", d);
      return d;
    case ServerText::Four:
      text.Format("%.4f", d);
      return d;
    case ServerText::Three:
      text.Format("%.3f", d);
      return d;
    case ServerText::WholeDate:
      if (d == 0.0) return NO_VALUE_DOUBLE;
      text.Format("%.0f", d);
      return d;
    case ServerText::LocalDate: {
      if (d == 0.0 || d == kNoDate) return NO_VALUE_DOUBLE;
      const long seconds = TruncateValue(d);
      const time_t t = time_t(seconds);
      struct tm local {};
      char buffer[32];
      // The missing-value test comes first, so such a number is never converted. The day depends
      // on the time zone of the process.
      if (!Has(seconds) || localtime_r(&t, &local) == nullptr ||
          std::strftime(buffer, sizeof buffer, "%Y%m%d", &local) == 0)
        return NO_VALUE_DOUBLE;
      text = buffer;
      // The length is returned, not the seconds: "20240115" gives 8.
      return text.GetLength();
    }
    case ServerText::RecordText: {
      // The address arrives as a double, which keeps whole numbers exact up to 2^53.
      const long address = TruncateValue(d);
      const auto width = TextWidths().find(f);
      // A field without a width entry is refused, because nothing else would limit how far the
      // text is read.
      if (!Has(address) || address == 0 || width == TextWidths().end()) return NO_VALUE_DOUBLE;
      // A text that ends the header runs at most to the header's end.
      const long length = TextAt(address, std::min(width->second, room), text);
      // A blank text has length 0 and has already overwritten the preset, so "--" is put back.
      if (!Has(length) || length <= 0) {
        text = "--";
        return NO_VALUE_DOUBLE;
      }
      return double(length);
    }
  }
  return d;
}

// Returns 1 when a road supplied the value and 0 when none could, with value left at
// NO_VALUE_DOUBLE. The volume is tried first for some types, then fields 150 and 149, then the
// average price.
int FieldKey::GetStockValue(double& value) const {
  value = NO_VALUE_DOUBLE;
  const int type = GetSymbolType();
  if (type == SYMBOL_TYPE_EXCHANGE_FUTURES || type == SYMBOL_TYPE_EXCHANGE_OPTION || type == SYMBOL_TYPE_FUTURES_13 || type == SYMBOL_TYPE_BID_QUOTED) return 0;
  CString text;
  if (IsShowStockValueFieldAsVol(type)) {
    // The volume's number as it is: NO_VALUE passes on as NO_VALUE_DOUBLE.
    value = double(GetFieldString(FIELD_VOLUME, text, 0));
    return 1;
  }
  const long amount = GetField(Field(150));
  if (amount != 0 && Has(amount)) {
    const long m = GetField(Field(149));
    // With an amount present but no multiplier the search stops; the average price is not tried.
    if (!Has(m)) return 0;
    // A zero multiplier counts as 1: amount 2500 gives 2500, and with multiplier 1000 it gives
    // 2500000.
    value = double(m == 0 ? 1 : m) * double(amount);
    return 1;
  }
  // From the average price.
  const long average = GetField(FIELD_77);
  if (average < 1) return 0;
  // The scaled whole number becomes a price by way of its text: 12345 with 2 decimals is "123.45",
  // read back as 123.45.
  FormatScaledTruncated(average, GetDecimalPt(), GetDecimalPt(), text);
  if (text == "--") return 0;
  const long units = GetField(Field(128)), volume = GetField(FIELD_VOLUME);
  if (!Has(units) || !Has(volume)) return 0;
  const double price = std::atof(text);
  if (type == SYMBOL_TYPE_SECURITY) {
    const long lot = attr.m_baseAttr.m_nLotSize;
    // With lot 1000, price 50.5 and volume 20 the value is 1010000. A lot of 0 falls back to field
    // 128 times 1000.
    value = lot != 0 ? double(lot) * price * double(volume) : double(units) * price * double(volume) * 1000.0;
  } else if (type == SYMBOL_TYPE_EMERGING) {
    CString lotText;
    const long lot = GetFieldString(FIELD_LOT_SIZE, lotText, 0);
    if (!Has(lot)) return 0;  // no board lot: NO_VALUE is no factor
    value = double(lot) * (double(units) * price * double(volume));
  } else if (type == SYMBOL_TYPE_UNIT_BOOK && GetSubType() == SUBTYPE_UNIT_BOOK_HUNDREDS) {
    // This subtype uses a fixed factor of 100 in place of field 128, which must still be present
    // to get here: price 10.5 and volume 200 give 210000.
    value = price * 100.0 * double(volume);
  } else {
    value = double(units) * price * double(volume);
  }
  return 1;
}

int FieldKey::IsShowStockValueFieldAsVol(int symbolType) {
  switch (symbolType) {
    case SYMBOL_TYPE_VALUE_AS_VOLUME_2:
    case SYMBOL_TYPE_FUND_FLOW_3:
    case SYMBOL_TYPE_FUND_FLOW_4:
    case SYMBOL_TYPE_FUTURES:
    case SYMBOL_TYPE_VALUE_AS_VOLUME_11:
    case SYMBOL_TYPE_SUB_EXCHANGE_BOOK:
    case SYMBOL_TYPE_VALUE_AS_VOLUME_26: return 1;
    default: return 0;
  }
}

// Shows the value in units of 100 million with one decimal and returns the whole part of that
// text: 25360000000 gives "253.6" and 253. The test is written as a negation so that NaN also ends
// as "--" and -1.
long FieldKey::GetMarketValueString(double value, CString& text) {
  text = "--";
  if (!(value > 0)) return -1;
  text.Format("%.*f", 1, value / 100000000.0);
  return std::atol(text);
}

// Joins the first price in full with the last two characters of the second: "31.250" and "31.355"
// give "31.250/55". The number is the first field's. A missing second price shows as "--", which
// is not empty, so it follows the slash.
long FieldKey::GetCurrencyPriceString(Field first, Field second, CString& text) const {
  CString a;
  const long r = GetFieldString(first, a, 0);
  if (a.IsEmpty()) return r;
  CString b;
  GetFieldString(second, b, 0);
  if (!b.IsEmpty()) {
    if (b.GetLength() < 2) {
      b = b.Right(1);
      if (b == ".") return r;
    } else {
      b = b.Right(2);
      // A second price ending in its decimal point gives no pair, and the caller's text stays as
      // it was.
      if (b[1] == '.') return r;
      // One decimal leaves ".5", which is cut to "5" so that no point follows the slash.
      if (b[0] == '.') b = b.Mid(1);
    }
  }
  text.Format("%s/%s", a.GetString(), b.GetString());
  return r;
}

CString FieldKey::GetEMGStockTitleUnit() const {
  CString text;
  if (GetSymbolType() == SYMBOL_TYPE_EMERGING) text.LoadString(GetSubType() == SUBTYPE_EMERGING_WHOLE_LOTS ? 64613 : 64612);
  return text;
}

void FieldKey::GetBAAvgString(long value, CString& text) const { attr.GetFieldString(FIELD_AVG_BID, value, text, 0); }

// This form also serves a close-month key, through BasisPair; FormatBaseDifString gives "--" for
// one.
void FieldKey::GetBaseDifString(long value, CString& text) const {
  text = "--";
  const FieldKey* a = nullptr;
  const FieldKey* b = nullptr;
  if (!Has(value) || !BasisPair(*this, a, b)) return;
  FormatBasis(*a, *b, *this, value, text);
}

CString FieldKey::FormatBaseDifString(long value) const {
  CString text("--");
  const FieldKey* other = GetRelatedStockKey();
  if (other == nullptr || IsCloseMonthKey() || !Has(value)) return text;
  FormatBasis(*this, *other, *this, value, text);
  return text;
}
