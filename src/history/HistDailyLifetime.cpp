/*
 * Frees a key's past-day objects and nulls its pointers, so repeating the call does no harm.
 */
#include "history/HistDaily.h"
#include "history/History.h"

namespace zustock::detail {

void DeleteHistDaily(PastDay& past) {
  delete past.day;
  past.day = nullptr;
  delete past.ta;
  past.ta = nullptr;
}

}  // namespace zustock::detail
