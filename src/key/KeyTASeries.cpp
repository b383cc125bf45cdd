// The key's minute technical-analysis series, forwarded to the TA
// operations.
#include "key/KeyTA.h"

namespace ta = zustock::detail;
using ta::TAViewOf;

// The series comes back through out, while the int is the operation's own result, passed on as it
// is.
int CTAStockKey::GetNewTAMinTickData(int valueType, int tickId, int* fieldIds, int kind, FrequencyType f,
                                     TAData** out) {
  return ta::GetNewTAMinTickData(TAViewOf(*this, Parts()), valueType, tickId, fieldIds, kind, f, out);
}

// The range and the next range are both passed on unchanged; nothing is checked or clamped here.
int CTAStockKey::GetTAMinTickData(int valueType, int kind, int tickId, int* fieldIds, int tickIndex, long barSec,
                                  long start, long end, long nextStart, long nextEnd, TAData* out, int* tickPos) {
  return ta::GetTAMinTickData(TAViewOf(*this, Parts()), valueType, kind, tickId, fieldIds, tickIndex, barSec,
                              start, end, nextStart, nextEnd, out, tickPos);
}

int CTAStockKey::CalcTAMinTickData(int valueType, int kind, int tickId, int tickPos, int* fieldIds, double* values) {
  return ta::CalcTAMinTickData(TAViewOf(*this, Parts()), valueType, kind, tickId, tickPos, fieldIds, values);
}

// The two unnamed ints stand where CalcTAMinTickData takes valueType and kind. They are ignored,
// so their values cannot change the result.
int CTAStockKey::CalcInOutMinTickData(int, int, int tickId, int tickPos, int* fieldIds, double* values) {
  return ta::CalcInOutMinTickData(TAViewOf(*this, Parts()), tickId, tickPos, fieldIds, values);
}

// The field ids are ignored as well as the first two ints, so a caller may pass null for them.
int CTAStockKey::CalcAvgInOutMinTickData(int, int, int tickId, int tickPos, int*, double* values) {
  return ta::CalcAvgInOutMinTickData(TAViewOf(*this, Parts()), tickId, tickPos, values);
}

// Needs no view: the result depends on the arguments alone, and the key is not touched. The
// unnamed long after the date is ignored.
void CTAStockKey::AddTAMinData(int kind, double* values, int index, long date, long, TAData* out) {
  ta::AddTAMinData(kind, values, index, date, out);
}
