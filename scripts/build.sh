#!/usr/bin/env bash
# Configures and builds one preset (default: "default") in build/<preset>.
# CI=true makes the project's warnings errors; CMAKE_BUILD_PARALLEL_LEVEL, when
# set, caps the number of compile jobs (all cores otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh
build_preset "${1:-default}"
