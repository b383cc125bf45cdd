// zustock: the command-line program over the library and the bundled data.
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "ProcessMemory.h"

int main(int argc, char** argv) {
  // A bundled day's command peaks below 100 MiB and ends; the server runs on
  // and keeps the C library's default of giving freed memory back.
  if (argc < 2 || std::strcmp(argv[1], "serve") != 0) zustock::tool::ReserveHeap(size_t(192) << 20);
  return zustock::tool::RunOnStreams(argc, argv, stdout, stderr);
}
