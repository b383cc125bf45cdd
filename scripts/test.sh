#!/usr/bin/env bash
# Tests: install what is missing, then build with warnings as errors and
# run: the concurrency tests under ThreadSanitizer, every test in a normal
# build, and every test again under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

configure() {  # configure <build dir> <cmake options...>
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZUSTOCK_WERROR=ON -DZUSTOCK_BENCH=OFF "$@" >/dev/null
}

echo "== ThreadSanitizer: concurrency tests"
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUSTOCK_SANITIZE=thread
cmake --build build/tsan -j"$jobs" --target test_info
TSAN_OPTIONS=halt_on_error=1 TZ=CST-8 build/tsan/tests/test_info --gtest_filter='*Concurrency*:*Stress*'

echo "== normal build"
configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DZUSTOCK_SANITIZE=address,undefined
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -E consumer_package
