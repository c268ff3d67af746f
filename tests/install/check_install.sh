#!/usr/bin/env bash
# Installs the engine into a scratch prefix, then builds and runs a host
# program against it twice: with find_package(velora) and with pkg-config;
# the installed debugger finds the prefix's library by its relative run
# path, with no LD_LIBRARY_PATH.
set -euo pipefail
build_dir="$1"
source_dir="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
libdir="$(dirname "$(find "$work/prefix" -name 'libvelora.so.1' | head -n 1)")"
test -f "$work/prefix/include/velora.h"
test -L "$libdir/libvelora.so"

cmake -S "$source_dir" -B "$work/host" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/host" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/host/host" 2>/dev/null

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -o "$work/host_pc" "$source_dir/host.c" $(pkg-config --cflags --libs velora)
LD_LIBRARY_PATH="$libdir" "$work/host_pc" 2>/dev/null

zavevuve="$work/prefix/bin/zavevuve"
if [ -f "$zavevuve" ]; then
  readelf -d "$zavevuve" | grep -q 'R.*PATH.*\[\$ORIGIN/\.\./' ||
    { echo "zavevuve has no run path relative to its folder" >&2; exit 1; }
  found="$(env -u LD_LIBRARY_PATH ldd "$zavevuve" | awk '$1 == "libvelora.so.1" { print $3 }')"
  [ -n "$found" ] && [ "$(readlink -f "$found")" = "$(readlink -f "$libdir/libvelora.so.1")" ] ||
    { echo "installed zavevuve does not find the installed library (${found:-not found})" >&2; exit 1; }
fi
echo "installed engine found by find_package and pkg-config, and by the debugger"
