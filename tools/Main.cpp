// zustock: the command-line program over the library and the bundled data.
#include <cstdio>

#include "Commands.h"

int main(int argc, char** argv) {
  const zustock::tool::Output output{
      [](const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); std::fflush(stdout); },
      [](const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }};
  return zustock::tool::RunProgram(argc, argv, output);
}
