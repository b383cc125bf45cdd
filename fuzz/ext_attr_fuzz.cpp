// Fuzz target of the extended-attribute texts. The input is the engine's
// records (an i16 id and 128 bytes of text each, not always NUL-ended),
// after one byte naming the attribute to look for: a key reads them from
// the engine and answers every id with its text and every name's value,
// as text, integer and double, and so does an attribute-only key. The parser itself also runs on the whole
// input as one text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

// Names the host asks for, and ones that are prefixes or suffixes of
// others or hold characters the parser treats specially.
const char* const kNames[] = {"Kind", "SubKind", "Strike", "Ratio", "K", "=", "'", "a b", "Kind'"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  const std::string whole(reinterpret_cast<const char*>(data + 1), size - 1);

  CString value;
  if (CStockKey::ParseExtAttr(whole.c_str(), name, value) && value.GetLength() > int(whole.size())) std::abort();

  std::vector<ExtendedAttr> records;
  for (size_t at = 1; at + 2 <= size && records.size() < 32; at += sizeof(ExtendedAttr)) {
    ExtendedAttr r{};
    std::memcpy(&r, data + at, std::min(sizeof r, size - at));
    records.push_back(r);
  }
  vq::Market& market = vq::Market::Get();
  market.Reset();
  BaseAttr attr{};
  std::memcpy(attr.m_szID, "FUZZ.TW", 7);
  attr.m_nExchID = 1;
  attr.m_nSymbolType = 1;
  attr.m_nHeaderType = 1;
  attr.m_nHeaderSize = 64;
  market.AddSymbol(attr);
  market.SetExtendedAttrs("FUZZ.TW", records);
  {
    CStockKey key;
    CStaticKey staticKey("FUZZ.TW");
    if (key.Setup("FUZZ.TW")) {
      std::vector<int> ids = {0, -1, 32767};
      for (const ExtendedAttr& r : records) ids.push_back(r.m_nID);
      for (int id : ids) {
        CString text;
        const long length = key.GetExtendAttr(id, text);
        if (length != NO_VALUE && (length < 0 || length > 128 || length != text.GetLength())) std::abort();
        int i = 0;
        double d = 0;
        long l = 0;
        for (const char* n : kNames) {
          key.GetExtAttrField(id, n, value);
          key.GetExtAttrIntField(id, n, i);
          key.GetExtAttrDblField(id, n, d);
          static_cast<const CStockAttr&>(key).GetExtAttrField(id, n, value);
          staticKey.GetExtAttrField("FUZZ.TW", id, n, value);
          staticKey.GetExtAttrLongField("FUZZ.TW", id, n, l);
        }
        staticKey.GetExtendAttr("FUZZ.TW", id, text);
      }
      ExtendedAttr* held = nullptr;
      int count = 0;
      if (key.ReadExtendAttr(&held, count) && count != int(records.size())) std::abort();
    }
  }
  market.Reset();
  return 0;
}
