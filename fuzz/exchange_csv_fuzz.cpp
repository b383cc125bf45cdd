// Fuzz target of the exchange-file loaders: any text loads without fault;
// a failure is one line naming the file, and a success keeps only prices
// of the asked decimals and book levels of at most five.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 3;
  const int decimals = data[0] / 3 % 7;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const zustock::dataset::DecimalsOf wanted = [decimals](const std::string& series) {
    return series.size() % 2 ? decimals : -1;
  };
  zustock::dataset::SeriesEvents events;
  std::string error;
  const bool ok = kind == 0   ? zustock::dataset::LoadFutures(text, "f.csv", wanted, events, error)
                  : kind == 1 ? zustock::dataset::LoadOptions(text, "o.csv", wanted, events, error)
                              : zustock::dataset::LoadSnapshots(text, "s.csv", wanted, events, error);
  if (!ok) {
    if (error.empty() || error.find('\n') != std::string::npos || error.compare(1, 5, ".csv:") != 0) std::abort();
    return 0;
  }
  for (const auto& [series, list] : events) {
    if (series.size() % 2 == 0) std::abort();  // a series nobody asked for
    for (const vq::ReplayEvent& e : list)
      if (e.time < 0 || e.time >= 86400 || e.levels > 5 || (e.trade && e.price == vq::kReplayNoValue)) std::abort();
  }
  return 0;
}
