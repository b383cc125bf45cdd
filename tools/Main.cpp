// zustock: the command-line program over the library and the bundled data.
#include <cstdio>

#include "Commands.h"
#include "ProcessMemory.h"

int main(int argc, char** argv) {
  // A bundled day's command peaks below 100 MiB.
  zustock::tool::ReserveHeap(size_t(192) << 20);
  return zustock::tool::RunOnStreams(argc, argv, stdout, stderr);
}
