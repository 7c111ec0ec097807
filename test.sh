#!/usr/bin/env bash
# Installs what is missing, builds (the 32-bit program and its Windows tests too, built and not
# run), and runs every test layer: the release packages and their contents, native unit tests
# (ASan + UBSan), the executables' import check, Windows tests under Wine, ./run.sh without a
# display, end-to-end scenarios under Xvfb against the packaged Vorsk.exe. Exits non-zero on any
# failure.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

scripts/deps.sh || exit 1
scripts/build.sh || { echo "test.sh: build failed"; exit 1; }

# A fresh Wine prefix for this run's Windows tests; the end-to-end harness makes its own.
export VORSK_WINEPREFIX=$root/build/test-wineprefix
rm -rf "$VORSK_WINEPREFIX"
cleanup() {
  WINEPREFIX=$VORSK_WINEPREFIX wineserver -k >/dev/null 2>&1
  WINEPREFIX=$VORSK_WINEPREFIX wineserver -w >/dev/null 2>&1
}
trap cleanup EXIT

failed=()
layer() {
  local name=$1; shift
  echo
  echo "=== $name ==="
  "$@"
  local rc=$?
  if [ $rc -ne 0 ]; then
    echo "=== $name: FAILED (exit $rc) ==="
    failed+=("$name")
  fi
}

# The release packages; the end-to-end scenarios run the x64 Vorsk.exe unpacked from its zip.
packaged_exe_dir=$root/build/package-x64
package_and_unpack() {
  rm -rf "$packaged_exe_dir"
  scripts/package.sh || return 1
  local build
  build=$(sed -n 's/^#define VORSK_BUILD_NUMBER \([0-9]*\)$/\1/p' build/win64/src/app/shell/vorsk_version.h)
  python3 tests/package/check_package.py out/release 1.1 "$build" "$packaged_exe_dir"
}
layer "release packages (x64 and x86)" package_and_unpack
if [ -f "$packaged_exe_dir/Vorsk.exe" ]; then
  export VORSK_EXE=$packaged_exe_dir/Vorsk.exe
else
  echo "test.sh: no packaged Vorsk.exe; the end-to-end scenarios run the build's"
fi

layer "unit tests (native, sanitizers)" build/native/tests/unit/vorsk_unit_tests
layer "imports (Windows 7 SP1)" scripts/check-imports.sh "$root/build/win64/src/app/shell/Vorsk.exe" \
  "$root/build/win32/src/app/shell/Vorsk.exe" ${VORSK_EXE:+"$VORSK_EXE"}
layer "Windows tests (Wine)" timeout 1200 scripts/with-xvfb.sh scripts/wine-run.sh \
  build/win64/tests/win/vorsk_win_tests.exe
cleanup
layer "run.sh without a display" timeout 900 tests/run/check-headless-run.sh
layer "end-to-end scenarios (Xvfb, xdotool)" timeout 2400 build/native/tests/e2e/vorsk_e2e_tests

# The README's screenshots come from this run of the packaged program (metadata stripped, so that
# only a change of pixels changes the files).
refresh_screenshots() {
  local from to
  for pair in page0:main-auto-click page1:main-record-replay recording-menu:recording-menu editor:editor \
              settings:settings-dialog; do
    from=build/screenshot-${pair%%:*}.png to=docs/screenshots/${pair#*:}.png
    [ "$from" -nt "$packaged_exe_dir/Vorsk.exe" ] || { echo "test.sh: $from was not taken in this run"; return 1; }
    convert "$from" -strip "$to" || return 1
  done
  echo "test.sh: docs/screenshots refreshed from the packaged program"
}
if [ -n "${VORSK_EXE:-}" ] && [[ ! " ${failed[*]} " =~ " end-to-end " ]]; then
  layer "screenshots" refresh_screenshots
fi

echo
if ((${#failed[@]})); then
  echo "test.sh: FAILED: ${failed[*]}"
  exit 1
fi
echo "test.sh: every layer passed"
