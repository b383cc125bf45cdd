#pragma once
// The one version number of the library, its CMake package and the program.
// CMakeLists.txt reads the three numbers below as the project version, so a
// release changes them here and nowhere else.
#include "zustock/Export.h"

#define ZUSTOCK_VERSION_MAJOR 0
#define ZUSTOCK_VERSION_MINOR 2
#define ZUSTOCK_VERSION_PATCH 0

#define ZUSTOCK_VERSION_TEXT_(a, b, c) #a "." #b "." #c
#define ZUSTOCK_VERSION_TEXT(a, b, c) ZUSTOCK_VERSION_TEXT_(a, b, c)
// "MAJOR.MINOR.PATCH" of the headers being compiled.
#define ZUSTOCK_VERSION_STRING ZUSTOCK_VERSION_TEXT(ZUSTOCK_VERSION_MAJOR, ZUSTOCK_VERSION_MINOR, ZUSTOCK_VERSION_PATCH)
// One comparable number: MAJOR * 10000 + MINOR * 100 + PATCH (0.2.0 is 200).
#define ZUSTOCK_VERSION (ZUSTOCK_VERSION_MAJOR * 10000 + ZUSTOCK_VERSION_MINOR * 100 + ZUSTOCK_VERSION_PATCH)

// The version of the library actually loaded, "MAJOR.MINOR.PATCH" (static
// text, never null). A host built against other headers can compare it with
// ZUSTOCK_VERSION_STRING.
extern "C" ZUSTOCK_API const char* zuStockVersion();
