#pragma once
// The key's past-day objects. Their contents are unpacked from the
// engine's day blobs; a key holds at most one day.
#include <utility>
#include <vector>

#include "zustock/Types.h"

struct HistDailyData {
  int m_nFreq = 1;
  long m_nDate = 0;
};

struct HistDailyTAData {
  int m_nFreq = 1;
  long m_nDate = 0;
};
