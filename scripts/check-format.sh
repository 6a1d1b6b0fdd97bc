#!/usr/bin/env bash
# Fails when a C++ file git tracks differs from what clang-format makes of it
# with the repository's .clang-format, and names the files;
# `clang-format -i FILE` rewrites one as it should be.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format
mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$report" | head -n 40
    echo "FAIL: not clang-formatted:" $(printf '%s\n' "$report" | sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
    exit 1
fi
echo "PASS: ${#files[@]} files are clang-formatted"
