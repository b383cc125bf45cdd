#pragma once
// A data set: a folder of recorded exchange files and the symbols.ini that
// gives the attributes the files do not carry (data/README.md and the
// comments of data/symbols.ini describe both). A folder may also hold the
// exchange's own daily files, several trading days of them
// (Daily_YYYY_MM_DD.zip for futures, OptionsDaily_YYYY_MM_DD.zip for
// options, or the CSV inside each); their symbols take the attributes of
// the folder's symbols.ini or, without one, of the bundled data's. Loading reads every file the
// symbols name and turns them into the symbols the reference engine replays,
// each with its attributes, reference price, trading date and day of events.
//
// A host opens a folder with LoadDataSet, picks symbols by Find, and plays
// them with a Session (zustock/dataset/Session.h). Nothing here throws: every
// failure is false with one line (file, line, problem) in `error`.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vqproxy/Replay.h"
#include "zustock/Export.h"
#include "zustock/Records.h"

namespace zustock::dataset {

struct ZUSTOCK_DATASET_API SymbolEntry {
  // attr (id, name, exchange, symbol type, decimals, tick slots, trading
  // sections...), refPrice, tradingDate and events, prices scaled by
  // 10^attr.m_nDecimal; futures volumes already in contracts (one side).
  vq::ReplaySymbol replay;
  std::string source;          // "futures <file> TX 202108" and the like
  bool board = false;          // a row of the default board
  std::string relation;        // the engine's related symbol (relation 3), the key's companion
  std::vector<std::pair<int, std::string>> extAttrs;  // extended attributes: group, text
  // The symbol id with its exchange suffix: "TX202108.TF".
  std::string Id() const;
};

struct ZUSTOCK_DATASET_API DataSet {
  std::string folder;
  int32_t date = 0;            // the trading day YYYYMMDD loaded, 0 for a whole symbols.ini set
  long spreadTradesSkipped = 0;  // spread trades of the exchange's futures files, left out
  std::vector<SymbolEntry> symbols;  // in the order of symbols.ini ([series] expanded by strike, calls first)
  int dayStart = 0;            // seconds after midnight at which the trading day begins (a night session's start)
  // Info documents of info/ ("<type>-<name>.xml"): the info type and its XML.
  std::vector<std::pair<int, std::string>> infoDocs;

  // Index of a symbol id (case ignored), or -1.
  int Find(const std::string& id) const;
};

// The trading days of a folder, oldest first: those of its symbols'
// events (symbols.ini is read whole for them) and of the exchange's daily
// files. False with the error when symbols.ini cannot be read, or when the
// folder has neither.
ZUSTOCK_DATASET_API bool ListDays(const std::string& folder, std::vector<int32_t>& days, std::string& error);

// Loads trading day `date` (YYYYMMDD) of a folder: the exchange's daily
// files of that date when the folder holds them (a symbol of symbols.ini
// they do not trade is left out, an option whose underlying they do not
// trade follows none), else the symbols of symbols.ini trading
// on that date. Date 0: the whole symbols.ini set, or without one the
// newest day of the daily files. On failure returns false with a one-line
// message naming the problem (file and line for a bad file, the days there
// are for a missing day) in `error`; `out` is then unspecified.
ZUSTOCK_DATASET_API bool LoadDataSet(const std::string& folder, int32_t date, DataSet& out, std::string& error);
// LoadDataSet(folder, 0, out, error).
ZUSTOCK_DATASET_API bool LoadDataSet(const std::string& folder, DataSet& out, std::string& error);

// The folder of the bundled data: installed (<prefix>/share/zustock/data,
// found beside the loaded library or the running program), else the
// source tree's data/. `argv0` is a fallback for the program's path and may
// be null.
ZUSTOCK_DATASET_API std::string DefaultDataFolder(const char* argv0 = nullptr);

}  // namespace zustock::dataset
