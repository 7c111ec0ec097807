#!/usr/bin/env bash
# Makes sure $WINEPREFIX (from wine-env.sh) exists and its server runs for the current $DISPLAY.
# --create-only: only makes the prefix (a build needs no server, and has no display).
# A fresh prefix takes ~10 s, so one template is made per machine and copied (~1 s).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
template=${VORSK_WINE_TEMPLATE:-/var/tmp/vorsk-wineprefix-template}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if [ ! -f "$template/.complete" ]; then
    lock=$template.lock
    exec 9>"$lock"
    flock 9
    if [ ! -f "$template/.complete" ]; then
      rm -rf "$template"
      WINEPREFIX=$template DISPLAY= wineboot -i >/dev/null 2>&1 || true
      WINEPREFIX=$template wineserver -w
      [ -f "$template/system.reg" ] || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
      touch "$template/.complete"
    fi
    flock -u 9
  fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  cp -a "$template" "$WINEPREFIX"
fi
[ "${1:-}" = --create-only ] && exit 0

# The server's first program starts Wine's desktop process (explorer.exe), which draws on that
# program's display; every later program of the server shares that desktop whatever its own
# DISPLAY. Started without a display, the desktop has no graphics driver and no window can be
# created. So a server started for another display (or an earlier X server on the same display
# number, told apart by the pid in its lock file) is ended first.
display_id=${DISPLAY:-none}
if [ -n "${DISPLAY:-}" ]; then
  number=${DISPLAY#*:}
  number=${number%%.*}
  [ -r "/tmp/.X$number-lock" ] && display_id+=" $(tr -d ' \n' <"/tmp/.X$number-lock")"
fi
stamp=$WINEPREFIX/.vorsk-server-display
if [ "$(cat "$stamp" 2>/dev/null)" != "$display_id" ]; then
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  echo "$display_id" >"$stamp"
fi
# Start the server first: otherwise each run waits ~2.5 s for Wine's helpers to let go of its output.
wineserver -p </dev/null >/dev/null 2>&1 || true
# Wine's service processes start with the first program of a server and keep its standard streams:
# start them here, on /dev/null, so that a caller reading a test's output is not held open by them.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
