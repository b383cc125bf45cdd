// Display roads of the server stock information carried in the quote
// record, of the values derived from it, and of the info service.
#include <cmath>
#include <cstdlib>

#include "attr/ScaledNumber.h"
#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"

namespace zustock::detail {
namespace {

// One server value with its text ("--" without a value).
struct ServerValue {
  double value = NO_VALUE_DOUBLE;
  CString text;
  bool Present() const { return value != NO_VALUE_DOUBLE; }
};

ServerValue Server(const FieldKey& key, int field) {
  ServerValue s;
  s.value = key.GetServerStockInfoString(Field(field), s.text);
  return s;
}

// The price text of fields 205 and 206: field 48, or 6 when 48 has none.
bool PriceText(const FieldKey& key, CString& price) {
  ShownField last = Show(key, 48);
  if (!Has(last.result)) last = Show(key, 6);
  if (!last.HasText()) return false;
  price = last.text;
  return true;
}

// Fields 326-346: sums and differences of the lot counts of 323-342. A
// negative id is subtracted; 0 ends the terms.
struct SumRow {
  int field;
  int terms[3];
};

constexpr SumRow kSumRows[] = {
    {326, {323, 324, 325}},
    {329, {327, -328, 0}},
    {332, {330, -331, 0}},
    {335, {333, -334, 0}},
    {341, {337, 339, 0}},
    {342, {338, 340, 0}},
    {343, {341, -342, 0}},
};

// Fields 336, 344-346: a sum of shown values per (t(355) - t(356)).
struct PerShareRow {
  int field;
  int terms[2];
};

constexpr PerShareRow kPerShareRows[] = {
    {336, {335, 0}},
    {344, {341, 0}},
    {345, {342, 0}},
    {346, {341, 342}},
};

// t(field) into value; false when the field has no value or no text.
bool ShownNumber(const FieldKey& key, int field, double& value) {
  const ShownField shown = Show(key, field);
  if (!Has(shown.result) || !shown.HasText()) return false;
  value = shown.Number();
  return true;
}

void DateText(long n, CString& text) { text.Format("%04d/%02d/%02d", int(n / 10000), int(n / 100 % 100), int(n % 100)); }

}  // namespace

long ServerTextRoad(const FieldKey& key, Field f, CString& text, int) {
  return TruncateValue(key.GetServerStockInfoString(f, text));
}

long ServerTwoDecimalsRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (s.Present()) text.Format("%.2f", std::atof(s.text));
  return TruncateValue(s.value);
}

long ServerStrippedRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  if (key.GetExchID() == EXCHANGE_UNIT_BOOK) {
    text = s.text;
    StripTrailingZeros(text);
  } else {
    text.Format("%.2f", std::atof(s.text));
  }
  return TruncateValue(s.value);
}

long ServerThreeDecimalsRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (s.Present()) text.Format("%.3f", s.value);
  return TruncateValue(s.value);
}

long ServerWholeRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (s.Present()) text.Format("%.0f", s.value);
  return TruncateValue(s.value);
}

// Shares shown as lots of the info service's unit (field 186), or of the
// board lot when the service has none.
long ServerSharesInLotsRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  CString unitText;
  key.GetStockInfoString(Field(186), unitText);
  long unit = std::atoi(unitText);
  if (unit < 1) unit = Show(key, 176).result;
  if (!Has(unit) || unit < 1) return NO_VALUE;
  text.Format("%.0f", s.value / double(unit));
  return TruncateValue(s.value);
}

long ServerSumRoad(const FieldKey& key, Field f, CString& text, int) {
  for (const SumRow& row : kSumRows) {
    if (row.field != f) continue;
    double sum = 0;
    for (int term : row.terms) {
      if (term == 0) break;
      double v = 0;
      if (!ShownNumber(key, std::abs(term), v)) return NO_VALUE;
      sum += term < 0 ? -v : v;
    }
    text.Format("%.0f", sum);
    return text.GetLength();
  }
  return NO_VALUE;
}

long ServerPerShareRoad(const FieldKey& key, Field f, CString& text, int) {
  for (const PerShareRow& row : kPerShareRows) {
    if (row.field != f) continue;
    double sum = 0;
    for (int term : row.terms) {
      if (term == 0) break;
      double v = 0;
      if (!ShownNumber(key, term, v)) return NO_VALUE;
      sum += v;
    }
    double a = 0, b = 0;
    if (!ShownNumber(key, 355, a) || !ShownNumber(key, 356, b) || a - b == 0) return NO_VALUE;
    text.Format("%.2f", sum / (a - b));
    return text.GetLength();
  }
  return NO_VALUE;
}

// Fields 129 and 130: +1 or -1 by the sign of the server value.
long ServerSignRoad(const FieldKey& key, Field f, CString& text, int) {
  const int type = key.GetSymbolType();
  if (type != SYMBOL_TYPE_SECURITY && type != SYMBOL_TYPE_EMERGING && type != SYMBOL_TYPE_UNIT_BOOK) return NO_VALUE;
  const int exchange = key.GetExchID();
  const bool other = f == 130 && (exchange == EXCHANGE_SECOND_BOOK || exchange == EXCHANGE_8 || exchange == EXCHANGE_9 || exchange == EXCHANGE_UNIT_BOOK);
  const double d = key.GetServerStockInfoString(Field(other ? 314 : int(f)), text);
  if (d == NO_VALUE_DOUBLE || text.IsEmpty()) {
    text = "--";
    return NO_VALUE;
  }
  return std::atof(text) >= 0 ? 1 : -1;
}

long ServerHundredthsRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  const int type = key.GetSymbolType();
  if (type == SYMBOL_TYPE_SECURITY || type == SYMBOL_TYPE_EMERGING) {
    text.Format("%.2f", s.value / 100.0);
  } else {
    text.Format("%ld", TruncateValue(s.value));
  }
  return TruncateValue(s.value);
}

long ServerPercentRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  text.Format("%.2f", s.value * 100.0);
  // A value of the record, cut as it is (no text is read back here).
  return TruncateValue(s.value * 10000.0);
}

// Field 132: price times shares outstanding, in units of 10^8.
long MarketValueRoad(const FieldKey& key, Field, CString& text, int) {
  const int type = key.GetSymbolType();
  if (type != SYMBOL_TYPE_SECURITY && type != SYMBOL_TYPE_EMERGING && type != SYMBOL_TYPE_UNIT_BOOK) return NO_VALUE;
  ShownField price = Show(key, 48);
  if (!Has(price.result) || price.result == 0) {
    price = Show(key, 6);
    if (!Has(price.result) || price.result == 0) return NO_VALUE;
  }
  const ServerValue shares = Server(key, 131);
  if (!shares.Present()) return NO_VALUE;
  const bool decimal = price.text.Find('.', 1) > 0;
  const double p = decimal ? std::atof(price.text) : double(std::atoi(price.text));
  return key.GetMarketValueString(p * shares.value, text);
}

long PriceEarningsRoad(const FieldKey& key, Field, CString& text, int) {
  CString price;
  if (!PriceText(key, price)) return NO_VALUE;
  const ServerValue earnings = Server(key, 188);
  if (!earnings.Present() || earnings.value == 0) return NO_VALUE;
  text.Format("%.2f", std::atof(price) / earnings.value);
  return text.GetLength();
}

long PriceBookRoad(const FieldKey& key, Field, CString& text, int) {
  CString price;
  if (!PriceText(key, price)) return NO_VALUE;
  const ShownField book = Show(key, 303);
  if (!Has(book.result) || !book.HasText() || book.Number() <= 0) return NO_VALUE;
  text.Format("%.2f", std::atof(price) / book.Number());
  return text.GetLength();
}

// Field 299: YYYYMMDD shown as YYYY/MM/DD.
long ServerSlashedDateRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  text = s.text;
  if (text.GetLength() >= 7) {
    text.Insert(4, '/');
    text.Insert(7, '/');
  }
  return TruncateValue(s.value);
}

long ServerDateRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  const bool positiveOnly = f != 474;
  if (!s.Present() || (positiveOnly && !(s.value > 0)) || s.text.IsEmpty()) return NO_VALUE;
  const long n = std::atol(s.text);
  DateText(n, text);
  return n;
}

// A value that is not above 0 shows "--" but keeps its number.
long ServerPositiveTextRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (s.value > 0) text = s.text.IsEmpty() ? CString("--") : s.text;
  return TruncateValue(s.value);
}

// Fields 481 and 482: a "MM/DD" text gives MMDD.
long ServerMonthDayRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present() || !(s.value > 0) || s.text.IsEmpty()) return NO_VALUE;
  text = s.text;
  const int slash = text.Find('/');
  if (slash < 0) return TruncateValue(s.value);
  return std::atol(text.Left(slash)) * 100 + std::atol(text.Mid(slash + 1));
}

long ServerNumberRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  text = s.text;
  return std::atol(text);
}

long ServerTwoDigitsRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present()) return NO_VALUE;
  text = s.text;
  const int dot = text.Find('.');
  if (dot >= 0 && text.GetLength() > dot + 3) text = text.Left(dot + 3);
  return TruncateValue(s.value);
}

long ServerNonEmptyRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present() || s.text.IsEmpty()) return NO_VALUE;
  text = s.text;
  return f == 392 ? std::atol(text) : TruncateValue(s.value);
}

long ServerScaledRoad(const FieldKey& key, Field f, CString& text, int) {
  const ServerValue s = Server(key, f);
  if (!s.Present() || s.text.IsEmpty()) return NO_VALUE;
  text = s.text;
  return TruncateReadBack(std::atof(text) * std::pow(10.0, key.GetDecimalPt()));
}

// Field 300: the day's volume in shares against the shares outstanding.
long TurnoverRoad(const FieldKey& key, Field, CString& text, int) {
  double volume = 0;
  if (!ShownNumber(key, 52, volume)) return NO_VALUE;
  const ServerValue shares = Server(key, 131);
  if (!shares.Present()) return NO_VALUE;
  const double outstanding = std::atof(shares.text);
  if (outstanding <= 0) return NO_VALUE;
  double unit = 0;
  const ShownField lot = Show(key, 176);
  if (Has(lot.result)) {
    unit = lot.Number();
  } else {
    const long units = Get(key, 128);
    if (!Has(units)) return NO_VALUE;
    unit = double(units) * 1000.0;
  }
  text.Format("%.2f", volume * unit / outstanding * 100.0);
  return text.GetLength();
}

// Fields 159 and 160 answer a percent read back from their text; the
// others a value of the record, cut as it is.
long DoubleFieldRoad(const FieldKey& key, Field f, CString& text, int) {
  const double d = key.GetDoubleFieldString(f, text);
  return f == 159 || f == 160 ? TruncateReadBack(d) : TruncateValue(d);
}

// Fields 372 and 484: a double of the record in percent of the price.
long DoubleRatioToPriceRoad(const FieldKey& key, Field f, CString& text, int) {
  CString dText;
  const double d = key.GetDoubleFieldString(Field(f == 372 ? 823 : 822), dText);
  if (d == NO_VALUE_DOUBLE || IsNoText(dText)) return NO_VALUE;
  ShownField price = Show(key, 48);
  if (price.text == "--") price = Show(key, 6);
  if (!price.HasText() || price.Number() == 0) return NO_VALUE;
  text.Format("%.2f", std::atof(dText) / price.Number() * 100.0);
  return text.GetLength();
}

long InfoNumberRoad(const FieldKey& key, Field f, CString& text, int) {
  if (key.GetStockInfoString(f, text) == NO_VALUE) {
    text = "--";
    return NO_VALUE;
  }
  return std::atol(text);
}

// Info-service fields that show nothing, not "--", without a value.
long InfoQuietRoad(const FieldKey& key, Field f, CString& text, int) {
  const long length = key.GetStockInfoString(f, text);
  if (length == NO_VALUE) {
    text.Empty();
    return NO_VALUE;
  }
  return f == 310 ? length : std::atol(text);
}

}  // namespace zustock::detail
