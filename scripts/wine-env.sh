# Sourced: the environment every Wine run of this project uses.
# VORSK_WINEPREFIX picks the prefix (default: build/wineprefix in the tree).
_vorsk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${VORSK_WINEPREFIX:-$_vorsk_root/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono/Gecko download prompts; a crash exits with code 5 instead of opening winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Code page 936 and Chinese glyphs.
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
