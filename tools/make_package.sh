#!/bin/sh
# Builds the Debian package in a build folder of its own, as Debian builds
# its packages: with the compiler and linker flags of tools/buildflags, and
# reproducibly: SOURCE_DATE_EPOCH is the time of the
# last commit, so two builds of one commit give the same bytes.
#   tools/make_package.sh [BUILD_DIR]     (default build-pkg)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-pkg}
cd "$root"

# the file prefix map that dpkg-buildflags adds is the folder it runs in
cxxflags=$(tools/buildflags CXXFLAGS)
# and the build folder's name must not reach the program's debug data, from
# which the linker reckons its build id
mkdir -p "$build"
cxxflags="$cxxflags -ffile-prefix-map=$(cd "$build" && pwd)=."
ldflags=$(tools/buildflags LDFLAGS)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
    date -d "$(sed -n 's/^ -- .*>  //p' CHANGELOG | head -1)" +%s)
fi
export SOURCE_DATE_EPOCH

# CMake's "None" adds no flags of its own to Debian's
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack)
