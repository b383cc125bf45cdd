#pragma once
// The calculators over views of keys (fields/FieldKey.h): the warrant,
// option and margin engines' operations that read live keys, and the
// derivative field strings. The engines' public operations and CStockKey's
// of the same names (src/key) forward here; a null view stands for a null
// key.
#include <functional>
#include <vector>

#include "fields/FieldKey.h"
#include "zustock/GuaranteeCalcEngine.h"
#include "zustock/WarrantData.h"

namespace zustock::detail {

// ---- warrant engine (as CWarrantCalcEngine's operations) --------------------
bool CalcWarrantData(const FieldKey* warrant, const FieldKey* underlying, int type, double strike, double riskless,
                     const std::vector<double>& params, WarrantData& w);
double CalcWarrantFieldData(Field field, const FieldKey* warrant, const FieldKey* underlying, int type, double strike,
                            double unused, double riskless, const std::vector<double>& params, CString& text);
int WarrantRemDay(const FieldKey* key, int& days);
double WarrantRisklessRate(const FieldKey* underlying);
double WarrantExchangeRate(const FieldKey* underlying);
double VolatilityByInfoData(int field, const FieldKey* key, CString& text);

// ---- option engine (as COptCalcEngine's operations) -------------------------
bool CalcOptData(const FieldKey* option, const FieldKey* underlying, int type, double strike, double dividend,
                 double riskless, const std::vector<double>& params, WarrantData& w);
double CalcOptFieldData(Field field, const FieldKey* option, const FieldKey* underlying, int type, double strike,
                        double dividend, double riskless, const std::vector<double>& params, CString& text);
int CalcOptGreek(const FieldKey* underlying, const FieldKey* option, double& out, Field field, int type, double K,
                 double q, double r, const std::vector<double>& params);
int OptRemDay(const FieldKey* option, int& days);

// ---- margin engine (as CGuaranteeCalcEngine's operations) -------------------
// The current price of a temporary key of a leg (symbol id), set up with
// its quote and database block 2; false when no key can be made for it.
using LegPrice = std::function<bool(const CString& id, double& price)>;
double FuturesMargin(const FieldKey* contract, bool alt, double qty);
double FuturesPairMargin(const FieldKey* contract, const CString& firstLeg, const CString& secondLeg, bool alt,
                         double qty, const LegPrice& legPrice);
double OptionMargin(const FieldKey* option, const FieldKey* underlying, JT_OFFSET offset, JT_BS bs, JT_PT pt,
                    double qty, double price);
double FitPrice(const FieldKey* key, JT_BS bs);
long FitPriceLong(const FieldKey* key, int& decimalPoint);
long DecimalBase(const FieldKey* key, int decimalPoint);
double PriceNow(const FieldKey* key, const CString& id, CString* text);
double TextToDouble(const CString& text);
// Fields 272 and 273: the margin of one contract sold (272) or bought
// (273) as the margin engine gives it for the key itself (an option's
// against its companion); NO_VALUE for a symbol type without a margin or
// when the schedule has none.
long MarginOfOneContract(const FieldKey& key, Field f);

// ---- derivative field strings (as CStockKey's operations) ------------------
double WarrantFieldString(const FieldKey& key, const FieldKey* underlying, Field f, const std::vector<double>& params,
                          CString& text, int mode, bool keyData);
double OptFieldString(const FieldKey& key, const FieldKey* underlying, Field f, const std::vector<double>& params,
                      CString& text, int mode);
long OptInnerValueFieldString(const FieldKey& key, Field f, bool call, const FieldKey* underlying, CString& text,
                              long strike, bool fromAttr);
long OptTimeValueFieldString(const FieldKey& key, CString& text, long intrinsic, int decimals);
long OptVolatilityString(const CStockAttr& key, long value, CString& text, int which, int mode);
void TheoryPriceString(const CStockAttr& key, long value, CString& text, int mode);

}  // namespace zustock::detail
