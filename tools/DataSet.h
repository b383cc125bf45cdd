#pragma once
// The bundled data set: symbols and their attributes, fed to the engine.
#include <string>
#include <vector>

#include "zustock/Records.h"

namespace zustock::tool {

struct DataSet {
  std::string folder;
  std::vector<BaseAttr> symbols;
};

// Reads <folder>/symbols.ini. On failure returns false with a one-line
// message naming the problem in `error`.
bool LoadDataSet(const std::string& folder, DataSet& out, std::string& error);

// The folder of the bundled data: installed beside the program, else the
// source tree's data/.
std::string DefaultDataFolder(const char* argv0);

}  // namespace zustock::tool
