#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorsk.exe under Wine: on $DISPLAY when there is
# one, otherwise on a private Xvfb display (a screenshot is then written after start-up).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

# The program keeps its data beside the executable: run it from its own directory.
rundir=$root/out/run
mkdir -p "$rundir"
cp build/win64/src/shell/Vorsk.exe "$rundir/"
export VORSK_WINEPREFIX=$root/build/wineprefix
source scripts/wine-env.sh
scripts/wine-prefix.sh

if [ -n "${DISPLAY:-}" ]; then
  cd "$rundir" && exec wine Vorsk.exe
fi

echo "run.sh: no DISPLAY; starting Vorsk on a private Xvfb display."
echo "run.sh: a screenshot will be written to $root/out/screenshot.png; close with Ctrl+C."
exec scripts/with-xvfb.sh bash -c '
  cd "'"$rundir"'"
  wine Vorsk.exe &
  pid=$!
  for _ in $(seq 100); do xdotool search --name "^VorskVer1.1$" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
  import -window root "'"$root"'/out/screenshot.png" && echo "run.sh: screenshot written"
  wait $pid'
