#!/usr/bin/env bash
# Starts RUNDIR/Vorsk.exe under Wine on $DISPLAY and waits for it to end (after VORSK_RUN_SECONDS
# seconds when that is set). With SCREENSHOT, the display is a private one that ends with this
# script: the screen is saved once the main window is painted, and the prefix's server is ended
# at the end, since its desktop lives on that display.
# Usage: scripts/run-vorsk.sh RUNDIR [SCREENSHOT]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rundir=$1
screenshot=${2:-}
source "$here/wine-env.sh"
if [ -n "$screenshot" ]; then
  trap 'wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1' EXIT
  trap 'exit 130' INT TERM
fi
# Started here, on this display: the server's desktop is then drawn on it.
"$here/wine-prefix.sh" || exit 1

limit=()
[ -n "${VORSK_RUN_SECONDS:-}" ] && limit=(timeout "$VORSK_RUN_SECONDS")
cd "$rundir" || exit 1
"${limit[@]}" wine Vorsk.exe &
pid=$!
echo "run.sh: Vorsk runs on display $DISPLAY"

# The window's area, once it is painted: no longer one flat colour.
painted_window_shot() {
  local id geometry WINDOW= X= Y= WIDTH= HEIGHT= SCREEN=
  id=$(xdotool search --onlyvisible --name '^VorskVer1\.1$' 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
  [ -n "$WIDTH" ] || return 1
  geometry=${WIDTH}x${HEIGHT}+${X}+${Y}
  import -window root "$screenshot.tmp.png" 2>/dev/null || return 1
  [ "$(convert "$screenshot.tmp.png" -crop "$geometry" +repage -format '%[fx:standard_deviation>0]' info:)" = 1 ]
}
if [ -n "$screenshot" ]; then
  shown=
  for _ in $(seq 150); do  # at most ~30 s
    kill -0 $pid 2>/dev/null || break
    painted_window_shot && { shown=1; break; }
    sleep 0.2
  done
  if [ -n "$shown" ]; then
    mv "$screenshot.tmp.png" "$screenshot" && echo "run.sh: screenshot written"
  else
    import -window root "$screenshot" 2>/dev/null
    rm -f "$screenshot.tmp.png"
    echo "run.sh: the main window did not show; screenshot of the screen written anyway" >&2
  fi
fi

wait $pid
rc=$?
# Ended by VORSK_RUN_SECONDS: the run went as asked.
((rc == 124 && ${#limit[@]})) && rc=0
[ -n "$screenshot" ] && [ -z "$shown" ] && rc=1
exit $rc
