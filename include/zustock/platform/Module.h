#pragma once
// The library's own folder: the root of its "Log" folder and of its
// "User/Data/StockDat" stores.
#include "zustock/Export.h"
#include "zustock/platform/CString.h"

// The folder of the loaded library file (for a program linking the
// library's objects directly, the program's folder). The environment
// variable ZUSTOCK_HOME, read on every call, overrides it. Paths use '/'
// and come without a trailing slash; the root folder is "/". Empty when
// the folder cannot be found.
ZUSTOCK_API CString GetModuleFolder();

// The full path of the library file; with ZUSTOCK_HOME set, its file name
// in that folder. Empty when it cannot be found.
ZUSTOCK_API CString GetModuleFilePath();
