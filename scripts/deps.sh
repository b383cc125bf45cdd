#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need
# (only those that are missing): the compilers with their sanitizer
# runtimes (GCC's for the ThreadSanitizer, AddressSanitizer and
# UndefinedBehaviorSanitizer builds, clang's with libFuzzer for the fuzz
# targets), the libraries, and the tools scripts/test.sh runs (the SVG
# renderer with a font and Debian's python with pandas for the program's output tests;
# with pybind11, numpy and pytest for the Python package; headless
# Chromium with its driver and selenium for the live page's browser test;
# clang-format for the layout of changed lines).
# What it prints goes to the standard error.
set -euo pipefail
packages=(g++ libasan8 libtsan2 libubsan1 clang libclang-rt-dev cmake make pkg-config
          libboost-dev libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev libquantlib0-dev
          zlib1g-dev libdeflate-dev libzip-dev dpkg-dev libcli11-dev librsvg2-bin fonts-dejavu-core python3 python3-pandas coreutils findutils grep sed
          python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest
          libcpp-httplib-dev chromium chromium-driver python3-selenium clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >&2
fi
