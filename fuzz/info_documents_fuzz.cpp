// Fuzz target of the trade-info and extend-data documents as the info
// service takes them from the engine: the document is served for an
// exchange, renewed into a table, and every field that either document
// carries is asked for of the ids the document names and a few others.
//   [0] bit 0: trade info (0) or extend data (1); bits 1-2: exchange
//   1, 2, 5 or 7; then the document.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "info/InfoFieldColumns.h"
#include "info/StockInfo.h"
#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

struct Fields {
  std::vector<Field> tradeInfo, extendData;
};

const Fields& InfoFields() {
  static const Fields fields = [] {
    Fields out;
    for (int f = 0; f < 5000; ++f) {
      if (!zustock::IsCatalogueField(f)) continue;
      const int column = zustock::detail::InfoColumnOfField(Field(f));
      if (column <= 0) continue;
      (column > zustock::detail::kExtendDataColumnBase ? out.extendData : out.tradeInfo).push_back(Field(f));
    }
    return out;
  }();
  return fields;
}

// The dump files and log lines of the renewals go to a folder of the run.
const std::string& Home() {
  static const std::string home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zustock-info-documents-fuzz.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("ZUSTOCK_HOME", pattern.c_str(), 1);
    return pattern;
  }();
  static const int cleanup = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Home(), ec);
  });
  (void)cleanup;
  return home;
}

// Up to four ID="..." values of the document.
std::vector<std::string> IdsOf(const std::string& text) {
  std::vector<std::string> ids = {"2330.TW", "", "A"};
  for (size_t at = text.find("ID=\""); at != std::string::npos && ids.size() < 7; at = text.find("ID=\"", at + 4)) {
    const size_t end = text.find('"', at + 4);
    if (end == std::string::npos) break;
    ids.push_back(text.substr(at + 4, end - at - 4));
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static long runs = 0;
  const std::string& home = Home();
  if (++runs % 5000 == 0) {
    std::error_code ec;
    std::filesystem::remove_all(home + "/Log", ec);
  }
  const bool extendData = data[0] & 1;
  const int exchanges[] = {1, 2, 5, 7};
  const int exchange = exchanges[(data[0] >> 1) & 3];
  const std::string document(reinterpret_cast<const char*>(data + 1), size - 1);

  vq::Market& market = vq::Market::Get();
  market.Reset();
  if (extendData) {
    market.SetExtendData(std::to_string(exchange), document);
  } else {
    market.SetTradeInfo(std::to_string(exchange), document);
  }
  CStockInfo& service = CStockInfo::Instance();
  service.DropAll();
  const bool built = service.fnRenewInfoTable(exchange, extendData ? 0 : 1);
  const std::vector<Field>& fields = extendData ? InfoFields().extendData : InfoFields().tradeInfo;
  // Without a table every request fetches and dumps the document again:
  // one request shows that path.
  const size_t requests = built ? 24 : 1;
  for (const std::string& id : IdsOf(document)) {
    for (size_t i = 0; i < fields.size() && i < requests; ++i) {
      CString first("unset"), second("unset");
      const int a = zuStockGetFieldString(fields[i], exchange, CString(id), first);
      const int b = zuStockGetFieldString(fields[i], exchange, CString(id), second);
      // A cached answer is the first answer.
      if (a != b || first != second) std::abort();
    }
  }
  service.DropAll();
  market.Reset();
  return 0;
}
