#include "attr/ExtAttrText.h"

#include <cctype>
#include <cstring>

namespace zustock::detail {

int ParseExtAttrText(const char* text, const char* name, CString& value) {
  value.Empty();
  if (!text || !*text || !name || !*name) return 0;
  // Only the first occurrence is tried, and it must start a name: so
  // "SubKind='x' Kind='y'" has no Kind.
  const char* p = std::strstr(text, name);
  if (!p) return 0;
  if (p > text) {
    const unsigned char before = static_cast<unsigned char>(p[-1]);
    if (std::isalnum(before) || before == '_') return 0;
  }
  p += std::strlen(name);
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p != '=') return 0;
  ++p;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char quote = *p;
  if (quote != '\'' && quote != '"') return 0;
  const char* start = p + 1;
  const char* end = std::strchr(start, quote);
  if (!end) return 0;
  value = CString(start, int(end - start));
  return 1;
}

}  // namespace zustock::detail
