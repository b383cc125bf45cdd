/*
 * Looks up one value in an ini-style text and hands it out as a C string. ZUSGetUserExtraValue
 * builds the path from the module folder, reads the whole file and gives its text to
 * FindUserSetting, which scans line by line and stops at the first match. No text is kept here
 * between calls. Exceptions end in ZUSGetUserExtraValue and look to its caller like an absent
 * setting.
 */
#include "engine/UserSettings.h"

#include <algorithm>
#include <cstring>

#include "engine/FileUtil.h"
#include "zustock/platform/Module.h"

namespace zustock::detail {

namespace {

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only ASCII A-Z, whatever the locale; bytes of multi-byte characters must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool FindUserSetting(std::string_view text, std::string_view section, std::string_view key, std::string& value) {
  std::string_view wantSection = Trim(section);
  std::string_view wantKey = Trim(key);
  // An empty wanted section starts out matched, because its settings stand before any header.
  bool inSection = wantSection.empty();
  while (!text.empty()) {
    size_t lf = text.find('\n');
    std::string_view line = Trim(text.substr(0, lf));
    // Without a final LF the rest of the text is the last line, and removing all of it ends the
    // loop.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      // For "[Chart] x" the bracket is at 6, so substr(1, 5) gives "Chart". The emptiness test
      // keeps a later "[]" from reopening the unnamed section. A named section that appears twice
      // is searched in both places.
      inSection = EqualIgnoringCase(Trim(line.substr(1, close - 1)), wantSection) && !wantSection.empty();
      continue;
    }
    if (!inSection) continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (!EqualIgnoringCase(Trim(line.substr(0, equals)), wantKey)) continue;
    // Only the first '=' splits the line, so "k = a=b" gives "a=b".
    value.assign(Trim(line.substr(equals + 1)));
    return true;
  }
  return false;
}

std::string UserSettingsPath() {
  std::string root = GetModuleFolder().str();
  if (root.empty()) return {};
  return JoinPath(root, "User/Settings.ini");
}

}  // namespace zustock::detail

namespace {

// A settings file is a few lines; a huge one is not read.
constexpr size_t kMaxSettingsBytes = size_t(1) << 20;

}  // namespace

int ZUSGetUserExtraValue(const char* section, const char* key, char* buffer, int size) {
  if (!key || !buffer || size < 1) return 0;
  // Emptied before any lookup, so that each early return below leaves a valid empty string.
  buffer[0] = '\0';
  try {
    std::string path = zustock::detail::UserSettingsPath();
    if (path.empty()) return 0;
    std::string text;
    if (zustock::detail::ReadWholeFile(path, text, kMaxSettingsBytes) != zustock::detail::ReadResult::kRead) {
      return 0;
    }
    std::string value;
    if (!zustock::detail::FindUserSetting(text, section ? section : "", key, value)) return 0;
    // One byte is kept for the NUL: with size 4, "12345" is cut to "123" and the call still
    // returns 1.
    size_t length = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return 1;
  } catch (...) {
    buffer[0] = '\0';
    return 0;
  }
}
