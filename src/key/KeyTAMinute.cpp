// The key's engine-merged minute bars and the day's bar count, forwarded to
// the TA operations.
#include "key/KeyTA.h"

namespace ta = zustock::detail;
using ta::TAOf;

void CTAStockKey::UpdateMinTickData(FrequencyType f) { ta::UpdateMinTickData(TAOf(*this, Parts()).View(), f); }

std::vector<ZUMinTick> CTAStockKey::GetMinTickData(FrequencyType f) {
  return ta::GetMinTickData(TAOf(*this, Parts()).View(), f);
}

int CTAStockKey::GetTradeTimeSize(int& sections, long barSec, CUIntArray& starts, CUIntArray& ends) {
  return ta::GetTradeTimeSize(TAOf(*this, Parts()).View(), sections, barSec, starts, ends);
}

void CTAStockKey::GrowthBuf(CStockKey::MinTick_K& buffer, FreqType ft) const {
  ta::GrowthBuf(TAOf(*this, Parts()).View(), buffer, ft);
}

void CTAStockKey::GrowthBuf(CStockKey::MinTick_L2& buffer, FreqType ft) const {
  ta::GrowthBuf(TAOf(*this, Parts()).View(), buffer, ft);
}
