#!/usr/bin/env bash
# Runs ./run.sh without a display, as on a fresh headless machine, for a bounded time, and checks
# that the main window is in its screenshot: the window's rectangle, read with xdotool on run.sh's
# private display while the program runs, must hold the window's light, drawn pixels (a window
# that never showed leaves that area black). Then checks that the run ended by itself and left
# nothing running: no process of its Wine prefix, no X server.
# It starts from the state a build, a test or an earlier run can leave: the prefix's Wine server
# already running, started without a display, with its desktop still up (a program of that
# server, started without a display, keeps it up for the whole run).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d /tmp/vorsk-run-check.XXXXXX)
export VORSK_OUT=$work/out VORSK_WINEPREFIX=$work/prefix VORSK_RUN_SECONDS=${VORSK_RUN_SECONDS:-40}
run_pid=
cleanup() {
  exec 8>&-
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null
  WINEPREFIX=$VORSK_WINEPREFIX wineserver -k >/dev/null 2>&1
  WINEPREFIX=$VORSK_WINEPREFIX wineserver -w >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
fail() { echo "headless run: FAILED: $*"; sed 's/^/  | /' "$work/run.log" 2>/dev/null; exit 1; }

env -u DISPLAY "$root/scripts/wine-prefix.sh" || fail "no Wine prefix"
mkfifo "$work/hold"
(source "$root/scripts/wine-env.sh" && unset DISPLAY && exec wine cmd.exe <"$work/hold" >/dev/null 2>&1) &
exec 8>"$work/hold"  # cmd.exe waits on its input until this closes
desktop_up() {
  local p
  for p in $(pgrep -f 'explorer\.exe /desktop'); do
    grep -qszxF "WINEPREFIX=$VORSK_WINEPREFIX" "/proc/$p/environ" && return 0
  done
  return 1
}
for _ in $(seq 300); do desktop_up && break; sleep 0.1; done
desktop_up || fail "the prefix's desktop did not start"
env -u DISPLAY timeout $((VORSK_RUN_SECONDS + 600)) "$root/run.sh" >"$work/run.log" 2>&1 &
run_pid=$!

# The window's rectangle, read while the program runs (bounded by the build inside run.sh).
display= geometry=
for _ in $(seq 6000); do
  kill -0 $run_pid 2>/dev/null || break
  [ -n "$display" ] || display=$(sed -n 's/^run\.sh: Vorsk runs on display \(:[0-9]*\)$/\1/p' "$work/run.log")
  if [ -n "$display" ] && grep -q '^run\.sh: screenshot written' "$work/run.log"; then
    id=$(DISPLAY=$display xdotool search --onlyvisible --name '^VorskVer1\.1$' 2>/dev/null | head -1)
    [ -n "$id" ] && geometry=$(DISPLAY=$display xdotool getwindowgeometry --shell "$id")
    break
  fi
  sleep 0.1
done
[ -n "$display" ] || fail "run.sh named no private display"
[ -n "$geometry" ] || fail "no visible window titled VorskVer1.1 on $display"

wait $run_pid
rc=$?
run_pid=
((rc == 0)) || fail "run.sh exited with $rc"

eval "$geometry"
shot=$VORSK_OUT/screenshot.png
[ -f "$shot" ] || fail "no screenshot"
# Mean and spread of the window's area: its light face with drawn controls and text, where the
# empty Xvfb screen is black.
read -r mean spread < <(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace Gray \
  -format '%[fx:mean] %[fx:standard_deviation]\n' info:)
echo "headless run: window ${WIDTH}x${HEIGHT}+${X}+${Y} on $display; its area in the screenshot: mean $mean, spread $spread"
awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(m > 0.5 && s > 0.02) }' ||
  fail "the window's area in the screenshot is not the window (mean $mean, spread $spread)"

# Nothing of the run is left: run.sh ended its Wine server and its X server.
left=$(grep -lszxF "WINEPREFIX=$VORSK_WINEPREFIX" /proc/[0-9]*/environ | cut -d/ -f3 | tr '\n' ' ')
[ -z "$left" ] || fail "processes of the run's Wine prefix still run: $left"
[ ! -e "/tmp/.X${display#:}-lock" ] || fail "the X server of $display still runs"
echo "headless run: passed"
