#!/usr/bin/env bash
# Main job: install what is missing, build, and run the command-line
# program on the bundled data set (the quote board when no command is given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZUSTOCK_TESTS=OFF -DZUSTOCK_BENCH=OFF >/dev/null
cmake --build build/release -j"${ZUSTOCK_JOBS:-$(nproc)}" --target zustock_tool
[ $# -eq 0 ] && set -- board
build/release/tools/zustock "$@"
