#pragma once
// The bundled data set: symbols.ini (the attributes the exchange files do
// not carry) and the exchange files it names, turned into the replay's
// symbols with their day of events.
#include <string>
#include <utility>
#include <vector>

#include "vqproxy/Replay.h"
#include "zustock/Records.h"

namespace zustock::tool {

struct SymbolEntry {
  vq::ReplaySymbol replay;     // attributes, reference price, trading date, events
  std::string source;          // "futures <file> TX 202108" and the like
  bool board = false;          // a row of the default board
  std::string relation;        // the engine's related symbol (relation 3), the key's companion
  std::vector<std::pair<int, std::string>> extAttrs;  // extended attributes: group, text
  std::string Id() const;
};

struct DataSet {
  std::string folder;
  std::vector<SymbolEntry> symbols;
  int dayStart = 0;            // seconds after midnight at which the trading day begins
  // Info documents of info/ ("<type>-<name>.xml"): the info type and its XML.
  std::vector<std::pair<int, std::string>> infoDocs;

  // Index of a symbol id (case ignored), or -1.
  int Find(const std::string& id) const;
};

// Reads <folder>/symbols.ini and the files its symbols name. On failure
// returns false with a one-line message naming the problem in `error`.
bool LoadDataSet(const std::string& folder, DataSet& out, std::string& error);

// The folder of the bundled data: installed beside the program, else the
// source tree's data/.
std::string DefaultDataFolder(const char* argv0);

}  // namespace zustock::tool
