#!/usr/bin/env bash
# Builds the release packages: out/release/Vorsk-<version>-x64.zip and -x86.zip, each holding the
# stripped Vorsk.exe and the guide 使用说明.txt, and out/release/SHA256SUMS.txt. Installs what is
# missing first. The same commit gives the same bytes (scripts/check-reproducible.sh checks it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${VORSK_JOBS:-2}
. scripts/build-dirs.sh

scripts/deps.sh
version=$(sed -n 's/^project(Vorsk VERSION \([0-9]*\.[0-9]*\)\..*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

out=$root/out/release
rm -rf "$out"
mkdir -p "$out/stage"

# The guide: UTF-8 with a byte-order mark and CRLF line ends, which Notepad reads on every Windows.
guide=$out/stage/使用说明.txt
{ printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/' packaging/使用说明.txt; } >"$guide"

package() {  # arch, build dir, configure function, strip tool
  local arch=$1 dir=$2 configure=$3 strip=$4
  "$configure"
  ninja -C "$dir" -j"$jobs" Vorsk
  mkdir -p "$out/stage/$arch"
  # strip writes the current time into the PE header unless SOURCE_DATE_EPOCH names one.
  SOURCE_DATE_EPOCH=0 "$strip" --strip-all -o "$out/stage/$arch/Vorsk.exe" "$dir/src/app/shell/Vorsk.exe"
  python3 scripts/make_zip.py "$out/Vorsk-$version-$arch.zip" \
    "Vorsk.exe=$out/stage/$arch/Vorsk.exe" "使用说明.txt=$guide"
}
package x64 build/win64 configure_win64 x86_64-w64-mingw32-strip
package x86 build/win32 configure_win32 i686-w64-mingw32-strip

(cd "$out" && sha256sum "Vorsk-$version-x64.zip" "Vorsk-$version-x86.zip" >SHA256SUMS.txt)
rm -rf "$out/stage"
ls -l "$out"
