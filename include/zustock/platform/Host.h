#pragma once
// Services the host application supplies to the library: window message
// posting, message boxes and string resources. The library runs inside
// the host and never owns a window of its own; with no host registered,
// posting fails, a message box does not block and is answered IDNO, and
// no string resource has a text.
#include <functional>

#include "zustock/Export.h"
#include "zustock/Types.h"

class CString;

// Message box styles and answers, with the host platform's values.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Each pointer may be null: that service then behaves as with no host.
// The functions are called on the caller's thread.
struct ZuHostServices {
  // Posts a message to a host window; true when queued.
  bool (*postMessage)(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Shows a message box and answers IDYES, IDNO, IDOK or IDCANCEL.
  int (*messageBox)(HWND hWnd, const char* text, const char* caption, UINT type);
  // Fills out with string resource id; false when the host has none.
  bool (*loadString)(UINT id, CString& out);
};

// Registers the host's services (copied; null restores the defaults).
ZUSTOCK_API void zuStockSetHostServices(const ZuHostServices* services);

// Library-side calls; each goes to the host's service or its default.
ZUSTOCK_API bool ZuPostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
ZUSTOCK_API int ZuMessageBox(HWND hWnd, const char* text, const char* caption, UINT type);
ZUSTOCK_API bool ZuLoadString(UINT id, CString& out);

// Where the texts of message boxes that no host answers go (the logging
// layer sets it; default: dropped). Called with "caption: text".
ZUSTOCK_API void ZuSetUnansweredMessageHook(std::function<void(const char*)> hook);
