#!/bin/sh
# Runs a Windows program under Wine, in a Wine prefix of the build's own and
# finding DLLs in the given folders:
#   wine-run.sh WINEPREFIX DLL_FOLDER... -- PROGRAM [ARGUMENT...]
# CMake's cross-compiling emulator, so ctest runs the tests through it.
set -eu
WINEPREFIX="$1"
shift
path=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    path="${path:+$path;}$1"
    shift
done
shift
export WINEPREFIX WINEDEBUG=-all WINEPATH="$path"
. "$(dirname "$0")/wine-locale.sh"
exec /usr/lib/wine/wine64 "$@"
