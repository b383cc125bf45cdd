/*
 * Hands out ZUSTOCK_VERSION_STRING through a function with C linkage.
 */
#include "zustock/Version.h"

extern "C" const char* zuStockVersion() { return ZUSTOCK_VERSION_STRING; }
