#pragma once
// The program's commands, callable in process: output goes to the two
// writers, and a failing command writes one error line and nothing else.
#include <cstdio>
#include <functional>
#include <string>

namespace zustock::tool {

struct Output {
  std::function<void(const std::string&)> out;  // results
  std::function<void(const std::string&)> err;  // the one-line error
  // Waits of a paced replay in seconds; empty: the thread sleeps.
  std::function<void(double)> sleep = {};
};

// argv[0] is the program; returns the exit status (0, or 2 on an error).
int RunProgram(int argc, const char* const* argv, const Output& output);

// RunProgram writing to the two streams, as main() does. A failed write of
// the results ends in one error line on `err` and status 2.
int RunOnStreams(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace zustock::tool
