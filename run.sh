#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorsk.exe under Wine: on $DISPLAY when there is
# one, otherwise on a private Xvfb display (a screenshot is then written once its window shows).
# VORSK_RUN_SECONDS=N ends the program after N seconds. VORSK_OUT (default out/) holds the run
# directory and the screenshot; VORSK_WINEPREFIX (default build/wineprefix) is the Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

# The program keeps its data beside the executable: run it from its own directory.
out=${VORSK_OUT:-$root/out}
rundir=$out/run
mkdir -p "$rundir"
cp build/win64/src/app/shell/Vorsk.exe "$rundir/"
export VORSK_WINEPREFIX=${VORSK_WINEPREFIX:-$root/build/wineprefix}

if [ -n "${DISPLAY:-}" ]; then
  exec scripts/run-vorsk.sh "$rundir"
fi

echo "run.sh: no DISPLAY; starting Vorsk on a private Xvfb display."
echo "run.sh: a screenshot will be written to $out/screenshot.png; close with Ctrl+C."
exec scripts/with-xvfb.sh scripts/run-vorsk.sh "$rundir" "$out/screenshot.png"
