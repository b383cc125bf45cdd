// Fields 272 and 273 of GetFieldAdv: the margin engine's figures for one
// contract of the key itself. The sell margin of an option is valued at
// the option's own current price against its companion (the underlying).
#include "calc/KeyCalculators.h"
#include "engine/DataCheck.h"
#include "zustock/Codes.h"
#include "zustock/GuaranteeCalcEngine.h"

namespace zustock::detail {

long MarginOfOneContract(const FieldKey& key, Field f) {
  const bool sell = f == FIELD_MARGIN_SELL;
  double margin = -1.0;
  switch (key.GetSymbolType()) {
    case SYMBOL_TYPE_EXCHANGE_FUTURES:
    case SYMBOL_TYPE_FUTURES_13:
    case SYMBOL_TYPE_FUTURES_18:
      if (!sell) return NO_VALUE;
      [[fallthrough]];
    case SYMBOL_TYPE_FUTURES:
    case SYMBOL_TYPE_FUTURES_23:
      margin = FuturesMargin(&key, false, 1.0);
      break;
    case SYMBOL_TYPE_EXCHANGE_OPTION:
    case SYMBOL_TYPE_OPTION: {
      const JT_BS side = sell ? JT_BS_SELL : JT_BS_BUY;
      margin = OptionMargin(&key, key.GetRelatedStockKey(), JT_OFFSET_OPEN, side, JT_PT_MARKET, 1.0,
                            FitPrice(&key, side));
      break;
    }
    default:
      return NO_VALUE;
  }
  // -1 is the engine's "no schedule row applies".
  long v = NO_VALUE;
  if (margin == -1.0 || !CDataTypeConvert::DoubleToLong(margin, false, v)) return NO_VALUE;
  return v;
}

}  // namespace zustock::detail
