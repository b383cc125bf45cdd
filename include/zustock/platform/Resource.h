#pragma once
// Resources built into the library: byte blocks found by type and id,
// such as the built-in tick-size table ("TEXTFILE", 1001). A source file
// registers one with a static ZuResourceRegistrar:
//   static const ZuResourceRegistrar kTable("TEXTFILE", 1001, kText, sizeof kText - 1);
#include <cstddef>

#include "zustock/Export.h"
#include "zustock/platform/WinTypes.h"

// Finds resource (type, id): true with *data and *size set (the bytes stay
// owned by the library, valid for its lifetime); false, outputs untouched,
// when there is none. Types compare exactly.
ZUSTOCK_API bool ZuFindResource(const char* type, int id, const char** data, size_t* size);

// The handle of the library's own module, for callers that pass one along
// (never null).
ZUSTOCK_API HINSTANCE ZuGetModuleInstance();

struct ZUSTOCK_API ZuResourceRegistrar {
  // type and data must outlive the library (string literals, static arrays).
  // A later registration of the same type and id replaces the earlier.
  ZuResourceRegistrar(const char* type, int id, const char* data, size_t size);
};
