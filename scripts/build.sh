#!/usr/bin/env bash
# Configures and builds one preset (default: "default") in build/<preset>.
# CI=true makes the project's warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
extra=()
[ -n "${CI:-}" ] && extra+=(-DCALC_WARNINGS_AS_ERRORS=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset" --parallel
