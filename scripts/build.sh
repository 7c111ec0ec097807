#!/usr/bin/env bash
# Configures and builds: the native core with its unit tests and the end-to-end driver; Vorsk.exe,
# the Windows tests and the benchmarks for x86_64; Vorsk.exe and the Windows tests for i686 (built
# and inspected, not run: this machine's kernel runs no 32-bit code).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${VORSK_JOBS:-2}
. scripts/build-dirs.sh

configure_native
configure_win64
configure_win32

ninja -C build/native -j"$jobs"
ninja -C build/win64 -j"$jobs"
ninja -C build/win32 -j"$jobs" Vorsk vorsk_win_tests
# The Wine prefix template the tests copy, and the prefix run.sh uses (no server: no display here).
VORSK_WINEPREFIX=$root/build/wineprefix scripts/wine-prefix.sh --create-only
