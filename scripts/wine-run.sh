#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's environment; its exit code comes back.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine-env.sh"
"$here/wine-prefix.sh"
exe=$1; shift
exec wine "$exe" "$@"
