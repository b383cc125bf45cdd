// The warrant, option and margin engines' operations on live keys,
// forwarded to the calculators over the keys' views.
#include <memory>

#include "calc/KeyCalculators.h"
#include "key/KeyFieldsView.h"
#include "zustock/OptCalcEngine.h"
#include "zustock/WarrantCalcEngine.h"

namespace calc = zustock::detail;
using View = zustock::detail::UnderlyingView;

// ---- warrant engine ---------------------------------------------------------

bool CWarrantCalcEngine::CalcWarrantData(const CStockKey* pWarrant, const CStockKey* pUnderlying, int type,
                                         double strike, double, double riskless, const std::vector<double>& params,
                                         WarrantData& data) {
  return calc::CalcWarrantData(View(pWarrant).get(), View(pUnderlying).get(), type, strike, riskless, params, data);
}

double CWarrantCalcEngine::CalcWarrantFieldData(Field field, const CStockKey* pWarrant, const CStockKey* pUnderlying,
                                                int type, double strike, double unused, double riskless,
                                                const std::vector<double>& params, CString& text) {
  return calc::CalcWarrantFieldData(field, View(pWarrant).get(), View(pUnderlying).get(), type, strike, unused,
                                    riskless, params, text);
}

int CWarrantCalcEngine::GetRemDay(const CStockKey* pKey, int& days) {
  return calc::WarrantRemDay(View(pKey).get(), days);
}

double CWarrantCalcEngine::GetRisklessRData(const CStockKey*, CStockKey* pUnderlying) {
  return calc::WarrantRisklessRate(View(pUnderlying).get());
}

double CWarrantCalcEngine::GetExchangeRate(const CStockKey*, const CStockKey* pUnderlying) {
  return calc::WarrantExchangeRate(View(pUnderlying).get());
}

double CWarrantCalcEngine::GetVolatilityFieldDataByInfoData(int field, const CStockKey* pKey, const CStockKey*,
                                                            CString& text) {
  return calc::VolatilityByInfoData(field, View(pKey).get(), text);
}

// ---- option engine ----------------------------------------------------------

bool COptCalcEngine::CalcOptData(const CStockKey* pOption, const CStockKey* pUnderlying, int type, double strike,
                                 double dividend, double riskless, const std::vector<double>& params,
                                 WarrantData& data) {
  return calc::CalcOptData(View(pOption).get(), View(pUnderlying).get(), type, strike, dividend, riskless, params,
                           data);
}

double COptCalcEngine::CalcOptFieldData(Field field, const CStockKey* pOption, const CStockKey* pUnderlying, int type,
                                        double strike, double dividend, double riskless,
                                        const std::vector<double>& params, CString& text) {
  return calc::CalcOptFieldData(field, View(pOption).get(), View(pUnderlying).get(), type, strike, dividend, riskless,
                                params, text);
}

int COptCalcEngine::CalcOptGreek(CStockKey* pUnderlying, CStockKey* pOption, double& out, Field field, int type,
                                 double strike, double q, double r, const std::vector<double>& params) {
  return calc::CalcOptGreek(View(pUnderlying).get(), View(pOption).get(), out, field, type, strike, q, r, params);
}

int COptCalcEngine::GetRemDay(CStockKey* pOption, int& days) { return calc::OptRemDay(View(pOption).get(), days); }

// ---- margin engine ----------------------------------------------------------

double CGuaranteeCalcEngine::CalcGuaranteeMoneyFutures(const CStockKey* contract, bool alt, double qty) {
  return calc::FuturesMargin(View(contract).get(), alt, qty);
}

double CGuaranteeCalcEngine::CalcGuaranteeMoneyFuturesM(const CStockKey* contract, const CString& firstLeg,
                                                        const CString& secondLeg, bool alt, double qty) {
  // Each leg's price is read through a temporary key of its own.
  auto legPrice = [contract](const CString& id, double& price) {
    CStockKey* raw = nullptr;
    const int made = GetNewStockKey(id, &raw, true, contract->GetAppID());
    const std::unique_ptr<CStockKey> leg(raw);
    if (!made) return false;
    leg->UpdateDBData(DBType(2), CString());
    leg->UpdateQuote();
    price = calc::PriceNow(View(leg.get()).get(), CString(), nullptr);
    return true;
  };
  return calc::FuturesPairMargin(View(contract).get(), firstLeg, secondLeg, alt, qty, legPrice);
}

double CGuaranteeCalcEngine::CalcGuaranteeMoneyOption(const CStockKey* option, const CStockKey* underlying,
                                                      JT_OFFSET offset, JT_BS bs, JT_PT pt, double qty,
                                                      double price) {
  return calc::OptionMargin(View(option).get(), View(underlying).get(), offset, bs, pt, qty, price);
}

double CGuaranteeCalcEngine::GetFitPrice(const CStockKey* key, JT_BS bs) {
  return calc::FitPrice(View(key).get(), bs);
}

long CGuaranteeCalcEngine::GetFitPriceLong(const CStockKey* key, JT_BS, int& decimalPoint) {
  return calc::FitPriceLong(View(key).get(), decimalPoint);
}

long CGuaranteeCalcEngine::GetDecimalBase(const CStockKey* key, int decimalPoint) {
  return calc::DecimalBase(View(key).get(), decimalPoint);
}

int CGuaranteeCalcEngine::GetNewStockKey(const CString& id, CStockKey** out, bool addQuote, const CString& appID) {
  if (id.IsEmpty()) return 0;
  std::unique_ptr<CStockKey> key;
  try {
    key.reset(new CStockKey());
  } catch (...) {
    return 0;
  }
  if (!key->Setup(id, addQuote ? 1 : 0, nullptr, appID, 1, false)) return 0;
  if (out) *out = key.release();
  return 1;
}

double CGuaranteeCalcEngine::GetPriceNow(const CStockKey* key, const CString& id, CString* text) {
  return calc::PriceNow(View(key).get(), id, text);
}

double CGuaranteeCalcEngine::Str2Dbl(const CString& text) { return calc::TextToDouble(text); }
