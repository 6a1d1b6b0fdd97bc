#!/usr/bin/env bash
# Runs a Windows program under Wine on a private Xvfb display:
#   on_display.sh WINEPREFIX DLL_FOLDER... -- PROGRAM [ARGUMENT...]
# (the arguments of wine-run.sh).
set -euo pipefail
source "$(dirname "$0")/wine_display.sh"
start_wine_display "$1"
status=0
"$(dirname "$0")/../../cmake/toolchains/wine-run.sh" "$@" || status=$?
exit "$status"
