#pragma once
// User settings: "<root>/User/Settings.ini", a text file of lines
//   [section]      starts a section (names compared ignoring case)
//   key=value      a setting; key and value trimmed of blanks, key
//                  compared ignoring case, the first match wins
//   ; or #         a comment line
// Settings before the first "[section]" line form the unnamed section, the
// one an empty section name asks for. CR before a line end is ignored.
#include <string>
#include <string_view>

// Copies the setting's text into buffer (NUL-terminated, cut to size - 1
// bytes) and returns 1. An absent setting, file or root folder empties the
// buffer and returns 0; a null key or buffer or a size below 1 returns 0
// and writes nothing. A null section means the unnamed section.
int ZUSGetUserExtraValue(const char* section, const char* key, char* buffer, int size);

namespace zustock::detail {

// The lookup of ZUSGetUserExtraValue over a file's text.
bool FindUserSetting(std::string_view text, std::string_view section, std::string_view key, std::string& value);

// "<root>/User/Settings.ini", or "" when the root folder is unknown.
std::string UserSettingsPath();

}  // namespace zustock::detail
