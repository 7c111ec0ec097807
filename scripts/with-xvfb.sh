#!/usr/bin/env bash
# Runs a command on a private Xvfb display with openbox (without a window manager, Wine blocks
# for 2 s on every hide or destroy of a top-level window). Everything it started is torn down.
set -uo pipefail
pick_display() {
  local n
  for n in $(seq 50 250); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { echo $n; return; }
  done
  return 1
}
num=$(pick_display) || { echo "with-xvfb: no free display" >&2; exit 1; }
Xvfb :$num -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM
for _ in $(seq 100); do
  DISPLAY=:$num xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
export DISPLAY=:$num
openbox >/dev/null 2>&1 &
wm=$!
"$@"
