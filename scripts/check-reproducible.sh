#!/usr/bin/env bash
# Clones the current commit twice into fresh directories, builds the packages in each with
# scripts/package.sh, and compares them byte for byte. Exit code 0 when every file is identical.
# Usage: scripts/check-reproducible.sh [WORK DIR]   (default: a new temporary directory)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/vorsk-repro.XXXXXX)}
commit=$(git -C "$root" rev-parse HEAD)
mkdir -p "$work"

for clone in a b; do
  rm -rf "${work:?}/$clone"
  git clone -q --no-local "$root" "$work/$clone"
  git -C "$work/$clone" checkout -q "$commit"
  echo "check-reproducible: packaging $commit in $work/$clone"
  (cd "$work/$clone" && scripts/package.sh >/dev/null)
done

status=0
for file in "$work"/a/out/release/*; do
  name=$(basename "$file")
  if cmp -s "$file" "$work/b/out/release/$name"; then
    echo "identical  $name  $(sha256sum <"$file" | cut -c1-16)…  $(stat -c %s "$file") bytes"
  else
    echo "DIFFERENT  $name"
    status=1
  fi
done
((status == 0)) && echo "check-reproducible: both clones gave the same bytes"
exit $status
