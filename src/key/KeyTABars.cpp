// The key's minute bars built from a trade series, forwarded to the TA
// operations.
#include "key/KeyTA.h"

namespace ta = zustock::detail;
using ta::TAViewOf;

int CTAStockKey::GetNewMinTickData(int tickId, FrequencyType f, ZUMinTick*& out, bool full) {
  return ta::GetNewMinTickData(TAViewOf(*this, Parts()), tickId, f, out, full);
}

int CTAStockKey::GetMinTickData_1(int tickIndex, long barSec, long start, long end, long nextStart, long nextEnd,
                                  ZUMinTick* out, int* tickPos, long* lastPrice, long* volumeBase) {
  return ta::GetMinTickData_1(TAViewOf(*this, Parts()), tickIndex, barSec, start, end, nextStart, nextEnd, out,
                              tickPos, lastPrice, volumeBase);
}
