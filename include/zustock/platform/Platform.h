#pragma once
// Every stand-in for the class library and the host platform in one include.
#include "zustock/platform/WinTypes.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"
#include "zustock/platform/Host.h"
