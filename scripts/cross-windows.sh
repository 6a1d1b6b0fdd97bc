#!/usr/bin/env bash
# Cross-builds the calculator and its tests for Windows x64 with MinGW-w64
# and runs them with ctest under Wine: the engine's, the golden table's, the
# history's format and file tests, the window's (offscreen), the deployed
# calculator.exe in a real window, and the installer (NSIS), installed, run
# and uninstalled in a fresh prefix.
#
# Everything stays in build/: GMP and MPFR in build/mingw-deps and Qt in
# build/mingw-qt (each built once),
# the project in build/windows, Wine's prefix in build/windows/wineprefix.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 fonts-wine fonts-noto-cjk fonts-liberation googletest nsis
scripts/build-mingw-deps.sh
scripts/build-mingw-qt.sh
scripts/build.sh windows

# One Wine server for the whole run, so each test does not start its own
# (Debian's wineserver wrapper makes it quit with its last client); it ends
# with the script, however the script ends.
export WINEDEBUG=-all WINEPREFIX="$PWD/build/windows/wineprefix"
. cmake/toolchains/wine-locale.sh
wineserver=/usr/lib/wine/wineserver64
tests/wine/prepare_prefix.sh "$WINEPREFIX"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# Wine's own services, started before the first test, which would otherwise
# wait for them.
/usr/lib/wine/wine64 wineboot >/dev/null 2>&1

jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset windows --parallel "$jobs"

