// zustock: the command-line program over the library and the bundled data.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DataSet.h"
#include "vqproxy/Market.h"
#include "zustock/zuStock.h"

namespace {

const char kUsage[] =
    "usage: zustock <command> [options]\n"
    "commands:\n"
    "  info [--data DIR] [SYMBOL...]   attributes and ids of the data set's symbols\n"
    "  --help                          this text\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "zustock: %s\n", message.c_str());
  return 2;
}

void PrintKey(const CStockKey& key) {
  CString id, shortId, name, currency;
  key.GetID(id, 0);
  key.GetID(shortId, 1);
  key.GetName(name);
  key.GetCurrency(currency);
  std::printf("%-14s %-8s %-12s exch %d  type %d  decimals %d  currency %s  sections",
              id.GetString(), shortId.GetString(), name.GetString(), key.GetExchID(), key.GetSymbolType(),
              key.GetDecimalPt(), currency.GetString());
  for (int i = 0; i < 4; ++i)
    if (key.GetDefaultTradeTime(i) > 0) std::printf(" %ld", long(key.GetDefaultTradeTime(i)));
  std::printf("\n");
}

int Info(int argc, char** argv, const char* argv0) {
  std::string folder;
  std::vector<std::string> wanted;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::printf("usage: zustock info [--data DIR] [SYMBOL...]\n"
                  "Sets a key up for each symbol (all when none is named) and prints its\n"
                  "attributes and ids.\n");
      return 0;
    }
    if (arg == "--data") {
      if (i + 1 >= argc) return Fail("--data needs a folder");
      folder = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option " + arg);
    } else {
      wanted.push_back(arg);
    }
  }
  if (folder.empty()) folder = zustock::tool::DefaultDataFolder(argv0);
  zustock::tool::DataSet data;
  std::string error;
  if (!zustock::tool::LoadDataSet(folder, data, error)) return Fail(error);
  vq::Market& market = vq::Market::Get();
  for (const BaseAttr& a : data.symbols) market.AddSymbol(a);
  if (wanted.empty())
    for (const BaseAttr& a : data.symbols) wanted.emplace_back(a.m_szID, strnlen(a.m_szID, sizeof(a.m_szID)));

  std::vector<CStockKey*> keys;
  for (const std::string& id : wanted) {
    auto* key = new CStockKey;
    keys.push_back(key);
    if (!key->Setup(id.c_str(), 1, nullptr, "zustock")) {
      for (CStockKey* k : keys) delete k;
      return Fail("unknown symbol " + id);
    }
  }
  for (const CStockKey* key : keys) PrintKey(*key);
  for (CStockKey* k : keys) delete k;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  if (command == "info") return Info(argc - 2, argv + 2, argv[0]);
  return Fail("unknown command " + command + " (see zustock --help)");
}
