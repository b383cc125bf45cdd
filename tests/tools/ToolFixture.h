#pragma once
// Runs the program's commands in process against the bundled data set or
// a folder made for the test, and reads the bundled files independently of
// the program's loaders.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "zustock/dataset/DataSet.h"

namespace zutest {

struct RunResult {
  int status = 0;
  std::string out, err;
};

inline RunResult RunZustock(std::vector<std::string> args) {
  args.insert(args.begin(), "zustock");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  RunResult r;
  const zustock::tool::Output output{[&](const std::string& s) { r.out += s; }, [&](const std::string& s) { r.err += s; }};
  r.status = zustock::tool::RunProgram(int(argv.size()), argv.data(), output);
  return r;
}

// The whole text of a file of the bundled data set (plain or gzip).
inline std::string BundledText(const std::string& relative) {
  const std::string path = std::string(ZUSTOCK_DATA_DIR) + "/" + relative;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return "";
  std::string text;
  char buffer[65536];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  gzclose(f);
  return text;
}

inline std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

// Seconds on the trading day's clock, which starts at 15:00.
inline int TradingDaySeconds(int hhmmss) {
  const int s = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
  return (s - 15 * 3600 + 86400) % 86400;
}

// The last trade price of the rows of a bundled exchange file whose columns
// hold the values of `match`, at or before `at` (HHMMSS); NAN without one.
inline double LastTrade(const std::string& file, const std::map<std::string, std::string>& match, int at) {
  std::stringstream in(zutest::BundledText(file));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitCsv(line);
  auto column = [&](const std::string& name) { return size_t(std::find(header.begin(), header.end(), name) - header.begin()); };
  std::vector<std::pair<size_t, std::string>> filter;
  for (const auto& [name, value] : match) filter.emplace_back(column(name), value);
  const size_t time = column("time"), price = column("price");
  double last = NAN;
  int lastAt = -1;
  while (std::getline(in, line)) {
    const std::vector<std::string> c = SplitCsv(line);
    bool mine = true;
    for (const auto& [i, value] : filter) mine = mine && c[i] == value;
    const int t = mine ? std::stoi(c[time]) : 0;
    if (!mine || TradingDaySeconds(t) > TradingDaySeconds(at) || TradingDaySeconds(t) < lastAt) continue;
    last = std::stod(c[price]);
    lastAt = TradingDaySeconds(t);
  }
  return last;
}

// The whitespace-separated words of the board row that starts with `id`.
inline std::vector<std::string> BoardRow(const std::string& board, const std::string& id) {
  std::stringstream in(board);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::vector<std::string> w;
    std::string word;
    while (words >> word) w.push_back(word);
    if (!w.empty() && w[0] == id) return w;
  }
  return {};
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "CST-8", 1);
    tzset();
    root_ = std::filesystem::temp_directory_path() /
            ("zustock-tool-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("ZUSTOCK_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  std::string Folder() const { return root_.string(); }

  std::filesystem::path root_;
};

// A tool test with the bundled data set loaded into data_.
class BundledDataTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    std::string error;
    ASSERT_TRUE(zustock::dataset::LoadDataSet(ZUSTOCK_DATA_DIR, data_, error)) << error;
  }
  zustock::dataset::DataSet data_;
};

inline // The README's sample output under the line that starts with `command`.
std::string ReadmeSample(const std::string& command) {
  std::ifstream in(std::string(ZUSTOCK_DATA_DIR) + "/../README.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const size_t at = text.find("\n`" + command + "`");
  if (at == std::string::npos) return "";
  const size_t begin = text.find("```text\n", at);
  if (begin == std::string::npos) return "";
  const size_t end = text.find("```", begin + 8);
  return text.substr(begin + 8, end - begin - 8);
}

}  // namespace zutest
