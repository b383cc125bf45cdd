#pragma once
// Technical-analysis series records: a 32-bit date and 1 to 4 doubles.
// An array of TAData points at records of one kind. Natural alignment.
#include <cstdint>

struct TAData {
  int32_t m_nDate;  // YYYYMMDD
};
struct TAData_1 : TAData {
  double m_dValue[1];
};
struct TAData_2 : TAData {
  double m_dValue[2];
};
struct TAData_3 : TAData {
  double m_dValue[3];
};
struct TAData_4 : TAData {
  double m_dValue[4];
};
static_assert(sizeof(TAData_1) == 16 && sizeof(TAData_2) == 24 && sizeof(TAData_3) == 32 && sizeof(TAData_4) == 40);
