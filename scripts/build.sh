#!/usr/bin/env bash
# Configures and builds: the native core with its unit tests and the end-to-end driver; Vorsk.exe
# and the Windows tests for x86_64; Vorsk.exe for i686 (built, not run: this machine's Wine is 64-bit).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${VORSK_JOBS:-2}

configure() {  # dir, extra args...
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

configure build/native -DCMAKE_BUILD_TYPE=Debug -DVORSK_BENCH=OFF
configure build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release -DVORSK_BENCH=ON
configure build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DVORSK_BENCH=OFF

ninja -C build/native -j"$jobs"
ninja -C build/win64 -j"$jobs"
ninja -C build/win32 -j"$jobs" Vorsk
# The Wine prefix template the tests copy, and the prefix run.sh uses (no server: no display here).
VORSK_WINEPREFIX=$root/build/wineprefix scripts/wine-prefix.sh --create-only
