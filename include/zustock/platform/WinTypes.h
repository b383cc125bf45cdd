#pragma once
// The host platform's extra integer and text-pointer names used by the
// class-library stand-ins. The engine's integer types (LONG, UINT, HWND…)
// come from zustock/Types.h.
#include "zustock/Types.h"

using WORD = unsigned short;
using DWORD = unsigned int;  // 32 bits, as on the host platform
using TCHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// An opaque iteration place in a map; null ends an iteration.
using POSITION = struct ZuPositionTag*;

// The handle of a module whose built-in resources can be loaded.
using HINSTANCE = struct ZuInstanceTag*;
using HMODULE = HINSTANCE;

// A wait without a time limit.
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
