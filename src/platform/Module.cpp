/*
 * Works out the folder and file path this code was loaded from. The loaded path is found once and
 * kept, while ZUSTOCK_HOME is read on each call and, when not empty, replaces the folder part.
 */
#include "zustock/platform/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace zustock::detail {
namespace {

// The path of the file this code was loaded from, resolved once.
const std::string& LoadedFilePath() {
  static const std::string path = [] {
    Dl_info info{};
    struct link_map* map = nullptr;
    std::string found;
    // The function's own address tells the dynamic linker which loaded file is meant.
    if (dladdr1(reinterpret_cast<void*>(&LoadedFilePath), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
        map && map->l_name && map->l_name[0] != '\0') {
      found = map->l_name;
    } else {
      // The main program has no name in its link map.
      char buffer[PATH_MAX];
      // readlink writes no terminator; the length comes from its return value.
      ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
      if (n > 0) found.assign(buffer, size_t(n));
    }
    if (!found.empty()) {
      char resolved[PATH_MAX];
      // Resolves symbolic links and relative parts; on failure the path stays as found.
      if (realpath(found.c_str(), resolved)) found = resolved;
    }
    return found;
  }();
  return path;
}

// A lone slash is kept, so the root folder does not turn into empty text.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace
}  // namespace zustock::detail

using namespace zustock::detail;

CString GetModuleFolder() {
  const char* home = getenv("ZUSTOCK_HOME");
  if (home && *home) return CString(WithoutTrailingSlashes(home));
  const std::string& file = LoadedFilePath();
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return CString();
  return CString(slash == 0 ? std::string("/") : file.substr(0, slash));
}

CString GetModuleFilePath() {
  const char* home = getenv("ZUSTOCK_HOME");
  if (home && *home) {
    std::string folder = WithoutTrailingSlashes(home);
    std::string name = FileName(LoadedFilePath());
    if (name.empty()) name = "libzustock.so";
    // The root already ends in a slash, so none is added.
    return CString(folder == "/" ? folder + name : folder + "/" + name);
  }
  return CString(LoadedFilePath());
}
