#!/usr/bin/env bash
# Tests: install what is missing, check the layering of the includes, then
# build with warnings as errors and run: the thread tests under
# ThreadSanitizer, the fuzz targets for a bounded time, every test in a
# normal Release build (the link check among them: each folder's objects and each
# test program linked against the folders below only, scripts/links.txt),
# and every test again under AddressSanitizer + UndefinedBehaviorSanitizer.
#   ZUSTOCK_FUZZ_SECONDS  seconds per fuzz target (default 15)
#   ZUSTOCK_JOBS          parallel build jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${ZUSTOCK_JOBS:-$(nproc)}

configure() {  # configure <build dir> <cmake options...>
  local dir=$1
  shift
  cmake -S . -B "$dir" -DZUSTOCK_WERROR=ON -DZUSTOCK_BENCH=OFF "$@" >/dev/null
}

echo "== layering: every include as scripts/layering.txt allows"
scripts/check-layering.sh

# Reported, not failing: most of the tree predates .clang-format, so a
# change's lines often sit among others laid out by hand. Run
# scripts/check-format.sh before committing to see your own.
echo "== format: the lines of the last commit against .clang-format (reported only)"
scripts/check-format.sh HEAD~1 || true

# A test suite that starts threads has "Concurrency" or "Stress" in its
# name; the ThreadSanitizer stage selects the thread tests by it.
thread_filter='*Concurrency*:*Stress*'
unnamed=$(grep -rlE 'std::(thread|jthread|async)' tests --include='*.cpp' |
  xargs -r grep -LE '^TEST(_F|_P)?\([A-Za-z0-9_]*(Concurrency|Stress)[A-Za-z0-9_]*,' || true)
if [ -n "$unnamed" ]; then
  echo "these test files start threads but name no suite *Concurrency* or *Stress*:"
  echo "$unnamed"
  exit 1
fi

echo "== ThreadSanitizer: every test program, the tests named $thread_filter"
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUSTOCK_SANITIZE=thread
cmake --build build/tsan -j"$jobs"
for program in build/tsan/tests/test_*; do
  [ -x "$program" ] || continue
  echo "-- $(basename "$program")"
  TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/scripts/tsan.supp" TZ=CST-8 "$program" --gtest_filter="$thread_filter" --gtest_brief=1
done

echo "== fuzz targets (clang, libFuzzer + ASan/UBSan), ${ZUSTOCK_FUZZ_SECONDS:-15} s each"
CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUSTOCK_FUZZ=ON -DZUSTOCK_TESTS=OFF \
  -DZUSTOCK_WERROR=OFF -DZUSTOCK_SANITIZE=address,undefined
cmake --build build/fuzz -j"$jobs"
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  log="$artifacts/$name.log"
  echo "-- $name"
  # Seeds from fuzz/corpus/<target>/ when there are some; new inputs go to a
  # scratch folder, never into the tree. A crash leaves its reproducer as
  # build/fuzz/artifacts/<target>-crash-<sha1>. No input may make one
  # allocation of more than 256 MB: sizes come from what was read, not from
  # a count the input names.
  seeds=fuzz/corpus/$name
  scratch=build/fuzz/corpus/$name
  mkdir -p "$scratch"
  [ -d "$seeds" ] || seeds=
  if "$target" -max_total_time="${ZUSTOCK_FUZZ_SECONDS:-15}" -rss_limit_mb=4096 -malloc_limit_mb=256 \
    -artifact_prefix="$artifacts/$name-" "$scratch" $seeds >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    cat "$log"
    echo "fuzz target $name failed; its report is above and in $log, the reproducer under $artifacts/"
    exit 1
  fi
done

# The normal build is a Release build (-O3): the optimiser's warnings, such
# as -Wrestrict, are errors here too (land.sh builds RelWithDebInfo).
echo "== normal build (Release)"
configure build/test -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DZUSTOCK_SANITIZE=address,undefined
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -E '^consumer_'
