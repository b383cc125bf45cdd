#!/usr/bin/env bash
# Main job: install what is missing, build, and run the command-line
# program on the bundled data set (the quote board when no command is given).
# Everything but the program's own output goes to the standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh >&2
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZUSTOCK_TESTS=OFF -DZUSTOCK_BENCH=OFF >&2
cmake --build build/release -j"${ZUSTOCK_JOBS:-$(nproc)}" --target zustock_tool >&2
[ $# -eq 0 ] && set -- board
build/release/tools/zustock "$@"
