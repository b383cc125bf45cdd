// Extended attributes: name='value' texts read once from the engine and
// cached in the key.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "attr/ExtAttrText.h"
#include "stockkey/KeyCore.h"

namespace zustock::detail {

int KeyCore::FillExtAttrCache() const {
  if (m_nExtAttrCount != -1 || m_pExtAttr) return 1;
  if (!fnGetSymbol()) return 0;
  ExtendedAttr* records = nullptr;
  int count = 0;
  if (!VQGetExtendedAttr(m_szSetupID, &records, &count)) {
    delete[] records;
    return 0;
  }
  m_pExtAttr = records;
  m_nExtAttrCount = count;
  return 1;
}

int KeyCore::ReadExtendAttr(ExtendedAttr** out, int& count) {
  if (!out) return 0;
  if (!FillExtAttrCache()) return 0;
  *out = m_pExtAttr;
  count = m_nExtAttrCount;
  return 1;
}

long KeyCore::GetExtendAttr(int id, CString& text) const {
  if (!FillExtAttrCache()) return NO_VALUE;
  if (m_nExtAttrCount < 1 || !m_pExtAttr) return NO_VALUE;
  for (int i = 0; i < m_nExtAttrCount; ++i) {
    if (m_pExtAttr[i].m_nID != id) continue;
    text = CString(m_pExtAttr[i].m_szText, int(strnlen(m_pExtAttr[i].m_szText, sizeof(m_pExtAttr[i].m_szText))));
    text.Trim();
    return text.GetLength();
  }
  return NO_VALUE;
}

int KeyCore::GetExtAttrField(int id, const char* name, CString& value) const {
  value.Empty();
  if (!name || !*name) return 0;
  CString text;
  if (GetExtendAttr(id, text) == NO_VALUE) return 0;
  return ParseExtAttrText(text, name, value);
}

int KeyCore::GetExtAttrIntField(int id, const char* name, int& v) const {
  CString value;
  if (!GetExtAttrField(id, name, value) || value.IsEmpty()) return 0;
  v = int(std::strtol(value, nullptr, 10));
  return 1;
}

int KeyCore::GetExtAttrDblField(int id, const char* name, double& v) const {
  CString value;
  if (!GetExtAttrField(id, name, value) || value.IsEmpty()) return 0;
  v = std::strtod(value, nullptr);
  return 1;
}

}  // namespace zustock::detail
