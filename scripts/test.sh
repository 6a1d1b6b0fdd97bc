#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (preset: default or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)"
