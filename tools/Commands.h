#pragma once
// The program's commands, callable in process: output goes to the two
// writers, and a failing command writes one error line and nothing else.
#include <functional>
#include <string>

namespace zustock::tool {

struct Output {
  std::function<void(const std::string&)> out;  // results
  std::function<void(const std::string&)> err;  // the one-line error
};

// argv[0] is the program; returns the exit status (0, or 2 on an error).
int RunProgram(int argc, const char* const* argv, const Output& output);

}  // namespace zustock::tool
