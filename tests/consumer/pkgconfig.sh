#!/usr/bin/env bash
# Installs the built project into a scratch prefix, then compiles and runs
# the host program with nothing but what pkg-config says of the installed
# zustock and vqproxy.  Usage: pkgconfig.sh <source dir> <build dir> <work dir>
set -euo pipefail
source=$1 binary=$2 work=$3
rm -rf "$work"
cmake --install "$binary" --prefix "$work/prefix" >/dev/null
pc=$(find "$work/prefix" -name zustock.pc -printf '%h\n' | head -n 1)
[ -n "$pc" ] || { echo "no zustock.pc installed"; exit 1; }
export PKG_CONFIG_PATH=$pc
flags=$(pkg-config --cflags --libs vqproxy)   # vqproxy requires zustock
echo "pkg-config: $flags"
# shellcheck disable=SC2086
c++ -std=c++20 -o "$work/host" "$source/tests/consumer/host/main.cpp" $flags
LD_LIBRARY_PATH=$(pkg-config --variable=libdir zustock) "$work/host"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/dataset_host" "$source/tests/consumer/host/dataset.cpp" $(pkg-config --cflags --libs zustock-dataset)
LD_LIBRARY_PATH=$(pkg-config --variable=libdir zustock) "$work/dataset_host"
echo "host built and run through pkg-config"
