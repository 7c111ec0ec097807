#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test layer: native unit tests (ASan + UBSan),
# the executables' import check, Windows tests under Wine, ./run.sh without a display, end-to-end
# scenarios under Xvfb. Exits non-zero on any failure.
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

layer "unit tests (native, sanitizers)" build/native/tests/unit/vorsk_unit_tests
layer "imports (Windows 7 SP1)" scripts/check-imports.sh
layer "Windows tests (Wine)" timeout 1200 scripts/with-xvfb.sh scripts/wine-run.sh \
  build/win64/tests/win/vorsk_win_tests.exe
cleanup
layer "run.sh without a display" timeout 900 tests/run/check-headless-run.sh
layer "end-to-end scenarios (Xvfb, xdotool)" timeout 2400 build/native/tests/e2e/vorsk_e2e_tests

echo
if ((${#failed[@]})); then
  echo "test.sh: FAILED: ${failed[*]}"
  exit 1
fi
echo "test.sh: every layer passed"
