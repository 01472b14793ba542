#!/bin/sh
# Runs a cross-built Windows program under Wine, quietly, in the given prefix
# unless WINEPREFIX is already set (the cross build's emulator; see
# cmake/mingw-w64.cmake). Usage: wine-run.sh PREFIX PROGRAM.exe [ARG...]
set -eu
prefix=$1
shift
export WINEPREFIX="${WINEPREFIX:-$prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko install prompts when the prefix is first made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"
# Making the prefix is chatty; do it quietly first.
if [ ! -d "$WINEPREFIX" ]; then
    wine wineboot -i >/dev/null 2>&1 || true
fi
exec wine "$@"
