// Display texts of one value of a field, by the field's formatting rule.
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "FieldLists.h"
#include "PriceText.h"
#include "ScaledNumber.h"
#include "zustock/StockAttr.h"

namespace zustock::detail {
namespace {

// Default must stay the first enumerator. BuildFieldRules starts from a value-initialised table,
// so a field that no row names keeps enumerator 0.
enum class FieldRule : uint8_t {
  Default,  // NO_VALUE -> empty; else "%ld"
  Id,
  Name,
  LongName,
  ShortAttrText,
  Currency,
  RecordText16,
  RecordText16Type21,
  RecordText4Type17,
  RecordText12Type12Or27,
  Character,
  Price,
  Change,
  ChangeRounded,
  Ratio,
  UnsignedCount,
  Lots,
  TimeOfDay,
  DateFromTime,
  AttrDate,
  AttrNumber,
  InfoService,
  TwoDecimalsType1,
  TwoDecimalsNotType10,
  TwoDecimals,
  PositiveTwoDecimals,
  PositiveTwoDecimals141,
  FourDecimals,
  FourDecimals145,
  Thousandths,
};

// The fields text uses the list syntax that ForEachFieldRange parses. The order of rows has no
// effect, because no two of them may share a field.
struct FieldRuleRow {
  FieldRule rule;
  const char* fields;
};

// Every field not listed takes FieldRule::Default.
constexpr FieldRuleRow kFieldRuleRows[] = {
    {FieldRule::Id, "1"},
    {FieldRule::Name, "2"},
    {FieldRule::LongName, "155, 157, 156, 164"},
    {FieldRule::ShortAttrText, "136, 184"},
    {FieldRule::Currency, "81"},
    {FieldRule::RecordText16, "105, 219, 261-264"},
    {FieldRule::RecordText16Type21, "108"},
    {FieldRule::RecordText4Type17, "99"},
    {FieldRule::RecordText12Type12Or27, "68"},
    {FieldRule::Character, "5, 12, 53, 71, 197, 473"},
    {FieldRule::Price, "6-11, 17-21, 27-31, 39, 44, 48-50, 82-85, 127, 174, 175, 193, 195, 226-228, 231-235, "
                       "241-245, 251, 252, 397-401, 407-411, 468, 511-514, 670-674, 680-684, 827-831, 837-841, "
                       "848, 850-854, 935-941"},
    {FieldRule::Change, "78, 479, 863"},
    {FieldRule::ChangeRounded, "77"},
    {FieldRule::Ratio, "80"},
    {FieldRule::UnsignedCount, "13, 52, 158, 857-860"},
    {FieldRule::Lots, "22-26, 32-36, 72, 74, 101, 102, 163, 675-679, 685-689"},
    {FieldRule::TimeOfDay, "45-47, 70, 257, 258, 389, 390, 467, 847, 862"},
    {FieldRule::DateFromTime, "3, 124, 125"},
    {FieldRule::AttrDate, "182, 183"},
    {FieldRule::AttrNumber, "172"},
    {FieldRule::InfoService, "179, 186"},
    {FieldRule::TwoDecimalsType1, "66, 518, 861"},
    {FieldRule::TwoDecimalsNotType10, "117-120"},
    {FieldRule::TwoDecimals, "147, 167"},
    {FieldRule::PositiveTwoDecimals, "142, 148, 185"},
    {FieldRule::PositiveTwoDecimals141, "141"},
    {FieldRule::FourDecimals, "137-140, 144, 146"},
    {FieldRule::FourDecimals145, "145"},
    {FieldRule::Thousandths, "143"},
};

// field -> rule; a field named by two rows stops compilation.
constexpr std::array<FieldRule, kFieldLimit> BuildFieldRules() {
  std::array<FieldRule, kFieldLimit> rules{};
  // Kept apart from the rules, since a stored Default could not tell an untouched field from one
  // that a row has set.
  std::array<bool, kFieldLimit> taken{};
  for (const FieldRuleRow& row : kFieldRuleRows) {
    ForEachFieldRange(row.fields, [&](int first, int last) {
      for (int f = first; f <= last; ++f) {
        if (taken[size_t(f)]) throw "field rules: a field in two rows";
        taken[size_t(f)] = true;
        rules[size_t(f)] = row.rule;
      }
    });
  }
  return rules;
}

// Being constexpr, this forces BuildFieldRules to run during compilation. That turns its throws
// into build errors and leaves one array read per lookup.
constexpr std::array<FieldRule, kFieldLimit> kFieldRules = BuildFieldRules();

// The bounds test comes before the index, so a negative or too large field id falls back to
// Default and prints as a plain number.
FieldRule RuleOf(int field) {
  return field >= 0 && field < kFieldLimit ? kFieldRules[size_t(field)] : FieldRule::Default;
}

// A trade time of 57599 s is the engine's "no date" mark.
constexpr long kNoTradeTime = 57599;

// Times below 100 hours print every part with two digits.
constexpr long kTwoDigitHours = 100 * 3600;

// "%04d/%02d/%02d" (slashed) or "%04d%02d%02d" of a date.
void SetDateText(int y, int m, int d, bool slashed, CString& text) {
  // The hand-written path below handles two digits per pair only. A year of 12024 would make its
  // first pair 120, whose tens place 12 gives '<' instead of a digit, so such parts go through
  // Format.
  if (y < 0 || y > 9999 || m < 0 || m > 99 || d < 0 || d > 99) {
    text.Format(slashed ? "%04d/%02d/%02d" : "%04d%02d%02d", y, m, d);
    return;
  }
  // Ten characters hold the longest text, "2024/03/15". There is no room for a terminator, which
  // is why SetString gets the length.
  char buffer[10];
  char* out = buffer;
  const auto two = [&out](int n) {
    *out++ = char('0' + n / 10);
    *out++ = char('0' + n % 10);
  };
  // The year is written as two pairs: 2024 becomes 20 and 24.
  two(y / 100);
  two(y % 100);
  if (slashed) *out++ = '/';
  two(m);
  if (slashed) *out++ = '/';
  two(d);
  text.SetString(buffer, int(out - buffer));
}

// "hh:mm:ss" of parts below 100.
std::array<char, 8> TwoDigitClock(int h, int m, int s) {
  // The eight characters carry no terminator, so a caller must pass a length along with data().
  return {char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10), char('0' + m % 10), ':',
          char('0' + s / 10), char('0' + s % 10)};
}

// GetStringFromLong takes its text as an address in a long and casts it back. The round trip needs
// a long at least as wide as a pointer.
long Address(const void* p) { return reinterpret_cast<long>(p); }

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

// Picks the text by the field's rule. The text is emptied first, so a branch that breaks without
// writing leaves it empty, while "--" is set explicitly. The meaning of mode depends on the rule:
// it drops the sign of a change, the seconds of a time or the slashes of a date. Rules that read
// the key's own attributes do not format value.
void CStockAttr::GetFieldString(Field field, long value, CString& text, int mode) const {
  text.Empty();
  const int type = GetSymbolType();
  switch (RuleOf(field)) {
    case FieldRule::Id:
      // The flag is the reverse of mode: mode 0 passes 1 to GetID, and any other mode passes 0.
      GetID(text, mode == 0 ? 1 : 0);
      break;
    case FieldRule::Name:
      GetStringFromLong(Address(m_baseAttr.m_szName), text, 48);
      // A blank name falls back to the id, with mode handed on so that the id takes the form the
      // caller asked for.
      if (text.IsEmpty()) GetFieldString(Field(1), value, text, mode);
      break;
    case FieldRule::LongName: {
      const char* attr = field == 155   ? m_baseAttr.m_szAttr155
                         : field == 157 ? m_baseAttr.m_szAttr157
                         : field == 156 ? m_baseAttr.m_szAttr156
                                        : m_baseAttr.m_szAttr164;
      GetStringFromLong(Address(attr), text, field == 155 || field == 157 ? 64 : 48);
      // Second link of the fallback chain: a blank long name becomes the name, and a blank name
      // becomes the id. Mode is fixed at 0 here, so an id reached this way is fetched with GetID
      // flag 1 whatever the caller passed.
      if (text.IsEmpty()) GetFieldString(Field(2), value, text, 0);
      break;
    }
    case FieldRule::ShortAttrText:
      if (field == 136) {
        GetStringFromLong(Address(m_baseAttr.m_szAttr136), text, 4);
      } else {
        GetStringFromLong(Address(m_baseAttr.m_szProductCode), text, 6);
      }
      break;
    case FieldRule::Currency:
      GetCurrency(text);
      break;
    case FieldRule::RecordText16:
    case FieldRule::RecordText16Type21:
    case FieldRule::RecordText4Type17:
    case FieldRule::RecordText12Type12Or27: {
      // For these rules value is the address of a text, so it must be screened before it is
      // followed. GetStringFromLong turns away zero itself but not NO_VALUE.
      if (value == NO_VALUE || value == 0) break;
      FieldRule rule = RuleOf(field);
      int width = 16;
      if (rule == FieldRule::RecordText16Type21) {
        // For another symbol type the address is not followed and the text stays empty. The two
        // rules below treat their types the same way.
        if (type != SYMBOL_TYPE_21) break;
      } else if (rule == FieldRule::RecordText4Type17) {
        if (type != SYMBOL_TYPE_BID_QUOTED) break;
        width = 4;
      } else if (rule == FieldRule::RecordText12Type12Or27) {
        if (type != SYMBOL_TYPE_EMERGING && type != SYMBOL_TYPE_NO_CHANGE) break;
        width = 12;
      }
      GetStringFromLong(value, text, width);
      break;
    }
    case FieldRule::Character:
      if (value != NO_VALUE) text.Format("%c", int(value));
      break;
    case FieldRule::Price:
      if (value == NO_VALUE) {
        // Tested before the sign check, so these four fields show the special text whatever the
        // sign of kSpecialPrice. GetPriceString makes the same swap for the prices that reach it.
        text = "--";
      } else if ((type == SYMBOL_TYPE_EXCHANGE_FUTURES || type == SYMBOL_TYPE_EXCHANGE_OPTION) && value == kSpecialPrice &&
                 (field == 17 || field == 27 || field == 49 || field == 50)) {
        // Zero and negative values count as no price, unless IsSpreadSymbol accepts the type and
        // subtype. In that case they are formatted like any other price.
        text.LoadString(kSpecialPriceText);
      } else if (value > 0 || IsSpreadSymbol(type, GetSubType())) {
        GetPriceString(value, text, mode);
      } else {
        text = "--";
      }
      break;
    case FieldRule::Change: {
      if (value == NO_VALUE) {
        text = "--";
        break;
      }
      if (mode == 1) value = std::labs(value);
      // "+" first, then the text of GetPriceChangeString, stripped once more.
      char buffer[130];
      // This is the number of leading characters to keep, 1 only for a rise in mode 0. With 0,
      // FormatChangeText starts at buffer[0] and overwrites the '+'; with 1 it writes behind it,
      // so 1.50 becomes +1.50.
      size_t sign = mode == 0 && value > 0 ? 1 : 0;
      buffer[0] = '+';
      size_t length = FormatChangeText(*this, value, buffer + sign);
      if (GetExchID() == kStripZerosExchange) length = StripTrailingZeros(buffer + sign, length);
      text.SetString(buffer, int(sign + length));
      break;
    }
    case FieldRule::ChangeRounded: {
      if (value == NO_VALUE) break;
      // A zero change shows "--", whereas NO_VALUE has already left the text empty.
      if (value == 0) {
        text = "--";
        break;
      }
      int dec = 0;
      // Only the decimal count is used. It belongs to the spread at price 1, as in
      // FormatChangeText, but the value is then rounded.
      FindSpread(1, &dec);
      FormatScaledRounded(value, GetDecimalPt(), dec, text);
      if (GetExchID() == kStripZerosExchange) StripTrailingZeros(text);
      break;
    }
    case FieldRule::Ratio: {
      if (value == NO_VALUE) break;
      // Rounds away the last digit: 12345 becomes 1235 and prints as 12.35%. Mode 1 shows the
      // complement to 100%, here 10000 - 1235 = 8765, or 87.65%.
      long r = (value + 5) / 10;
      if (mode == 1) r = 10000 - r;
      char buffer[128];
      size_t length = FormatScaledTruncated(r, 2, 2, buffer);  // "%.2f" of r / 100
      buffer[length++] = '%';
      text.SetString(buffer, int(length));
      break;
    }
    case FieldRule::UnsignedCount:
      // The count is a 32-bit unsigned number on the wire.
      if (value != NO_VALUE) FormatWhole(long(uint32_t(value)), text);
      break;
    case FieldRule::Lots:
      if (value == NO_VALUE) break;
      // Mode 0 prints the count as it is, so 1234 stays 1234. Other modes print 12.34, with zero
      // shortened to "0".
      if (mode == 0) {
        FormatWhole(value, text);
      } else if (value == 0) {
        text = "0";
      } else {
        FormatScaledTruncated(value, 2, 2, text);  // "%.2f" of value / 100
      }
      break;
    case FieldRule::TimeOfDay: {
      // Zero counts as no time, so midnight itself also shows "--".
      if (value == NO_VALUE || value <= 0) {
        text = "--";
        break;
      }
      // The value is seconds since midnight: 34265 gives 9 h, 31 min and 5 s, printed as 09:31:05,
      // or 09:31 in mode 1.
      int h = int(value / 3600);
      int m = int(value / 60 % 60);
      int s = int(value % 60);
      if (value < kTwoDigitHours) {
        // Mode 1 takes just the first five characters, "hh:mm". The temporary array lives until
        // the end of the statement, so data() stays valid during the call.
        text.SetString(TwoDigitClock(h, m, s).data(), mode == 1 ? 5 : 8);
      } else if (mode == 1) {
        text.Format("%02d:%02d", h, m);
      } else {
        text.Format("%02d:%02d:%02d", h, m, s);
      }
      break;
    }
    case FieldRule::DateFromTime: {
      if (value == NO_VALUE || value <= 0 || value == kNoTradeTime) {
        text = "--";
        break;
      }
      time_t t = time_t(value);
      struct tm local {};
      // The conversion uses the process's time zone, so the same value can fall on different dates
      // on differently configured machines.
      if (localtime_r(&t, &local) == nullptr) {
        text = "--";
        break;
      }
      // struct tm counts years from 1900 and months from 0, hence the two offsets. Only mode 0
      // gets slashes.
      SetDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, mode == 0, text);
      break;
    }
    case FieldRule::AttrDate: {
      long d = field == 182 ? m_baseAttr.m_nDate182 : m_baseAttr.m_nDate183;
      // The date is a decimal yyyymmdd number: 20240315 splits into 2024, 3 and 15. When it is
      // unset, field 183 shows "--" but field 182 stays empty.
      if (d <= 0) {
        if (field == 183) text = "--";
        break;
      }
      SetDateText(int(d / 10000), int(d / 100 % 100), int(d % 100), true, text);
      break;
    }
    case FieldRule::AttrNumber:
      if (m_baseAttr.m_nAttr172 != NO_VALUE) FormatWhole(long(m_baseAttr.m_nAttr172), text);
      break;
    case FieldRule::InfoService:
      // A NO_VALUE answer already leaves "--".
      GetStockInfoString(field, text);
      break;
    case FieldRule::TwoDecimalsType1:
      if (value != NO_VALUE && type == SYMBOL_TYPE_SECURITY) {
        FormatScaledTruncated(value, 2, 2, text);
      } else {
        text = "--";
      }
      break;
    case FieldRule::TwoDecimalsNotType10:
      if (value == NO_VALUE || type == SYMBOL_TYPE_OPTION_10) {
        text = "--";
      } else {
        FormatScaledTruncated(value, 2, 2, text);
      }
      break;
    case FieldRule::TwoDecimals:
      if (value == NO_VALUE) {
        text = "--";
      } else {
        FormatScaledTruncated(value, 2, 2, text);
      }
      break;
    case FieldRule::PositiveTwoDecimals141:
      // This tests the low bit, so mode 3 matches as well as mode 1. Everything else shares the
      // rule below.
      if ((mode & 1) != 0 && type == SYMBOL_TYPE_OPTION_10) {
        text = "--";
        break;
      }
      [[fallthrough]];
    case FieldRule::PositiveTwoDecimals:
      if (value == NO_VALUE || value < 0) {
        text = "--";
      } else if (value == 0) {
        // Zero prints as a number only when mode is exactly 1.
        text = mode == 1 ? "0.00" : "--";
      } else {
        FormatScaledTruncated(value, 2, 2, text);
      }
      break;
    case FieldRule::FourDecimals145:
      if (type == SYMBOL_TYPE_OPTION_10) {
        text = "--";
        break;
      }
      [[fallthrough]];
    case FieldRule::FourDecimals:
      if (value == NO_VALUE) {
        text = "--";
      } else {
        FormatScaledTruncated(value, 4, 4, text);  // "%.4f" of value / 10000
      }
      break;
    case FieldRule::Thousandths:
      // The value counts thousandths. Mode 0 asks for two decimals, other modes for all three.
      if (value != NO_VALUE) FormatScaledTruncated(value, 3, mode == 0 ? 2 : 3, text);
      break;
    case FieldRule::Default:
      if (value != NO_VALUE) FormatWhole(value, text);
      break;
  }
}

// Formats a volume in units of divisor. Unlike the other overload it does not empty the text
// first, so a field outside kDoubleVolumeFields leaves the caller's text as it was.
void CStockAttr::GetFieldString(Field field, long divisor, int decimals, double value, CString& text) const {
  if (!kDoubleVolumeFields.Contains(field)) return;
  // Callers pass a positive unit; a zero one is no unit at all.
  if (divisor == 0) return;
  // Whole-lot symbols ignore decimals and divide as integers: 2500 with a divisor of 1000 prints
  // 2, where other symbols print 2.5 to the requested decimals.
  if (GetSymbolType() == SYMBOL_TYPE_EMERGING && GetSubType() == SUBTYPE_EMERGING_WHOLE_LOTS) {
    // A value beyond a long leaves the text as it is, like a zero unit.
    const long whole = zustock::detail::TruncatedOrNoValue(value);
    if (whole == NO_VALUE) return;
    FormatWhole(int(whole / divisor), text);
  } else if (value == 0.0) {
    text = CString("0", 1);  // move-assigned: g++ 12 misreads assign("0") here (-Wrestrict)
  } else {
    FormatDouble(value / double(divisor), decimals, text);
  }
}
