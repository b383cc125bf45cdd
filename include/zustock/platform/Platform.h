#pragma once
// Every stand-in for the class library and the host platform in one include.
#include "zustock/platform/WinTypes.h"
#include "zustock/platform/CString.h"
#include "zustock/platform/Collections.h"
#include "zustock/platform/Object.h"
#include "zustock/platform/Sync.h"
#include "zustock/platform/Time.h"
#include "zustock/platform/Module.h"
#include "zustock/platform/Host.h"
#include "zustock/platform/Resource.h"
