#pragma once
// Hand-made record bytes for the reader tests: values are put at literal
// offsets with plain byte copies, independently of the library's layouts.
#include <cstdint>
#include <cstring>

#include "zustock/Types.h"

namespace readers_test {

enum class K { I8, I16, I32, U32, F64, Text };

// One field of a fixture: record type, byte offset, stored kind, field id.
struct Case {
  int type;
  int offset;
  K kind;
  int field;
};

inline constexpr BYTE kBackground = 0x5A;

// A record filled with a background byte, so that a read at a wrong offset
// picks up background bytes and not the value.
struct Record {
  alignas(64) BYTE bytes[4096];
  Record() { std::memset(bytes, kBackground, sizeof bytes); }
};

// Puts a value that depends on the field at the offset and returns what a
// reader must give for it (for a text, the text's address).
inline double PutValue(BYTE* record, int offset, K kind, int field) {
  BYTE* p = record + offset;
  switch (kind) {
    case K::I8: {
      const int8_t v = int8_t(-1 - field % 100);
      std::memcpy(p, &v, 1);
      return v;
    }
    case K::I16: {
      const int16_t v = int16_t(-1000 - field);
      std::memcpy(p, &v, 2);
      return v;
    }
    case K::I32: {
      const int32_t v = -100000 - 7 * field;
      std::memcpy(p, &v, 4);
      return v;
    }
    case K::U32: {
      const uint32_t v = 0xF0000000u + uint32_t(field);
      std::memcpy(p, &v, 4);
      return v;
    }
    case K::F64: {
      const double v = -0.375 * field - 1e9;
      std::memcpy(p, &v, 8);
      return v;
    }
    case K::Text:
      p[0] = 'T';
      p[1] = 0;
      return double(reinterpret_cast<uintptr_t>(p));
  }
  return 0;
}

}  // namespace readers_test
