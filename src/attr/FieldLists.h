#pragma once
// Field lists written as the catalogue writes them ("6-11, 17, 48-50"),
// turned into lookup tables at compile time.
#include <array>
#include <cstdint>

#include "zustock/Field.h"

namespace zustock::detail {

// Every field id of the catalogue lies below this bound.
inline constexpr int kFieldLimit = kMaxFieldId + 1;

// Calls add(first, last) for each item of a list such as "6-11, 17".
// A malformed list stops compilation where it is used in a constant.
template <class Add>
constexpr void ForEachFieldRange(const char* list, Add add) {
  const char* p = list;
  while (*p != '\0') {
    while (*p == ' ' || *p == ',') ++p;
    if (*p == '\0') break;
    int first = 0;
    if (*p < '0' || *p > '9') throw "field list: digit expected";
    while (*p >= '0' && *p <= '9') first = first * 10 + (*p++ - '0');
    int last = first;
    if (*p == '-') {
      ++p;
      last = 0;
      if (*p < '0' || *p > '9') throw "field list: digit expected";
      while (*p >= '0' && *p <= '9') last = last * 10 + (*p++ - '0');
    }
    if (last < first || last >= kFieldLimit) throw "field list: bad range";
    add(first, last);
  }
}

// Membership of one field list.
class FieldSet {
 public:
  constexpr explicit FieldSet(const char* list) : m_bits{} {
    ForEachFieldRange(list, [this](int first, int last) {
      for (int f = first; f <= last; ++f) m_bits[size_t(f)] = true;
    });
  }
  constexpr bool Contains(int field) const { return field >= 0 && field < kFieldLimit && m_bits[size_t(field)]; }

 private:
  std::array<bool, kFieldLimit> m_bits;
};

// Volume fields whose texts of symbol type 12 may carry odd lots.
inline constexpr FieldSet kEmergingVolumeFields(
    "13, 22-26, 32-36, 51, 52, 72, 74, 101, 102, 106, 107, 163, 675-679, 685-689");
// Volume fields that the double-valued field string formats.
inline constexpr FieldSet kDoubleVolumeFields(
    "13, 22-26, 32-36, 51, 52, 72, 74, 101, 102, 106, 107, 163, 229, 675-679, 685-689, "
    "832-836, 842-846, 849, 855, 856, 858-860");

inline constexpr bool IsEmergingVolumeField(int field) { return kEmergingVolumeFields.Contains(field); }

}  // namespace zustock::detail
