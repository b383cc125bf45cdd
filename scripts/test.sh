#!/usr/bin/env bash
# Tests: install what is missing, check the layering of the includes, then
# build with warnings as errors and run: the concurrency tests under ThreadSanitizer, every test in a normal
# build, and every test again under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== layering: every include as scripts/layering.txt allows"
scripts/check-layering.sh

configure() {  # configure <build dir> <cmake options...>
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZUSTOCK_WERROR=ON -DZUSTOCK_BENCH=OFF "$@" >/dev/null
}

echo "== ThreadSanitizer: concurrency tests"
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUSTOCK_SANITIZE=thread
cmake --build build/tsan -j"$jobs" --target test_info test_pool
for program in test_info test_pool; do
  TSAN_OPTIONS=halt_on_error=1 TZ=CST-8 build/tsan/tests/$program --gtest_filter='*Concurrency*:*Stress*'
done

echo "== fuzz targets (clang, libFuzzer + ASan/UBSan), bounded in time"
CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUSTOCK_FUZZ=ON -DZUSTOCK_TESTS=OFF \
  -DZUSTOCK_WERROR=OFF -DZUSTOCK_SANITIZE=address,undefined
cmake --build build/fuzz -j"$jobs"
for target in build/fuzz/fuzz/*_fuzz; do
  echo "-- $(basename "$target")"
  # Seeds from fuzz/corpus/<target>/ when there are some; new inputs go to a
  # scratch folder, never into the tree.
  seeds=fuzz/corpus/$(basename "$target")
  scratch=build/fuzz/corpus/$(basename "$target")
  mkdir -p "$scratch"
  [ -d "$seeds" ] || seeds=
  "$target" -max_total_time="${ZUSTOCK_FUZZ_SECONDS:-15}" -rss_limit_mb=4096 "$scratch" $seeds 2>&1 | tail -n 1
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz target $target failed"; exit 1; }
done

echo "== normal build"
configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DZUSTOCK_SANITIZE=address,undefined
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -E consumer_package
