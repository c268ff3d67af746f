#!/usr/bin/env bash
# Checks the Debian packages that scripts/package wrote to BUILD_DIR as a
# user meets them: lintian finds no error in any of them, libvelora1's
# symbols file names the library's exports, and the five
# unpacked into a scratch root with dpkg -x give a library that the host
# program of docs/api.md builds against with pkg-config (and a CMake host
# with find_package) and runs on, a working velora tool, a zavevuve
# linked to the packaged library, and a Python package velora that imports
# and converts.
#   tests/packages/check_packages.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
debs=()
for name in libvelora1 libvelora-dev velora zavevuve python3-velora; do
  deb_arch="$arch"
  [ "$name" != python3-velora ] || deb_arch=all
  deb="$build_dir/${name}_${version}_${deb_arch}.deb"
  [ -f "$deb" ] || fail "$deb is missing"
  debs+=("$deb")
done

# The files shlibdeps worked with in the staged packages stay out of them.
for deb in "${debs[@]}"; do
  contents="$(dpkg-deb -c "$deb")"
  ! grep -q ' \./debian/' <<<"$contents" || fail "$deb holds the staging folder debian/"
done

# lintian: no errors; any warning is shown for the reader.
lintian --fail-on error "${debs[@]}" ||
  fail "lintian reports errors"

# The dependencies come from the binaries: the debugger needs the packaged
# library and Qt, the library and the tool the C++ runtime.
expect_depends() {
  local depends
  depends="$(dpkg-deb -f "$build_dir/${1}_${version}_${3:-$arch}.deb" Depends)"
  grep -qF "$2" <<<"$depends" || fail "$1 does not depend on $2: $depends"
}
expect_depends zavevuve "libvelora1 (>= $version)"
expect_depends zavevuve libqt6widgets6
expect_depends libvelora1 libstdc++6
expect_depends velora libc6
expect_depends libvelora-dev "libvelora1 (= $version)"
expect_depends python3-velora "libvelora1 (>= $version)" all
expect_depends python3-velora "python3:any" all

root="$work/root"
for deb in "${debs[@]}"; do
  dpkg -x "$deb" "$root"
done
libdir="$root/usr/lib/$multiarch"
test -L "$libdir/libvelora.so" || fail "the unversioned link is missing"
test -f "$root/usr/include/velora.h" || fail "velora.h is missing"

# libvelora1's symbols file is the project's and names every symbol the
# packaged library exports, no more and no fewer, so that an export that is
# gone or changed (another name or symbol version) fails here. dpkg reads
# the file without a complaint (-c4 fails on a new export), but keeps a
# listed symbol that is gone when it came in with the version being built,
# so the names are compared with those of a file made from the library.
control="$work/libvelora1-control"
dpkg-deb -e "$build_dir/libvelora1_${version}_${arch}.deb" "$control"
cmp -s "$control/symbols" "$source_dir/packaging/libvelora1/symbols" ||
  fail "libvelora1 does not hold packaging/libvelora1/symbols as its symbols file"
symbols_of_library() {
  (cd "$work" && dpkg-gensymbols -plibvelora1 -v"$version" -e"$libdir/libvelora.so.1" "$@")
}
symbols_of_library -I"$control/symbols" -O"$work/symbols.checked" -c4 ||
  fail "the library exports a symbol that packaging/libvelora1/symbols does not list"
symbols_of_library -O"$work/symbols.made" >/dev/null 2>&1 ||
  fail "dpkg-gensymbols cannot read the packaged library"
symbol_names() { sed -n 's/^ \([^ ]*\) .*/\1/p' "$1" | sort; }
diff -u <(symbol_names "$control/symbols") <(symbol_names "$work/symbols.made") >&2 ||
  fail "packaging/libvelora1/symbols and the library's exports differ (- listed only, + exported only)"

# The host program of docs/api.md and its example, from the guide itself.
extract() {
  cmake -DMARKDOWN="$source_dir/docs/api.md" "-DINFO=$1 host-program" -DOUTPUT="$work/$2" \
    -P "$source_dir/tests/docs/extract_block.cmake"
}
extract c vrun.c
extract vlt swap.vlt
extract input story.txt
extract output expected.txt
extract messages expected-messages.txt

export PKG_CONFIG_PATH="$libdir/pkgconfig"
[ "$(pkg-config --modversion velora)" = "$version" ] || fail "velora.pc has the wrong version"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror -o "$work/vrun" "$work/vrun.c" $(pkg-config --cflags --libs velora)
(cd "$work" && LD_LIBRARY_PATH="$libdir" ./vrun swap.vlt <story.txt >out.txt 2>messages.txt) ||
  fail "the host program failed"
cmp -s "$work/out.txt" "$work/expected.txt" || fail "the host program's output differs from docs/api.md"
cmp -s "$work/messages.txt" "$work/expected-messages.txt" || fail "the host program's messages differ from docs/api.md"

cmake -S "$source_dir/tests/install" -B "$work/cmake-host" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/cmake-host" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/cmake-host/host" 2>/dev/null || fail "the find_package host failed"

# The tool runs the same example; the debugger finds the packaged library.
"$root/usr/bin/velora" -t "$work/swap.vlt" "$work/story.txt" >"$work/tool-out.txt" ||
  fail "the velora tool failed"
cmp -s "$work/tool-out.txt" "$work/expected.txt" || fail "the velora tool's output differs"
# Installed under /usr, where the loader looks anyway, no binary carries a
# run path of its own.
for binary in "$root/usr/bin/velora" "$root/usr/bin/zavevuve" "$libdir/libvelora.so.1"; do
  ! readelf -d "$binary" | grep -qE 'RPATH|RUNPATH' || fail "$binary carries a run path"
done
links="$(LD_LIBRARY_PATH="$libdir" ldd "$root/usr/bin/zavevuve")"
! grep -q "not found" <<<"$links" || fail "zavevuve misses libraries: $links"
grep -q "libvelora.so.1 => $libdir/libvelora.so.1" <<<"$links" ||
  fail "zavevuve does not use the packaged library: $links"

# The Python package imports from the unpacked tree with Debian's python3,
# finds the packaged library by its soname and converts as the tool does.
python_path="$root/usr/lib/python3/dist-packages"
greeting="$(cd "$work" && LD_LIBRARY_PATH="$libdir" PYTHONPATH="$python_path" /usr/bin/python3 -c \
  "import velora; print(velora.Table(\"'a' > 'b'\").convert('abc'))")" || fail "import velora failed"
[ "$greeting" = bbc ] || fail "velora.Table(\"'a' > 'b'\").convert('abc') gave '$greeting'"
(cd "$work" && LD_LIBRARY_PATH="$libdir" PYTHONPATH="$python_path" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -c "import sys, velora; velora.Table.from_file(sys.argv[1]).convert_file(sys.argv[2], sys.argv[3])" \
  swap.vlt story.txt python-out.txt) || fail "the Python package failed on the example"
cmp -s "$work/python-out.txt" "$work/expected.txt" || fail "the Python package's output differs"

echo "packages of velora $version pass lintian and serve a host, the tool, the debugger and Python"
