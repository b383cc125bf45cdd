// FieldKey::GetFieldString: the road each field takes to its display text
// and number, and the roads of plain quote values.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "attr/PriceText.h"
#include "attr/ScaledNumber.h"
#include "fields/FieldKey.h"
#include "fields/FieldStringsInternal.h"
#include "refdata/ReferenceTables.h"

namespace zustock::detail {

bool ShownField::HasText() const { return !IsNoText(text); }
// atof gives 0 for "--" as well, so test HasText first where a zero would matter.
double ShownField::Number() const { return std::atof(text); }

// This goes through GetFieldString again, so a road may show another field but not its own, nor
// one whose road leads back to it; that would recurse without end.
ShownField Show(const FieldKey& key, int field, int mode) {
  ShownField shown;
  shown.result = key.GetFieldString(Field(field), shown.text, mode);
  return shown;
}

bool IsNoText(const CString& text) { return text.IsEmpty() || text == "--"; }
bool Has(long v) { return v != NO_VALUE; }
long Get(const FieldKey& key, int field) { return key.GetField(Field(field)); }

long TruncateReadBack(double v) {
  if (v == NO_VALUE_DOUBLE || !std::isfinite(v)) return NO_VALUE;
  // The nudge takes the sign of the number, so -1233.9999999999998 becomes -1234 just as its
  // positive twin becomes 1234.
  v = std::trunc(v + std::copysign(1e-7, v));
  // Converting a double that a long cannot hold is undefined, so the limits sit a little inside
  // the 64-bit range of about 9.22e18.
  if (v <= -9.2e18 || v >= 9.2e18) return NO_VALUE;
  return long(v);
}

// There is no nudge here, unlike TruncateReadBack: 12.99999999 gives 12.
long TruncateValue(double v) {
  if (v == NO_VALUE_DOUBLE || !std::isfinite(v) || v <= -9.2e18 || v >= 9.2e18) return NO_VALUE;
  return long(std::trunc(v));
}

long TextAt(long address, int width, CString& text) {
  if (address == 0 || width <= 0) return NO_VALUE;
  const char* p = reinterpret_cast<const char*>(address);
  // The length is bounded by width because a text that fills its field has no closing NUL.
  CString copy(p, int(strnlen(p, size_t(width))));
  copy.TrimRight();
  // A blank text returns 0 and leaves text empty, not "--"; a caller that wants "--" must put it
  // back.
  text = copy;
  return text.GetLength();
}

long DefaultRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  // The text is left alone, so the "--" set by GetFieldString is what shows.
  if (!Has(v)) return NO_VALUE;
  key.attr.GetFieldString(f, v, text, mode);
  return v;
}

namespace {

constexpr UINT kCallAuctionText = 40055;

// ---- roads of plain quote values --------------------------------------------

long AttributeTextRoad(const FieldKey& key, Field f, CString& text, int mode) {
  key.attr.GetFieldString(f, NO_VALUE, text, mode);
  return NO_VALUE;
}

long AttributeDateRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const int type = key.GetSymbolType();
  // For these four option types field 183 stays "--"; field 182 is still shown.
  if (f == 183 && (type == SYMBOL_TYPE_OPTION_7 || type == SYMBOL_TYPE_OPTION_10 || type == SYMBOL_TYPE_OPTION_14 || type == SYMBOL_TYPE_OPTION_19)) return NO_VALUE;
  key.attr.GetFieldString(f, NO_VALUE, text, mode);
  return NO_VALUE;
}

// Field 212: the expiry date of the attributes, with its number (also a
// date <= 0, which shows "--").
long AttributeExpiryRoad(const FieldKey& key, Field, CString& text, int mode) {
  const long d = key.attr.m_baseAttr.m_nDate183;
  key.attr.GetFieldString(Field(183), d, text, mode);
  return d;
}

long InfoServiceTextRoad(const FieldKey& key, Field f, CString& text, int mode) {
  if (key.GetSymbolType() == SYMBOL_TYPE_SUB_EXCHANGE_BOOK) return NO_VALUE;
  key.attr.GetFieldString(f, NO_VALUE, text, mode);
  return NO_VALUE;
}

long CurrencyRoad(const FieldKey& key, Field, CString& text, int) { return key.GetCurrency(text); }

long Field16Road(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  // Missing, zero and other symbol types all show "0", not "--". The number is returned unchanged,
  // so "0" can come with NO_VALUE.
  if (!Has(v) || v == 0 || key.GetSymbolType() != SYMBOL_TYPE_SECURITY) {
    text = CString("0", 1);  // move-assigned: g++ 12 misreads assign("0") here (-Wrestrict)
  } else {
    key.attr.GetFieldString(f, v, text, mode);
  }
  return v;
}

// Fields 17, 49 and 27, 50: the best price with the second-source book of
// symbol type 6 first (49, 50), then the book's first level.
long BestPriceRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const bool bid = f == 17 || f == 49;
  const int type = key.GetSymbolType();
  long v = NO_VALUE;
  // When this source answers, its price is final and the book is not looked at.
  if ((f == 49 || f == 50) && key.CheckTFXBestBidAsk(f, v)) {
    if ((type == SYMBOL_TYPE_EXCHANGE_FUTURES || type == SYMBOL_TYPE_EXCHANGE_OPTION) && v == kSpecialPrice) {
      text.LoadString(kSpecialPriceText);
    } else {
      key.attr.GetFieldString(f, v, text, mode);
    }
    return v;
  }
  // Symbol type 12 keeps its first level in 670 and 680, just below the deeper levels that
  // BookPriceRoad reads.
  v = Get(key, type == SYMBOL_TYPE_EMERGING ? (bid ? 670 : 680) : (bid ? 17 : 27));
  // If the book has no first level, the best price fields stand in, except for exchange futures,
  // which then show "--".
  if (!Has(v) && type != SYMBOL_TYPE_EXCHANGE_FUTURES) v = Get(key, bid ? 49 : 50);
  if (!Has(v)) return NO_VALUE;
  if (v == kSpecialPrice) {
    text.LoadString(kSpecialPriceText);
  } else {
    // The format follows the field that was asked for, whichever field supplied the price.
    key.attr.GetFieldString(f, v, text, mode);
  }
  return v;
}

// Fields 18-21 and 28-31: symbol type 12 keeps its book prices in 671-674
// and 681-684.
long BookPriceRoad(const FieldKey& key, Field f, CString& text, int mode) {
  if (key.GetSymbolType() != SYMBOL_TYPE_EMERGING) return DefaultRoad(key, f, text, mode);
  // The levels keep their order: 18 maps to 671, 21 to 674, 28 to 681 and 31 to 684.
  const Field own = Field(f <= 21 ? 671 + (f - 18) : 681 + (f - 28));
  const long v = key.GetField(own);
  if (!Has(v)) return NO_VALUE;
  key.attr.GetFieldString(own, v, text, mode);
  return v;
}

long SignedRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = DefaultRoad(key, f, text, mode);
  // Zero gets no sign.
  if (Has(v) && v > 0) text.Insert(0, '+');
  return v;
}

// A ratio in 1/10000 as a percentage ("%.2f" of |v| / 100); the sign
// from `sign`.
long SignedRatioText(long v, long sign, CString& text, int mode) {
  if (mode != 0 && mode != 1 && mode != 2) return v;
  const long magnitude = std::labs(v);
  char buffer[130];
  size_t length = 0;
  // The sign comes from its own argument, so a change too small for the ratio still shows its
  // direction: v = 0 with a positive sign gives "+0.00%".
  if (mode != 1 && sign != 0) buffer[length++] = sign > 0 ? '+' : '-';
  length += FormatScaledTruncated(magnitude, 2, 2, buffer + length);
  if (mode != 2) buffer[length++] = '%';
  text.SetString(buffer, int(length));
  return mode == 1 ? magnitude : v;
}

// The ratio as GetField computes it (field 78 against field 6), from the
// change the sign needs too; the record's field 79 only without one.
long ChangeRatioRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const long ref = Get(key, 6), change = Get(key, 78);
  // A reference of 0 cannot be divided by, so that case also falls back to GetField.
  const long v = Has(ref) && ref != 0 && Has(change) ? key.CalcPriceRatio(change, ref) : key.GetField(f);
  if (!Has(v)) return NO_VALUE;
  // A missing change shows no sign rather than the "-" of NO_VALUE.
  return SignedRatioText(v, Has(change) ? change : 0, text, mode);
}

long InfoDistanceRoad(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  if (!Has(v)) return NO_VALUE;
  return SignedRatioText(v, v, text, mode);
}

// Fields 225 and 873: (high - low) / reference in percent.
long AmplitudeRoad(const FieldKey& key, Field f, CString& text, int) {
  // Field 225 works with fields 8, 9 and 6, field 873 with 851, 852 and 850.
  const bool day = f == 225;
  const long high = Get(key, day ? 8 : 851), low = Get(key, day ? 9 : 852), ref = Get(key, day ? 6 : 850);
  // A zero counts as missing here, for the two prices as well as the divisor.
  if (!Has(high) || !Has(low) || !Has(ref) || high == 0 || low == 0 || ref == 0) return NO_VALUE;
  // High 105, low 100 and reference 100 give 5, shown as "+5.00".
  const double a = double(high - low) / double(ref) * 100.0;
  FormatDouble(a, 2, text);
  if (a > 0) text.Insert(0, '+');
  // Field 225 returns NO_VALUE although it has a text, so its callers must go by the text. Field
  // 873 returns the text's length.
  return day ? NO_VALUE : text.GetLength();
}

// Field 479: field 468 against the reference price.
long Change468Road(const FieldKey& key, Field f, CString& text, int mode) {
  const long ref = Get(key, 6), p = Get(key, 468);
  if (!Has(ref) || !Has(p)) return NO_VALUE;
  // For a spread symbol zero is a valid price; for the others it means there is none.
  if (!IsSpreadSymbol(key.GetSymbolType(), key.GetSubType()) && (ref == 0 || p == 0)) return NO_VALUE;
  key.attr.GetFieldString(f, p - ref, text, mode);
  return p - ref;
}

long ChangeRatio468Road(const FieldKey& key, Field, CString& text, int mode) {
  const long ref = Get(key, 6), p = Get(key, 468);
  if (!Has(ref) || !Has(p)) return NO_VALUE;
  if (!IsSpreadSymbol(key.GetSymbolType(), key.GetSubType()) && (ref == 0 || p <= 0)) return NO_VALUE;
  const long diff = p - ref;
  const long r = key.CalcPriceRatio(diff, ref);
  // The ratio is in 1/10000, so a is a percentage in whole hundredths. The 0.0005 added or taken
  // off below is too small to change the second decimal: 1.23 prints as "1.23" from 1.2305 and
  // from 1.2295.
  const double a = double(std::labs(r)) / 100.0;
  if (mode == 1) {
    text.Format("%.2f%%", a - 0.0005);
    return std::labs(r);
  }
  // An unknown mode returns the number and leaves the text at "--".
  if (mode != 0 && mode != 2) return r;
  const char* suffix = mode == 0 ? "%" : "";
  if (diff > 0) {
    text.Format("+%.2f%s", a + 0.0005, suffix);
  } else if (diff < 0) {
    // A fall too small for the ratio has r = 0. Taking 0.0005 off would print a second minus, so
    // plain 0.0 is used and "-0.00" comes out.
    text.Format("-%.2f%s", r == 0 ? 0.0 : a - 0.0005, suffix);
  } else {
    text.Format("%.2f%s", a + 0.0005, suffix);
  }
  return r;
}

long Ratio228Road(const FieldKey& key, Field, CString& text, int mode) {
  return key.GetPriceChangeRatioString(Get(key, 228), Get(key, 850), text, mode);
}

// Fields 126 and 168: twelve 2-bit groups as letters, lowest bits first.
long TrendLettersRoad(const FieldKey& key, Field f, CString& text, int) {
  const long v = key.GetField(f);
  if (!Has(v)) return NO_VALUE;
  static constexpr char kLetters[] = "NUDE";
  char letters[13];
  // The values 0 to 3 stand for N, U, D and E. For v = 6 the lowest pair is 2 and the next is 1,
  // so the text begins "DU" and goes on with N. The unsigned cast keeps the shift well defined for
  // a negative number.
  for (int i = 0; i < 12; ++i) letters[i] = kLetters[(static_cast<unsigned long>(v) >> (2 * i)) & 3];
  letters[12] = '\0';
  // Twelve times N means nothing to show, and the text becomes empty instead of "--". IsNoText
  // treats both alike.
  if (std::strcmp(letters, "NNNNNNNNNNNN") == 0) {
    text.Empty();
  } else {
    text = letters;
  }
  return v;
}

long RecordText99Road(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  // Unlike DefaultRoad, a missing number is also handed to the attribute object; the text it gives
  // back decides the result.
  key.attr.GetFieldString(f, v, text, mode);
  if (text.IsEmpty()) {
    text = "--";
    return NO_VALUE;
  }
  return v;
}

// Field 100: the name that info table 4 gives the text of field 99.
long InfoTable4Road(const FieldKey& key, Field, CString& text, int mode) {
  CString code;
  // The road of field 99 is called directly with a local text, so the code never reaches the
  // caller's text unless it is chosen below.
  if (RecordText99Road(key, Field(99), code, mode) == NO_VALUE) return NO_VALUE;
  CStringArray* row = nullptr;
  zustock::detail::FindInfoRow(zustock::detail::InfoRowsOf(zustock::detail::InfoSlots(), InfoType(4)), code, &row,
                               nullptr, 0);
  if (row == nullptr) return NO_VALUE;
  // A row without a second column has no name, so the code itself is shown. The result is the
  // text's length.
  text = row->GetSize() >= 2 ? row->GetAt(1) : code;
  return text.GetLength();
}

long CurrencyPriceRoad(const FieldKey& key, Field f, CString& text, int) {
  if (key.GetSymbolType() != SYMBOL_TYPE_BID_QUOTED) return NO_VALUE;
  const long r = f == 103 ? key.GetCurrencyPriceString(Field(49), Field(50), text)
                          : key.GetCurrencyPriceString(Field(82), Field(127), text);
  if (text.IsEmpty()) text = "--";
  return r;
}

long Field128Road(const FieldKey& key, Field f, CString& text, int mode) {
  const long v = key.GetField(f);
  // A missing number is formatted too, so the attribute object's rule decides what it shows, where
  // DefaultRoad would leave "--".
  key.attr.GetFieldString(f, v, text, mode);
  return v;
}

long Type9OnlyRoad(const FieldKey& key, Field f, CString& text, int mode) {
  return key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_OPTION ? DefaultRoad(key, f, text, mode) : NO_VALUE;
}

long HundredthsRoad(const FieldKey& key, Field f, CString& text, int) {
  const long v = key.GetField(f);
  if (Has(v)) FormatScaledTruncated(v, 2, 2, text);  // "%.2f" of v / 100
  return v;
}

// Fields 219 and 261-264: the address of a 16-byte text of the record.
long VolatilityTextRoad(const FieldKey& key, Field f, CString& text, int) {
  const long v = key.GetField(f);
  if (!Has(v)) return NO_VALUE;
  // A null address is returned as 0, not NO_VALUE, and the text stays "--".
  if (v == 0) return 0;
  return TextAt(v, 16, text);
}

long StatusTextRoad(const FieldKey& key, Field, CString& text, int) {
  const long v = Get(key, 5);
  // Status '3' is the one case with a text here. Other codes show "--", and the code is returned
  // either way.
  if (v == '3') text.LoadString(kCallAuctionText);
  return v;
}

// Field 302: the volume ratio's text without its "%".
long VolumeRatioTextRoad(const FieldKey& key, Field, CString& text, int) {
  const long v = Get(key, 80);
  ShownField ratio = Show(key, 80, 1);
  if (!ratio.HasText()) return v;
  text = ratio.text;
  // Mode 1 may end the text with a percent sign: "1.25%" becomes "1.25". The number returned is
  // field 80 itself.
  if (text.GetLength() > 0 && text[text.GetLength() - 1] == '%') text.Delete(text.GetLength() - 1);
  return v;
}

// The text of a price-like field valid as an operand of the spread roads.
bool SpreadOperand(const FieldKey& key, int field, bool positive, double& value) {
  const ShownField shown = Show(key, field);
  // Just the exact text "0" is refused; "0.00" passes, which is why SpreadRatioRoad tests its
  // divisor again.
  if (!Has(shown.result) || (positive && shown.result <= 0) || !shown.HasText() || shown.text == "0") return false;
  // The operand is the displayed price read back, so it has the precision the user sees.
  value = shown.Number();
  return true;
}

// Fields 319 and 322 print with the key's own decimals.
void PrintWithKeyDecimals(const FieldKey& key, double v, CString& text) {
  text.Format("%.*f", key.GetDecimalPt(), v);
  if (key.GetExchID() == EXCHANGE_UNIT_BOOK) StripTrailingZeros(text);
}

long SpreadRatioRoad(const FieldKey& key, Field, CString& text, int) {
  double bid = 0, spread = 0;
  // Exchange futures take the bid from the book's first level, field 17; others take the best bid,
  // field 49. SpreadRoad chooses in the same way, so both work from the same bid.
  if (!SpreadOperand(key, key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_FUTURES ? 17 : 49, true, bid)) return NO_VALUE;
  // Field 322 is shown through SpreadRoad, and its leading "+" does no harm because atof accepts a
  // sign.
  const ShownField s = Show(key, 322);
  if (!Has(s.result) || !s.HasText()) return NO_VALUE;
  spread = s.Number();
  if (bid == 0) return NO_VALUE;
  const double r = spread / bid;
  PrintWithKeyDecimals(key, r * 100.0, text);
  // The text is a percentage but the number is the plain ratio, scaled by the key's decimals. Bid
  // 20, spread 0.05 and 4 decimals give the ratio 0.0025, the text "0.2500" and the number 25.
  return TruncateReadBack(std::pow(10.0, key.GetDecimalPt()) * r);
}

long SpreadRoad(const FieldKey& key, Field, CString& text, int) {
  const bool type6 = key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_FUTURES;
  double bid = 0, ask = 0;
  if (!SpreadOperand(key, type6 ? 17 : 49, true, bid) || !SpreadOperand(key, type6 ? 27 : 50, true, ask))
    return NO_VALUE;
  // Bid 20.00 and ask 20.05 with 2 decimals show "+0.05" and return 5. When the ask is below the
  // bid, the minus comes from the formatting.
  const double d = ask - bid;
  PrintWithKeyDecimals(key, d, text);
  if (d > 0) text = "+" + text;
  // A difference of two decimals read from text can fall just short of the whole number, which the
  // nudge in TruncateReadBack makes up for.
  return TruncateReadBack(std::pow(10.0, key.GetDecimalPt()) * d);
}

// Fields 272 and 273: the margins as whole numbers.
long MarginRoad(const FieldKey& key, Field f, CString& text, int) {
  const long v = key.GetField(f);
  if (Has(v)) FormatWhole(v, text);
  return v;
}

// ---- the road table ------------------------------------------------------------

struct RoadRow {
  const char* fields;
  FieldRoad road;
};

// Every field not listed takes the default road: its number formatted by
// the attribute object's rule of the field.
constexpr RoadRow kRoadRows[] = {
    {"1, 2, 155, 156, 157, 164, 184", AttributeTextRoad},
    {"182, 183", AttributeDateRoad},
    {"212", AttributeExpiryRoad},
    {"186", InfoServiceTextRoad},
    {"176", LotSizeRoad},
    {"81", CurrencyRoad},
    {"16", Field16Road},
    {"17, 49, 27, 50", BestPriceRoad},
    {"18-21, 28-31", BookPriceRoad},
    {"13, 51, 52", BoardLotVolumeRoad},
    {"22-26, 32-36, 236-240, 246-250", DepthVolumeRoad},
    {"72, 74", DepthTotalRoad},
    {"101, 102", BestVolumeRoad},
    {"106, 107", BookVolumeTotalRoad},
    {"163", DepthDifferenceRoad},
    {"180", DepthRatioRoad},
    {"38", SignedRoad},
    {"79", ChangeRatioRoad},
    {"199-204", InfoDistanceRoad},
    {"225, 873", AmplitudeRoad},
    {"479", Change468Road},
    {"480", ChangeRatio468Road},
    {"864", Ratio228Road},
    {"126, 168", TrendLettersRoad},
    {"99", RecordText99Road},
    {"100", InfoTable4Road},
    {"103, 104", CurrencyPriceRoad},
    {"128", Field128Road},
    {"146", Type9OnlyRoad},
    {"181", HundredthsRoad},
    {"219, 261-264", VolatilityTextRoad},
    {"393", StatusTextRoad},
    {"137-144, 265-271, 320", DerivativeRoad},
    {"114, 214", IntrinsicValueRoad},
    {"151", TimeValueRoad},
    {"207", WarrantTypeCodeRoad},
    {"208", UnderlyingRoad},
    {"209", ExerciseRatioRoad},
    {"210", StrikePriceRoad},
    {"211", ExpiryDateRoad},
    {"213", MoneynessRoad},
    {"254", RemainDaysRoad},
    {"373", PremiumRoad},
    {"374", BreakEvenRoad},
    {"169", InfoNumberRoad},
    {"215, 216, 230, 305, 310, 312, 313, 452, 877, 878", InfoQuietRoad},
    {"66, 147, 148, 159, 160, 217, 822, 823", DoubleFieldRoad},
    {"372, 484", DoubleRatioToPriceRoad},
    {"131, 134, 135, 188, 274, 278, 292, 294-298, 301, 303, 304, 314, 321, 375, 377, 378, 380, 382, 385, "
     "386, 391, 821, 361, 362, 427-432",
     ServerTextRoad},
    {"152, 173, 177, 178", ServerTextRoad},
    {"275-277, 279-291, 293, 376, 379, 384", ServerTwoDecimalsRoad},
    {"381", ServerStrippedRoad},
    {"383", ServerThreeDecimalsRoad},
    {"323, 324, 325", ServerWholeRoad},
    {"327, 328, 330, 331, 333, 334, 337-340, 355, 356", ServerSharesInLotsRoad},
    {"326, 329, 332, 335, 341, 342, 343", ServerSumRoad},
    {"336, 344, 345, 346", ServerPerShareRoad},
    {"129, 130", ServerSignRoad},
    {"153", ServerHundredthsRoad},
    {"154, 162", ServerPercentRoad},
    {"132", MarketValueRoad},
    {"205", PriceEarningsRoad},
    {"206", PriceBookRoad},
    {"299", ServerSlashedDateRoad},
    {"358, 359, 360, 462, 463, 464, 474", ServerDateRoad},
    {"466, 487-500", ServerPositiveTextRoad},
    {"481, 482", ServerMonthDayRoad},
    {"421, 426", ServerNumberRoad},
    {"422", ServerTwoDigitsRoad},
    {"392, 394", ServerNonEmptyRoad},
    {"465, 3008, 3009, 3010", ServerScaledRoad},
    {"300", TurnoverRoad},
    {"302", VolumeRatioTextRoad},
    {"319", SpreadRatioRoad},
    {"322", SpreadRoad},
    {"272, 273", MarginRoad},
};

// The index keeps row + 1 in one byte, with 0 for "no row", so the row count has to stay below
// 255.
static_assert(std::size(kRoadRows) < 255);

// field -> 1 + row; a field named by two rows stops compilation.
constexpr auto kRoadOfField = IndexFieldRows(kRoadRows);

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

long FieldKey::GetFieldString(Field f, CString& text, int mode) const {
  // The roads rely on this preset: many return without touching the text when they have nothing to
  // show.
  text = "--";
  // As an unsigned number a negative field becomes very large, so the single size test below
  // rejects both ends of the range.
  const unsigned id = unsigned(f);
  const uint8_t row = id < kRoadOfField.size() ? kRoadOfField[id] : 0;
  // The stored index is one higher than the row. Unlisted and out-of-range fields both give 0 and
  // take DefaultRoad.
  const FieldRoad road = row != 0 ? kRoadRows[row - 1].road : DefaultRoad;
  return road(*this, f, text, mode);
}
