// Values and display texts of the derivative fields of a warrant or an
// option key: from the quote (the server's values), from the info tables,
// or computed by the warrant and option engines.
#include <cmath>
#include <cstdlib>

#include "attr/ScaledNumber.h"
#include "calc/EngineInputs.h"
#include "calc/KeyCalculators.h"
#include "wire/ExtAttrColumns.h"
#include "zustock/Codes.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"
#include "zustock/platform/Host.h"

using namespace zustock::detail;

namespace {

// Extended-attribute groups.
using namespace zustock::detail::extattr;
constexpr int kOptionTermsGroup = kOptionGroup;

// Volatilities above this, read from reference or key data, are shown to
// the user as a format error.
constexpr double kUnreasonableVolatility = 1000.0;

// Stands for "no value" and is recognised by exact comparison, so it must be tested for before any
// arithmetic is done on a result.
constexpr double kNo = NO_VALUE_DOUBLE;

CString Attr(const FieldKey& key, int group, const char* name) {
  CString value;
  key.GetExtAttrField(group, name, value);
  return value;
}

bool IsCallIn(const FieldKey& key, int group) { return Attr(key, group, kSide).CompareNoCase("C") == 0; }

// "C" 0, "P" 1, "U" 2, "B" 3, compared with case; -1 for any other code.
int TypeOfCode(const CString& code) {
  if (code == "C") return WARRANT_CALL;
  if (code == "P") return WARRANT_PUT;
  if (code == "U") return WARRANT_BULL;
  if (code == "B") return WARRANT_BEAR;
  return -1;
}

// Only informs: the pressed button is not evaluated and the caller carries on with the value.
void WarnUnreasonable(double v) {
  CString text;
  text.Format("Volatility value is unreasonable:%.9f", v);
  ZuMessageBox(nullptr, text, "Volatility data format error", MB_YESNO | MB_ICONWARNING);
}

// A 16-byte text field of a key read as a number: false for 0 or no value.
bool TextFieldNumber(const FieldKey& key, Field f, double& v) {
  CString text;
  const long r = key.GetFieldString(f, text, 0);
  if (r == NO_VALUE || key.GetField(f) == 0 || text == "--") return false;
  v = std::atof(text);
  return true;
}

// Field 271: the volatility v (a decimal) less the implied volatility in
// the text it was shown with (percent), in volatility points as the text
// shows it: v in percent less the shown implied volatility.
double VolatilityLessImplied(double v, double iv, const CString& ivText, CString& text) {
  if (!HasNumber(iv) || !(iv > 0) || ivText.IsEmpty() || ivText == "--") return kNo;
  CString percent;
  percent.Format("%.2f", v * 100);
  text.Format("%.2f", std::atof(percent) - std::atof(ivText));
  return v * 100 - std::atof(ivText);
}

// The strike of an option's terms (group 3, "V3") in whole price units;
// false when the terms have none or it is not above 0 (atoi of an empty
// text would make it 0 and the whole underlying price intrinsic value).
bool OptionStrike(const FieldKey& key, int group, int& strike) {
  const CString text = Attr(key, group, kStrike);
  strike = std::atoi(text);
  return !text.IsEmpty() && strike > 0;
}

// Field 214 of a warrant or, through its own terms, of an option: the
// intrinsic value per contract from the underlying's price.
double IntrinsicPerContract(const FieldKey& key, const FieldKey* u, CString& text) {
  if (u == nullptr || !key.IsSupportInnerValueField()) return kNo;
  if (key.GetSymbolType() == SYMBOL_TYPE_EXCHANGE_OPTION) {
    // Options carry their side and strike in group 3, not in the
    // warrants' group 101 (which would make every option a put of strike 0).
    // Terms without a strike or a side have no intrinsic value.
    int strike;
    if (!OptionStrike(key, kOptionTermsGroup, strike) || Attr(key, kOptionTermsGroup, kSide).IsEmpty()) return kNo;
    CString shown;
    key.GetInnerValueFieldString(FIELD_LAST_PRICE, shown, IsCallIn(key, kOptionTermsGroup), strike, u);
    if (shown == "--") return kNo;
    text = shown;
    return std::atof(shown);
  }
  const bool call = Attr(key, kWarrantGroup, kSide).CompareNoCase("C") == 0;
  double S, K, ratio;
  if (!ShownNumber(*u, FIELD_LAST_PRICE, S) && !ShownNumber(*u, FIELD_REF_PRICE, S)) return kNo;
  if (!ShownNumber(key, FIELD_STRIKE_PRICE, K) || !ShownNumber(key, FIELD_EXERCISE_RATIO, ratio)) return kNo;
  const double v = std::max(call ? S - K : K - S, 0.0) * ratio;
  return Shown(v, "%.4f", text);
}

bool MultiWarrant(const FieldKey& key) { return !Attr(key, kMultiWarrantGroup, kMultiWarrantMark).IsEmpty(); }

}  // namespace

double zustock::detail::WarrantFieldString(const FieldKey& key, const FieldKey* U, Field f,
                                           const std::vector<double>& params, CString& text, int mode, bool keyData) {
  text = "--";
  const bool volatility = f == FIELD_VOLATILITY || (f >= FIELD_INFO_VOLATILITY_1 && f <= FIELD_INFO_VOLATILITY_4);
  const int type = key.GetSymbolType(), sub = key.GetSubType();
  if (!volatility && ((type == SYMBOL_TYPE_SECURITY && sub != SUBTYPE_WARRANT) ||
                      (type == SYMBOL_TYPE_UNIT_BOOK && sub != SUBTYPE_UNIT_BOOK_WARRANT)))
    return kNo;
  const double r = WarrantRisklessRate(U);

  // Computed by the warrant engine from the keys and the caller's numbers.
  auto local = [&]() -> double {
    if (U == nullptr) return kNo;
    double K;
    if (!ShownNumber(key, FIELD_STRIKE_PRICE, K)) K = kNo;
    CString code;
    key.GetFieldString(FIELD_WARRANT_TYPE_CODE, code, 0);
    const int warrantType = TypeOfCode(code);
    if (warrantType < 0) return kNo;
    std::vector<double> own = params;
    if (own.empty()) own.push_back(kNo);
    if (own[0] == kNo) {
      CString ignored;
      own[0] = WarrantFieldString(key, U, FIELD_VOLATILITY, {}, ignored, mode, true);
    }
    const double v = CalcWarrantFieldData(f, &key, U, warrantType, K, 0.0, r, own, text);
    if (v == kNo) text = "--";
    return v;
  };

  switch (int(f)) {
    case FIELD_VOLATILITY: {
      double v = kNo;
      bool fromData = true;
      if (!params.empty()) {
        v = params[0];
        fromData = false;
      } else if (!keyData) {
        v = VolatilityByInfoData(FIELD_VOLATILITY, &key, text);
      } else if (U != nullptr) {
        if (!ShownNumber(*U, FIELD_UNDERLYING_VOLATILITY, v)) v = kNo;
      } else if (!TextFieldNumber(key, FIELD_UNDERLYING_VOLATILITY, v)) {
        v = kNo;
      }
      if (fromData && v > kUnreasonableVolatility) WarnUnreasonable(v);
      text = "--";
      if (!(v > 0) || !HasNumber(v)) return kNo;
      text.Format("%.2f", v * 100);
      return v;
    }
    case FIELD_INFO_VOLATILITY_1: case 262: case 263: case FIELD_INFO_VOLATILITY_4: {
      double v = kNo;
      if (!keyData) {
        v = VolatilityByInfoData(f, &key, text);
      } else if (!TextFieldNumber(U != nullptr ? *U : key, f, v)) {
        v = kNo;
      }
      text = "--";
      if (v == kNo) return kNo;
      if (v > 0) text.Format("%.2f", v * 100);
      return v;
    }
    case FIELD_INNER_VALUE: case FIELD_TIME_VALUE:
    case FIELD_DELTA: case FIELD_GAMMA: case FIELD_THETA: case FIELD_VEGA:
    case FIELD_IMPLIED_VOLATILITY: case FIELD_THEORY_PRICE: case FIELD_RHO:
    case FIELD_EFFECTIVE_LEVERAGE: case FIELD_BID_IMPLIED_VOLATILITY: case FIELD_ASK_IMPLIED_VOLATILITY:
    case FIELD_GAIN_PROFIT_RATE: case 461: case 476:
      if (params.size() < 3) {
        const double v = key.GetDoubleFieldString(f, text);
        if (v == kNo) text = "--";
        return v;
      }
      return local();
    case FIELD_UNDERLYING_PRICE: case FIELD_269: case FIELD_270:
    case FIELD_WARRANT_INFO_PRICE: case FIELD_INFO_PRICE_DISTANCE: case 424: case 425:
      return local();
    case FIELD_MONEYNESS: {
      if (U == nullptr || MultiWarrant(key)) return kNo;
      double S, K;
      if (!ShownNumber(*U, FIELD_LAST_PRICE, S) || !(S > 0)) {
        if (!ShownNumber(*U, FIELD_REF_PRICE, S)) return kNo;
      }
      if (!(S > 0) || !ShownNumber(key, FIELD_STRIKE_PRICE, K) || !(K > 0)) return kNo;
      const bool call = IsCallIn(key, kWarrantGroup);
      return Shown(call ? (S - K) * 100 / K : (K - S) * 100 / K, "%.2f", text);
    }
    case FIELD_INTRINSIC_VALUE: return IntrinsicPerContract(key, U, text);
    case FIELD_VOL_MINUS_IV: {
      if (U == nullptr) return kNo;
      CString shown;
      const double v = WarrantFieldString(key, U, FIELD_VOLATILITY, {}, shown, mode, true);
      if (!(v > 0) || !HasNumber(v)) return kNo;
      CString ivText;
      const double iv = WarrantFieldString(key, U, FIELD_IMPLIED_VOLATILITY, {v}, ivText, mode, true);
      const double result = VolatilityLessImplied(v, iv, ivText, text);
      if (result == kNo) text = "--";
      return result;
    }
    case FIELD_PREMIUM: {
      if (!CWarrantCalcEngine::IsWarrantSymbol(type, sub) || U == nullptr) return kNo;
      double P, ratio, K, S;
      if (!ShownNumber(key, FIELD_LAST_PRICE, P) || !ShownNumber(key, FIELD_EXERCISE_RATIO, ratio) ||
          !ShownNumber(key, FIELD_STRIKE_PRICE, K) || !ShownNumber(*U, FIELD_LAST_PRICE, S))
        return kNo;
      if (ratio == 0 || S == 0) return kNo;
      CString code;
      key.GetFieldString(FIELD_WARRANT_TYPE_CODE, code, 0);
      double value;
      if (code.CompareNoCase("C") == 0 || code.CompareNoCase("U") == 0)
        value = (P / ratio + K) - S;
      else if (code.CompareNoCase("P") == 0 || code.CompareNoCase("B") == 0)
        value = S - (K - P / ratio);
      else
        return kNo;
      return Shown(value / S * 100, "%.2f", text);
    }
    default: return kNo;
  }
}

double zustock::detail::OptFieldString(const FieldKey& key, const FieldKey* U, Field f,
                                       const std::vector<double>& params, CString& text, int mode) {
  text = "--";
  int seriesGroup;
  switch (key.GetSymbolType()) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES: case SYMBOL_TYPE_OPTION_7: case SYMBOL_TYPE_FUTURES_13:
    case SYMBOL_TYPE_OPTION_14: case SYMBOL_TYPE_FUTURES_18: case SYMBOL_TYPE_OPTION_19:
      seriesGroup = kOptionSeriesGroup;
      break;
    case SYMBOL_TYPE_EXCHANGE_OPTION: case SYMBOL_TYPE_OPTION_10: seriesGroup = kOptionTermsGroup; break;
    default: return kNo;
  }
  const double r = COptCalcEngine::GetRisklessRData();
  switch (int(f)) {
    case FIELD_DELTA: case FIELD_GAMMA: case FIELD_THETA: case FIELD_VEGA:
    case FIELD_IMPLIED_VOLATILITY: case FIELD_THEORY_PRICE: case FIELD_RHO:
    case FIELD_EFFECTIVE_LEVERAGE: case FIELD_BID_IMPLIED_VOLATILITY: case FIELD_ASK_IMPLIED_VOLATILITY:
    case FIELD_GAIN_PROFIT_RATE: {
      const double v = key.GetDoubleFieldString(f, text);
      if (v == kNo) text = "--";
      return v;
    }
    case FIELD_INNER_VALUE: case FIELD_TIME_VALUE: {
      const double v = key.GetDoubleFieldString(f, text);
      if (v == kNo) {
        text = "--";
        return v;
      }
      text.Format("%.2f", v);
      return v;
    }
    case FIELD_VOLATILITY: {
      const long v = key.GetField(FIELD_VOLATILITY);
      if (v == NO_VALUE || v < 1) return kNo;
      key.attr.GetFieldString(FIELD_VOLATILITY, v, text, mode);
      return double(v);
    }
    case FIELD_INFO_VOLATILITY_1: case 262: case 263: case FIELD_INFO_VOLATILITY_4: {
      double v;
      if (!TextFieldNumber(key, f, v) || !(v > 0)) {
        text = "--";
        return kNo;
      }
      text.Format("%.2f", v * 100);
      return v;
    }
    case FIELD_INTRINSIC_VALUE: return IntrinsicPerContract(key, U, text);
    case FIELD_UNDERLYING_PRICE: case FIELD_269: case FIELD_270: {
      if (U == nullptr) return kNo;
      const double K = std::atof(Attr(key, kOptionTermsGroup, kStrike));
      CString code;
      key.GetFieldString(FIELD_PRODUCT_CODE, code, 0);
      const int optionType = TypeOfCode(Attr(key, kOptionTermsGroup, kSide));
      if (optionType < 0) return kNo;
      const double dividend = COptCalcEngine::GetOptionDPS(code, std::atoi(Attr(key, seriesGroup, kOptionMonth)),
                                                          std::atoi(Attr(key, seriesGroup, kOptionExpiry)));
      double sigma;
      if (!ShownNumber(*U, FIELD_UNDERLYING_VOLATILITY, sigma)) sigma = kNo;
      return CalcOptFieldData(f, &key, U, optionType, K, dividend, r, {sigma}, text);
    }
    case FIELD_VOL_MINUS_IV: {
      if (U == nullptr) return kNo;
      CString shown;
      if (U->GetFieldString(FIELD_UNDERLYING_VOLATILITY, shown, 0) == NO_VALUE || shown.IsEmpty() || shown == "--")
        return kNo;
      const double v = std::atof(shown);
      if (!(v > 0)) return kNo;
      CString ivText;
      const double iv = OptFieldString(key, U, FIELD_IMPLIED_VOLATILITY, {v}, ivText, mode);
      const double result = VolatilityLessImplied(v, iv, ivText, text);
      if (result == kNo) text = "--";
      return result;
    }
    case FIELD_WARRANT_INFO_PRICE: {
      const double v = key.GetServerStockInfoString(f, text);
      if (TruncatedOrNoValue(v) == NO_VALUE || text == "--") {
        text = "--";
        return kNo;
      }
      return std::atof(text);
    }
    default: (void)params; return kNo;
  }
}

long zustock::detail::OptInnerValueFieldString(const FieldKey& key, Field f, bool call, const FieldKey* U,
                                               CString& text, long strike, bool fromAttr) {
  text = "--";
  if (key.GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION || U == nullptr) return NO_VALUE;
  if (f != FIELD_TICK_TIME && f != FIELD_LAST_PRICE) return NO_VALUE;
  if (fromAttr) {
    // Terms without a side are neither a call nor a put.
    if (Attr(key, kOptionTermsGroup, kSide).IsEmpty()) return NO_VALUE;
    call = IsCallIn(key, kOptionTermsGroup);
  }
  if (strike == NO_VALUE) strike = std::atol(Attr(key, kOptionTermsGroup, kStrike));
  if (strike == 0 || strike == NO_VALUE) return NO_VALUE;
  if (f == FIELD_TICK_TIME) {
    const long v = U->GetField(FIELD_TICK_TIME);
    key.attr.GetFieldString(FIELD_TICK_TIME, v, text, 0);
    return v;
  }
  const long S = U->GetField(FIELD_LAST_PRICE);
  if (S == 0 || S == NO_VALUE) return NO_VALUE;
  // The same intrinsic value as field 114 shows, with an explicit side.
  return key.GetInnerValueFieldString(FIELD_LAST_PRICE, text, call ? 1 : 0, int(strike), U);
}

long zustock::detail::OptTimeValueFieldString(const FieldKey& key, CString& text, long intrinsic, int decimals) {
  text = "--";
  if (key.GetSymbolType() != SYMBOL_TYPE_EXCHANGE_OPTION || intrinsic == NO_VALUE) return NO_VALUE;
  const long p = key.GetField(FIELD_LAST_PRICE);
  if (p == 0 || p == NO_VALUE) return NO_VALUE;
  const long tv = p - intrinsic;
  // Written from this key's scale with the decimals asked for: more
  // decimals than the key has add zeros instead of dividing by 10^-n.
  FormatScaledTruncated(tv, key.GetDecimalPt(), intrinsic != 0 ? decimals : 0, text);
  return tv;
}

long zustock::detail::OptVolatilityString(const CStockAttr& key, long value, CString& text, int which, int mode) {
  if (value == NO_VALUE) return value;
  key.GetFieldString(which != 0 ? FIELD_VOLATILITY : FIELD_DELTA, value, text, mode == 1 ? 1 : 0);
  return value;
}

void zustock::detail::TheoryPriceString(const CStockAttr& key, long value, CString& text, int mode) {
  key.GetFieldString(FIELD_THEORY_PRICE, value, text, mode);
}
