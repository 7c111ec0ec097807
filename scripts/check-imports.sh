#!/usr/bin/env bash
# Fails when an executable imports a DLL or a function that scripts/allowed-imports.txt does not
# list: the static imports are resolved before the program runs, so one function missing from a
# Windows 7 SP1 keeps the whole program from starting there.
# Usage: scripts/check-imports.sh [EXE...]   (default: Vorsk.exe of the win64 and win32 builds)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
allowed_file=${VORSK_ALLOWED_IMPORTS:-$root/scripts/allowed-imports.txt}
(($#)) || set -- "$root/build/win64/src/app/shell/Vorsk.exe" "$root/build/win32/src/app/shell/Vorsk.exe"

# "DLL function" lines, DLL names in upper case (Windows compares them without case).
allowed=$(awk '
  /^[ \t]*(#|$)/ { next }
  /^\[.*\]$/ { dll = toupper(substr($0, 2, length($0) - 2)); next }
  { print dll, $1 }' "$allowed_file" | sort -u)

imports_of() {  # exe -> "DLL function" lines; anything else (an ordinal) as "#<line>"
  local exe=$1 objdump
  case $(x86_64-w64-mingw32-objdump -f "$exe" | awk '/file format/ {print $NF}') in
    pei-x86-64) objdump=x86_64-w64-mingw32-objdump ;;
    pei-i386) objdump=i686-w64-mingw32-objdump ;;
    *) echo "check-imports: $exe is not a Windows executable" >&2; return 1 ;;
  esac
  "$objdump" -p "$exe" | awk '
    /^\tDLL Name: / { dll = toupper($3); print dll, "-"; next }
    dll == "" || /^\tvma:/ { next }
    /^[ \t]*$/ { dll = ""; next }
    /^\t[0-9a-f]+\t +[0-9]+ +[^ <]/ { print dll, $3; next }
    { gsub(/^[ \t]+|[ \t]+$/, ""); gsub(/[ \t]+/, "_"); print dll, "#" $0 }'
}

status=0
for exe in "$@"; do
  if [ ! -f "$exe" ]; then
    echo "check-imports: no such file: $exe"
    status=1
    continue
  fi
  imports=$(imports_of "$exe") || { status=1; continue; }
  if ! grep -q ' -$' <<<"$imports"; then
    echo "check-imports: no import table read from $exe"
    status=1
    continue
  fi
  # One line per offender: a DLL not listed, or a function not listed under its (listed) DLL.
  offenders=$(awk -v exe="$exe" '
    NR == FNR { allowed[$0] = 1; dlls[$1] = 1; next }
    $2 == "-" { if (!($1 in dlls)) print "  " exe ": DLL not allowed: " $1; next }
    ($1 in dlls) && !(($1 " " $2) in allowed) { print "  " exe ": function not allowed: " $1 " " $2 }' \
    <(echo "$allowed") <(echo "$imports"))
  [ -z "$offenders" ] || echo "$offenders"
  count=$(grep -vc ' -$' <<<"$imports")
  if [ -n "$offenders" ]; then
    echo "check-imports: FAILED: $exe: $(wc -l <<<"$offenders") import(s) not in ${allowed_file#"$root"/}"
    status=1
  else
    echo "check-imports: ok: $exe ($count imports, all allowed)"
  fi
done
exit $status
