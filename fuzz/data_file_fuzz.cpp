// Fuzz target of the data-file reading path as the program takes it: the
// input is the bytes of a data set's futures file (gzip or plain), loaded
// through LoadDataSet from a folder whose symbols file names it. Any bytes
// load or fail without fault; a failure is one line naming the file or
// the symbols file, and a success holds only trades that can be.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DataFile.h"
#include "zustock/dataset/DataSet.h"

namespace {

const char kSymbols[] =
    "[TX202108.TF]\nsymbol_type = 8\nspread_type = 510\nheader_type = 12\nheader_size = 123\n"
    "ticks = 1:1:29:quote\nsource = futures f.csv.gz TX 202108\nref_price = first_trade\n"
    "trade_time = 8451345, 15000500\n";

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zustock-data-file-fuzz.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::ofstream(pattern + "/symbols.ini") << kSymbols;
    return pattern;
  }();
  static const int cleanup = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  });
  (void)cleanup;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  const std::string file = folder + "/f.csv.gz";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  // The reader alone: plain bytes stand as they are.
  std::string text, error;
  const bool read = zustock::dataset::ReadFileText(file, text, error);
  const bool gzip = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
  // A zip archive ("PK\3\4") is opened and its one file read.
  const bool zip = size >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;
  if (!gzip && !zip && (!read || text != std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  if (!read && ((error.rfind(file + ": ", 0) != 0 && error.rfind("cannot read " + file, 0) != 0) ||
                error.find('\n') != std::string::npos))
    std::abort();
  if (read != error.empty()) std::abort();

  zustock::dataset::DataSet set;
  std::string loadError;
  if (!zustock::dataset::LoadDataSet(folder, set, loadError)) {
    if (loadError.empty() || loadError.find('\n') != std::string::npos) std::abort();
    if (loadError.rfind(folder + "/", 0) != 0 && loadError.rfind("f.csv.gz:", 0) != 0) std::abort();
    if (!read && loadError != error) std::abort();
    return 0;
  }
  if (!read || set.symbols.size() != 1) std::abort();
  for (const vq::ReplayEvent& e : set.symbols[0].replay.events)
    if (!e.trade || e.price <= 0 || e.volume <= 0 || e.time < 0 || e.time >= 86400) std::abort();
  return 0;
}
