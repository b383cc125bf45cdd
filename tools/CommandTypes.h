#pragma once
// What every command of the program receives, and the option readers that
// commands in files of their own share with the others.
#include <map>
#include <string>
#include <vector>

#include "Commands.h"
#include "zustock/dataset/DataSet.h"
#include "zustock/dataset/Text.h"
#include "zustock/zuStock.h"

namespace zustock::dataset {
class Session;
}

namespace zustock::tool {

// The program reads its data through the installed data-set library.
using namespace zustock::dataset;

struct Args {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
  bool help = false;
};

struct Context {
  const Output& output;
  const char* argv0;
  int Fail(const std::string& message) const {
    output.err("zustock: " + message + "\n");
    return 2;
  }
};

// The data set of --data, else the bundled one.
bool LoadData(const Args& args, const char* argv0, DataSet& data, std::string& error);
// A time option (HH:MM or HH:MM:SS) as seconds of day; `fallback` when absent.
bool TimeOption(const Args& args, const std::string& name, int fallback, int& out, std::string& error);
// A count option from 1 to 10^9; `fallback` when absent.
bool CountOption(const Args& args, const std::string& name, long fallback, long& out, std::string& error);
// Index of a symbol id (case ignored; without its market suffix where one
// symbol carries the rest), or -1 with the error ("unknown symbol X",
// "ambiguous symbol X (...)").
int FindSymbol(const DataSet& data, const std::string& id, std::string& error);
// The named symbols as indexes, each once, in the order first named;
// false naming the first unknown one.
bool Resolve(const DataSet& data, const std::vector<std::string>& ids, std::vector<int>& out, std::string& error);

// The commands in files of their own, with their help texts.
int Board(const Context& ctx, const Args& args);
std::string BoardHelp();
int Replay(const Context& ctx, const Args& args);
extern const char kReplayHelp[];
int Ticks(const Context& ctx, const Args& args);
extern const char kTicksHelp[];
int Price(const Context& ctx, const Args& args);
extern const char kPriceHelp[];
int Info(const Context& ctx, const Args& args);
extern const char kInfoHelp[];

// zustock bars (Bars.cpp) and zustock chart (Chart.cpp), with what they share:
// --freq as a bar length (fallback when absent), and the replayed day of
// the one SYMBOL with its key.
int Bars(const Context& ctx, const Args& args);
int Chart(const Context& ctx, const Args& args);
extern const char kBarsHelp[];
extern const char kChartHelp[];
bool ParseBarLength(const Args& args, long fallback, int& minutes, std::string& error);
bool OpenDay(const Context& ctx, const Args& args, DataSet& data, Session& session, std::string& error);
// The SVG document of zustock chart.
std::string ChartSvg(const CStockKey& key, const std::vector<ZUHistData>& bars, int minutes, long tradingDate);

// zustock chain (Chain.cpp).
int Chain(const Context& ctx, const Args& args);
extern const char kChainHelp[];

// zustock serve (Serve.cpp).
int Serve(const Context& ctx, const Args& args);
extern const char kServeHelp[];

// zustock margin (Margin.cpp).
int Margin(const Context& ctx, const Args& args);
extern const char kMarginHelp[];

}  // namespace zustock::tool
