// Fixed pages: buffer allocation and the full refresh. The buffer holds
// three copies: 0 the page the host reads, 1 the working copy a refresh
// builds, 2 the rows of a partial read.
#include <climits>
#include <cstring>
#include <new>

#include "zustock/ParamParser.h"
#include "stockkey/KeyCore.h"

namespace {

bool PageValid(const BaseAttr& attr, int page) { return unsigned(page) <= 1 && page < attr.m_nFixPageCount; }

}  // namespace

namespace zustock::detail {

int KeyCore::AllocateDefaultFixPage(int page) {
  if (!PageValid(m_baseAttr, page)) return 0;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  if (fp.m_pData) return 0;
  const FixPageAttr& attr = m_baseAttr.m_aFixPageAttr[page];
  const long long size = 1LL * attr.m_nRows * attr.m_nRowSize;
  // A page without rows still gets its (empty) buffer; a negative or huge
  // size is a broken descriptor and allocates nothing.
  if (attr.m_nRows < 0 || attr.m_nRowSize < 0 || size > (1LL << 28)) return 0;
  auto* data = new (std::nothrow) uint8_t[size_t(3 * size)];
  if (!data) return 0;
  std::memset(data, 0, size_t(3 * size));
  fp.m_pData = data;
  fp.m_nSize = int32_t(size);
  UpdateFullFixPage(page);
  return 1;
}

int KeyCore::UpdateFullFixPage(int page) {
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

int KeyCore::UpdateFixPage(int page, const CString& rows) {
  if (!PageValid(m_baseAttr, page)) return -1;
  int r;
  if (!m_keyGuide.m_aFixPage[page].m_pData)
    r = AllocateDefaultFixPage(page);
  else
    r = rows.IsEmpty() ? UpdateFullFixPage(page) : UpdatePartialFixPage(page, rows);
  return r ? page : -1;
}

// Rows named by a text of (start row, row count) pairs: the engine packs
// those rows one after another into copy 2, and they are laid over a copy
// of the page in copy 1. The page the host reads changes only when every
// pair fits both the page and the rows received; sizes are computed in 64
// bits, so no row number can wrap a product back into range.
int KeyCore::UpdatePartialFixPage(int page, const CString& rows) {
  if (!PageValid(m_baseAttr, page) || !m_hSymbol) return 0;
  KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  if (!fp.m_pData) return 0;
  const long long size = fp.m_nSize;
  uint8_t* copy0 = fp.m_pData;
  uint8_t* copy1 = fp.m_pData + size;
  uint8_t* copy2 = fp.m_pData + 2 * size;
  if (!VQGetSymbolFixPage(m_hSymbol, page, m_baseAttr.m_aFixPageAttr[page].m_nPageID, rows, copy2, fp.m_nSize))
    return 0;
  std::memcpy(copy1, copy0, size_t(size));
  CParamParser parser;
  parser.fnParseParam(rows);
  if (parser.fnGetLength() < 1) return 0;
  const long long rowSize = m_baseAttr.m_aFixPageAttr[page].m_nRowSize;
  long long from = 0;
  for (int k = 0; k < parser.fnGetLength(); ++k) {
    int start = 0, count = 0;
    parser.fnGetParamPair(k, start, count);
    const long long to = rowSize * start;
    const long long n = rowSize * count;
    if (to < 0 || n <= 0 || to + n > size || from + n > size) return 0;
    std::memcpy(copy1 + to, copy2 + from, size_t(n));
    from += n;
  }
  fp.m_nUpdateCount = std::memcmp(copy0, copy1, size_t(size)) != 0 ? 1 : 0;
  if (fp.m_nUpdateCount) std::memcpy(copy0, copy1, size_t(size));
  return fp.m_nUpdateCount != 0;
}

int KeyCore::ReadFixPageField(int page, int start, int count, unsigned char** out) const {
  if (!PageValid(m_baseAttr, page) || start < 0 || count < 1 || !out) return 0;
  const FixPageAttr& attr = m_baseAttr.m_aFixPageAttr[page];
  const KeyGuideFixPage& fp = m_keyGuide.m_aFixPage[page];
  const long long end = 1LL * start + count;
  if (end > attr.m_nRows || !fp.m_pData || 1LL * attr.m_nRowSize * end > fp.m_nSize) return 0;
  const long long bytes = 1LL * attr.m_nRowSize * count;
  if (bytes > INT_MAX) return 0;
  *out = fp.m_pData + 1LL * attr.m_nRowSize * start;
  return int(bytes);
}

int KeyCore::GetFixPageAttr(int page, FixPageAttr* out) const {
  if (!PageValid(m_baseAttr, page) || !out) return 0;
  std::memcpy(out, &m_baseAttr.m_aFixPageAttr[page], sizeof(FixPageAttr));
  return 1;
}

int KeyCore::GetFixPageAttrCount() {
  if (m_baseAttr.m_nFixPageCount < 0 || m_baseAttr.m_nFixPageCount > 2) m_baseAttr.m_nFixPageCount = 0;
  return m_baseAttr.m_nFixPageCount;
}

int KeyCore::IsFixPageUpdated(int page) const {
  return unsigned(page) < 2 && page < m_baseAttr.m_nFixPageCount && m_keyGuide.m_aFixPage[page].m_nUpdateCount > 0
             ? 1
             : 0;
}

}  // namespace zustock::detail
