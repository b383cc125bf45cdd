#pragma once
// CGuaranteeCalcEngine: the margin (guarantee money) an order needs, for a
// futures contract, a two-leg futures combination and an option order. The
// rates come from the margin schedule, info table 12 (the host adds it with
// CStockKey::AddInfoData), looked up by the contract's product code (field
// 184); prices come from the keys, with static reference data behind them.
// Static operations only, called on the host's thread; none throws.
//
// Schedule rows, columns counted from 0: 0 product code (case ignored), 2
// contract multiplier. Futures rows: 5 the margin per contract (bool
// false), 7 the other margin per contract (bool true); "S" in column 10
// marks a percentage row whose column 11 is the rate in percent of the
// contract value. Option rows: 5 the risk margin A, 6 the minimum margin B
// (amounts per contract, or percents of the underlying's value on a row
// whose column 9 is "S").
#include "zustock/Export.h"
#include "zustock/platform/CString.h"

class CStockKey;

// DO NOT CHANGE THESE VALUES: the host passes them as numbers.
enum JT_OFFSET : int {
  JT_OFFSET_OPEN = 0,   // any value but 1 opens a position
  JT_OFFSET_CLOSE = 1,  // the order closes a position: no margin
};
enum JT_BS : int {
  JT_BS_BUY = 'B',
  JT_BS_SELL = 'S',
};
enum JT_PT : int {
  JT_PT_GIVEN = 0,   // a buyer's cost uses the price the caller passes
  JT_PT_MARKET = 4,  // any value but 0: the option's current price (GetFitPrice)
};

class ZUSTOCK_API CGuaranteeCalcEngine {
 public:
  // The margin of qty contracts: the fixed margin of the first schedule row
  // of the contract's product (column 7 when alt, else 5), or the rate of a
  // percentage row times the contract value at the current price. -1.0
  // when no row gives one (also for a null contract or no price).
  static double CalcGuaranteeMoneyFutures(const CStockKey* contract, bool alt, double qty);
  // As above for a combination of the legs firstLeg and secondLeg (symbol
  // ids): a percentage row values the combination at the higher of the two
  // legs' current prices, read through temporary keys.
  static double CalcGuaranteeMoneyFuturesM(const CStockKey* contract, const CString& firstLeg,
                                           const CString& secondLeg, bool alt, double qty);
  // The margin of an option order of qty contracts at premium `price`:
  // 0.0 for a closing order and wherever an input is missing (option key,
  // strike, call/put kind, the underlying or its price); -1.0 for a side
  // other than buy or sell on a percentage row.
  static double CalcGuaranteeMoneyOption(const CStockKey* option, const CStockKey* underlying, JT_OFFSET offset,
                                         JT_BS bs, JT_PT pt, double qty, double price);
  // The key's current price in price units: its last price, else its
  // reference price, else the info service's field 179. 0.0 for a null key.
  static double GetFitPrice(const CStockKey* key, JT_BS bs);

 private:
  static long GetFitPriceLong(const CStockKey* key, JT_BS bs, int& decimalPoint);
  static long GetDecimalBase(const CStockKey* key, int decimalPoint);
  static int GetNewStockKey(const CString& id, CStockKey** out, bool addQuote, const CString& appID);
  static double GetPriceNow(const CStockKey* key, const CString& id, CString* text);
  static double Str2Dbl(const CString& text);
};
