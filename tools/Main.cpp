// zustock: the command-line program over the library and the bundled data.
#include <cstdio>

#include "Commands.h"

int main(int argc, char** argv) { return zustock::tool::RunOnStreams(argc, argv, stdout, stderr); }
