#!/bin/sh
# The start-up row of make bench: the program as a build runs it (its icons
# beside it) and as installed (its icons in the icon theme), beside a trivial
# toolkit window, on an X server of the bench's own.
#   bench/arranque.sh DATA_DIR [ROUNDS]
# A build folder of its own, installed under a prefix inside it, whose icon
# theme's cache is made as a package's installation makes it.
set -eu
data=$(cd "$1" && pwd)
rounds=${2:-41}
build=$(pwd)/build-arranque
prefix=$build/prefix
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESVILO_BENCH=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" > /dev/null
cmake --build "$build" -j "$(nproc)" --target tesvilo bench_arranque trivial_window
rm -rf "$prefix"
cmake --install "$build" > /dev/null
gtk-update-icon-cache --quiet --ignore-theme-index --force "$prefix/share/icons/hicolor"
XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" tools/with-xvfb \
  "$build/bench/bench_arranque" "$data" "$rounds" trivial="$build/bench/trivial_window" \
  build="$build/tesvilo" installed="$prefix/bin/tesvilo"
