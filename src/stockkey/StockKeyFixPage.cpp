// Fixed pages: buffer allocation and the full refresh. The buffer holds
// three copies: 0 the page the host reads, 1 the working copy a refresh
// builds, 2 the rows of a partial read.
#include <cstring>
#include <new>

#include "zustock/StockKey.h"

namespace {

bool PageValid(const BaseAttr& attr, int page) { return unsigned(page) <= 1 && page < attr.m_nFixPageCount; }

}  // namespace

int CStockKey::AllocateDefaultFixPage(int page) {
  if (!PageValid(m_baseAttr, page)) return 0;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  if (fp.m_pData) return 0;
  const FixPageAttr& attr = m_baseAttr.m_aFixPageAttr[page];
  const long long size = 1LL * attr.m_nRows * attr.m_nRowSize;
  // A page without rows still gets its (empty) buffer; a negative or huge
  // size is a broken descriptor and allocates nothing.
  if (size < 0 || size > (1LL << 28)) return 0;
  auto* data = new (std::nothrow) uint8_t[size_t(3 * size)];
  if (!data) return 0;
  std::memset(data, 0, size_t(3 * size));
  fp.m_pData = data;
  fp.m_nSize = int32_t(size);
  UpdateFullFixPage(page);
  return 1;
}

int CStockKey::UpdateFullFixPage(int page) {
  if (!PageValid(m_baseAttr, page) || !m_hSymbol) return 0;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  if (!fp.m_pData) return 0;
  uint8_t* copy0 = fp.m_pData;
  uint8_t* copy1 = fp.m_pData + fp.m_nSize;
  if (!VQGetSymbolFixPage(m_hSymbol, page, m_baseAttr.m_aFixPageAttr[page].m_nPageID, "", copy1, fp.m_nSize))
    return 0;
  fp.m_nUpdateCount = std::memcmp(copy0, copy1, size_t(fp.m_nSize)) != 0 ? 1 : 0;
  if (fp.m_nUpdateCount) std::memcpy(copy0, copy1, size_t(fp.m_nSize));
  return fp.m_nUpdateCount != 0;
}

int CStockKey::UpdateFixPage(int page, const CString& rows) {
  if (!PageValid(m_baseAttr, page)) return -1;
  int r;
  if (!m_keyGuide.m_aFixPage[page].m_pData)
    r = AllocateDefaultFixPage(page);
  else
    r = rows.IsEmpty() ? UpdateFullFixPage(page) : UpdatePartialFixPage(page, rows);
  return r ? page : -1;
}

// Rows named by a text of (start row, row count) pairs. The pair list is
// read with the parameter parser, which is not part of this library yet:
// until it is, no partial update is made and the page is left as it is.
int CStockKey::UpdatePartialFixPage(int, const CString&) { return 0; }

int CStockKey::IsFixPageUpdated(int page) const {
  return unsigned(page) < 2 && page < m_baseAttr.m_nFixPageCount && m_keyGuide.m_aFixPage[page].m_nUpdateCount > 0
             ? 1
             : 0;
}
