/*
 * Reads the int at the start of a text, accumulating in a long long capped at one past INT_MAX:
 * that leaves room for INT_MIN exactly, while longer digit runs end at the int limits.
 */
#include "attr/LeadingNumber.h"

#include <cctype>
#include <climits>

namespace zustock::detail {

int LeadingInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;  // stays past the range, never overflows
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

}  // namespace zustock::detail
