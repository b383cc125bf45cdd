#!/usr/bin/env bash
# Main job: install what is missing, build, and run the command-line
# program on the bundled data set (the quote board when no command is given).
# The Python package is built too (python/, when Debian's python3 is there).
# Everything but the program's own output goes to the standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh >&2
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZUSTOCK_TESTS=OFF -DZUSTOCK_BENCH=OFF >&2
# The program, and the Python package beside it when the build has it
# (PYTHONPATH=build/release/python /usr/bin/python3 -c "import zustock").
targets=(zustock_tool)
grep -q '^ZUSTOCK_PYTHON:BOOL=ON' build/release/CMakeCache.txt && targets+=(zustock_python)
cmake --build build/release -j"${ZUSTOCK_JOBS:-$(nproc)}" --target "${targets[@]}" >&2
[ $# -eq 0 ] && set -- board
build/release/tools/zustock "$@"
