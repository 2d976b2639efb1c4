#!/bin/bash
# Runs the win32 test suite under Wine:
#   tools/ci/run-win32-tests.sh [--xvfb] [--build-dir DIR] [-- CTEST-ARGS...]
# DIR is the win32 build tree (default: build/win32, the preset's). The tests run in
# the tree's own Wine prefix (DIR/wineprefix, made here when missing) with one
# persistent wineserver for the whole run, which is stopped afterwards. --xvfb (or
# DUNMERE_XVFB=1) runs the tests on a virtual X display, for tests that show windows.
# The exit status is CTest's, or 1 where a test did not run (tools/ci/checked-ctest.sh).
set -u

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/win32"
xvfb="${DUNMERE_XVFB:-0}"
ctestArgs=()
arguments=("$@")
while [ $# -gt 0 ]; do
    case "$1" in
        --xvfb) [ "$xvfb" = on-display ] || xvfb=1 ;;
        --build-dir) shift; build="$(cd "${1:?--build-dir needs a folder}" && pwd)" || exit 2 ;;
        --) shift; ctestArgs=("$@"); break ;;
        *) echo "usage: $0 [--xvfb] [--build-dir DIR] [-- CTEST-ARGS...]" >&2; exit 2 ;;
    esac
    shift
done

if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "$0: $build is no configured win32 build (cmake --preset win32 && cmake --build --preset win32)" >&2
    exit 2
fi

# Every program and library built must be a 32-bit Windows one that needs no DLL of
# the toolchain (libgcc, libstdc++, winpthread) beside it. Only the package modules, their
# runtimes and their test programs, which share the toolchain's C++ runtime so that errors
# pass between them, may: they are built in packages/bin, where those DLLs are copied.
shared="$build/packages/bin"
unfit=$(find "$build" -path "$build/wineprefix" -prune -o -path "$build/CMakeFiles" -prune -o \
    \( -name '*.exe' -o -name '*.dll' \) -type f -print | while read -r binary; do
    i686-w64-mingw32-objdump -f "$binary" 2>/dev/null | grep -q 'file format pei-i386' ||
        echo "$binary (not a 32-bit PE file)"
    [ "$(dirname "$binary")" = "$shared" ] && continue
    i686-w64-mingw32-objdump -p "$binary" 2>/dev/null |
        grep -Eio "DLL Name: *(libgcc|libstdc|libwinpthread)[^ ]*" | sed -E "s|^DLL Name: *|$binary needs |"
done)
if [ -n "$unfit" ]; then
    echo "$0: binaries unfit for 32-bit Windows:" >&2
    echo "$unfit" >&2
    exit 2
fi

# Wine's desktop process belongs to the server's session and takes its display from
# the first program of it: the whole session, server included, runs on the display.
if [ "$xvfb" = 1 ]; then
    exec env DUNMERE_XVFB=on-display xvfb-run -a "$0" "${arguments[@]}"
fi

export WINEPREFIX="$build/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"

# One server for every test process of the run: each would otherwise start its own.
wineserver -p || { echo "$0: cannot start wineserver for $WINEPREFIX" >&2; exit 2; }
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null' EXIT

# Makes the prefix when it is not there yet (about 12 s), as the test programs would.
"$root/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit 0 || exit 2

# Wine itself now and then dies at a program's exit when the machine is busy (seen: a test
# that had printed PASSED, then "Segmentation fault wine"): a failed test runs once more, and
# both runs stay in the log. A test that CTest listed but that did not run fails the run too
# (checked-ctest.sh).
"$root/tools/ci/checked-ctest.sh" --test-dir "$build" --output-on-failure -j8 --repeat until-pass:2 \
    "${ctestArgs[@]}"
