#!/usr/bin/env bash
# Main job: install what is missing, build, and run the command-line
# program on the bundled data set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZUSTOCK_TESTS=OFF -DZUSTOCK_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target zustock_tool
build/release/tools/zustock "$@"
