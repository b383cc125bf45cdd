// Fuzz target of the fixed-page row requests: a page of up to 16 rows of 1
// to 8 bytes is refreshed by any row text. The page the host reads is then
// either what it was, or what it was with exactly the asked rows taken from
// the engine's page, and only when every pair fits the page and the pairs
// name at most one page of rows; nothing is read or written outside the
// page's buffer (run under AddressSanitizer).
//   [0] rows (low 4 bits) and row size - 1 (bits 4-6); then the engine's
//   page (rows x row size bytes, zero-filled when short); then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SymbolAttr.h"
#include "vqproxy/Market.h"
#include "zustock/ParamParser.h"
#include "zustock/StockKey.h"

namespace {

const char kId[] = "2330.TW";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int rows = data[0] & 0x0F;
  const int rowSize = ((data[0] >> 4) & 0x07) + 1;
  const size_t pageBytes = size_t(rows * rowSize);
  std::vector<uint8_t> engine(pageBytes, 0);
  if (pageBytes > 0 && size > 1) std::memcpy(engine.data(), data + 1, std::min(pageBytes, size - 1));
  const size_t textAt = std::min(size, 1 + pageBytes);
  const std::string text(reinterpret_cast<const char*>(data) + textAt, size - textAt);
  const CString rowsText(text.c_str());  // a row text ends at its first NUL, as the notification's

  vq::Market& market = vq::Market::Get();
  market.Reset();
  BaseAttr a = zutest::MakeAttr(kId);
  a.m_nFixPageCount = 1;
  a.m_aFixPageAttr[0] = {77, rows, rowSize};
  market.AddSymbol(a);
  // The page held first: every byte 0xA5, unlike any row the engine packs
  // from zero-filled input.
  const std::vector<uint8_t> held(pageBytes, 0xA5);
  market.SetFixPage(kId, 0, held.data(), int(held.size()));
  CStockKey key;
  if (!key.Setup(kId, 0) || key.AddFixPage(0, 1) != 0) std::abort();
  market.SetFixPage(kId, 0, engine.data(), int(engine.size()));
  const int result = key.UpdateFixPage(0, rowsText);

  std::vector<uint8_t> want = held;
  if (!rowsText.IsEmpty()) {
    CParamParser pairs;
    pairs.fnParseParam(rowsText);
    bool fits = pairs.fnGetLength() > 0;
    long long named = 0;
    for (int k = 0; k < pairs.fnGetLength() && fits; ++k) {
      int start = 0, count = 0;
      pairs.fnGetParamPair(k, start, count);
      fits = start >= 0 && count >= 1 && 1LL * start + count <= rows;
      named += count;
    }
    fits = fits && named <= rows;
    for (int k = 0; k < pairs.fnGetLength() && fits; ++k) {
      int start = 0, count = 0;
      pairs.fnGetParamPair(k, start, count);
      std::memcpy(&want[size_t(start * rowSize)], &engine[size_t(start * rowSize)], size_t(count * rowSize));
    }
  } else {
    want = engine;
  }
  unsigned char* page = nullptr;
  const int bytes = rows ? key.ReadFixPageField(0, 0, rows, &page) : 0;
  if (rows && (bytes != int(pageBytes) || std::memcmp(page, want.data(), pageBytes) != 0)) std::abort();
  if ((result == 0) != (want != held)) std::abort();
  return 0;
}
