// The key's engine-merged minute bars and the day's bar count, forwarded to
// the TA operations.
#include "key/KeyTA.h"

namespace ta = zustock::detail;
using ta::TAViewOf;

// Returns nothing, so a caller cannot tell from this call whether the bars changed.
void CTAStockKey::UpdateMinTickData(FrequencyType f) { ta::UpdateMinTickData(TAViewOf(*this, Parts()), f); }

// The bars are returned by value, so the caller's vector is its own.
std::vector<ZUMinTick> CTAStockKey::GetMinTickData(FrequencyType f) {
  return ta::GetMinTickData(TAViewOf(*this, Parts()), f);
}

int CTAStockKey::GetTradeTimeSize(int& sections, long barSec, CUIntArray& starts, CUIntArray& ends) {
  return ta::GetTradeTimeSize(TAViewOf(*this, Parts()), sections, barSec, starts, ends);
}

// Const only in its signature: the view is built over the key with const cast away, so this call
// can still register frequencies.
void CTAStockKey::GrowthBuf(CStockKey::MinTick_K& buffer, FreqType ft) const {
  ta::GrowthBuf(TAViewOf(*this, Parts()), buffer, ft);
}

void CTAStockKey::GrowthBuf(CStockKey::MinTick_L2& buffer, FreqType ft) const {
  ta::GrowthBuf(TAViewOf(*this, Parts()), buffer, ft);
}
