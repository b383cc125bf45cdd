#!/usr/bin/env bash
# Makes the Debian package with cpack, checks that it would install on this
# system (its dependencies resolve), unpacks it into a scratch root and
# builds the host program against that root, through the CMake package and
# through pkg-config.  Usage: deb.sh <source dir> <build dir> <work dir>
set -euo pipefail
source=$1 binary=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cpack -G DEB --config "$binary/CPackConfig.cmake" >cpack.log 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb --contents "$deb" >"$work/contents.txt"
lib=$(grep -oE '\./usr/lib[^ ]*/libzustock\.so\.0' "$work/contents.txt" | head -n 1 | sed 's|^\./||; s|/libzustock.so.0$||')
[ -n "$lib" ] || { echo "the package lacks libzustock.so.0"; exit 1; }
for f in usr/include/zustock/StockKey.h usr/include/zustock/Version.h usr/bin/zustock \
  usr/share/zustock/data/symbols.ini "$lib/pkgconfig/zustock.pc" "$lib/pkgconfig/zustock-dataset.pc" usr/include/zustock/dataset/Session.h "$lib/cmake/zuStock/zuStockConfig.cmake" \
  usr/share/doc/zuStock/LICENSE; do
  grep -q " ./$f" "$work/contents.txt" || { echo "the package lacks /$f"; exit 1; }
done
# Would it install here? apt resolves its Depends without installing it.
if command -v apt-get >/dev/null; then
  apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; echo "the package would not install"; exit 1; }
fi
root=$work/root
dpkg-deb --extract "$deb" "$root"
libdir=$root/$lib
# The program of the package runs on the package's own data.
LD_LIBRARY_PATH=$libdir "$root/usr/bin/zustock" board >"$work/board.txt"
grep -q '^TX202108 ' "$work/board.txt" || { cat "$work/board.txt"; echo "the packaged program printed no board"; exit 1; }
cmake -S "$source/tests/consumer/host" -B "$work/host-cmake" -DCMAKE_PREFIX_PATH="$root/usr" \
  -DZUSTOCK_EXPECTED_VERSION="$(dpkg-deb --field "$deb" Version)" >/dev/null
cmake --build "$work/host-cmake" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/host-cmake/host"
LD_LIBRARY_PATH=$libdir "$work/host-cmake/dataset_host"
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/host-pc" "$source/tests/consumer/host/main.cpp" $(pkg-config --cflags --libs vqproxy)
LD_LIBRARY_PATH=$libdir "$work/host-pc"
echo "the package builds and runs the host program"
