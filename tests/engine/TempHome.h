#pragma once
// A fresh library root folder for one test: ZUSTOCK_HOME points at a new
// temporary folder that is removed afterwards. The log manager is deleted
// on both ends so that it takes the new root.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ZuLogMgr.h"

namespace zustock::test {

class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuengine.XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    ::setenv("ZUSTOCK_HOME", m_path.c_str(), 1);
    DeleteLogMgr();
  }
  ~TempHome() {
    DeleteLogMgr();
    ::unsetenv("ZUSTOCK_HOME");
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zustock::test
