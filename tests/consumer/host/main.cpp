// A host program: feeds one symbol to the reference engine and sets a key up.
#include <cstdlib>
#include <cstring>
#include <zustock/zuStock.h>
#include <vqproxy/Market.h>

int main() {
  // The loaded library is the one whose headers this host compiled with.
  if (std::strcmp(zuStockVersion(), ZUSTOCK_VERSION_STRING) != 0) return 3;
  setenv("ZUSTOCK_HOME", "/tmp/zustock-host", 1);
  BaseAttr attr{};
  std::strcpy(attr.m_szID, "2330.TW");
  std::strcpy(attr.m_szName, "SAMPLE");
  attr.m_nHeaderSize = 64;
  vq::Market::Get().AddSymbol(attr);
  CStockKey key;
  if (!key.Setup("2330.TW", 1, nullptr, "host")) return 1;
  CString id;
  key.GetID(id, 1);
  return id == "2330" ? 0 : 2;
}
