#pragma once
// The name='value' texts of the engine's extended attributes.
#include "zustock/platform/CString.h"

namespace zustock::detail {

// The value of name in an extended-attribute text: value is emptied first;
// 1 when the first occurrence of name starts a name and is followed (blanks
// aside) by '=' and a quoted value whose closing quote exists, 0 otherwise
// (also for an empty text or a null or empty name). Only the first
// occurrence is tried, so "SubKind='x' Kind='y'" has no Kind.
int ParseExtAttrText(const char* text, const char* name, CString& value);

}  // namespace zustock::detail
