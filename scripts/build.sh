#!/usr/bin/env bash
# Configures and builds one preset (default: "default") in build/<preset>.
# CI=true makes the project's warnings errors; CMAKE_BUILD_PARALLEL_LEVEL, when
# set, caps the number of compile jobs (Ninja uses every core otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
extra=()
[ -n "${CI:-}" ] && extra+=(-DCALC_WARNINGS_AS_ERRORS=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
