#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, ASan + UBSan) and runs each from the
# committed seed corpus, on a scratch copy of it.
#   scripts/fuzz.sh                 10 minutes a target
#   scripts/fuzz.sh --seconds 60    60 seconds a target
#   scripts/fuzz.sh --runs 200000   a fixed number of inputs a target (CI)
# A target that finds a fault stops with its crash input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-max_total_time=600)
case "${1:-}" in
    --seconds) limit=(-max_total_time="$2") ;;
    --runs) limit=(-runs="$2") ;;
    "") ;;
    *) echo "usage: scripts/fuzz.sh [--seconds N | --runs N]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
source scripts/build-common.sh
build_preset fuzz

findings=build/fuzz/findings
mkdir -p "$findings"
# ASan keeps 256 MB of freed blocks in quarantine to catch a use after free,
# and its allocator keeps the pages of every block size the quarantine ever
# filled: a run's resident size grows past 1 GB towards libFuzzer's 2 GB
# limit, a false out-of-memory. An input frees far less than 64 MB, so a
# use after free within one input is still caught.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in entry evaluate paste; do
    corpus=$(mktemp -d)
    cp fuzz/corpus/"$target"/* "$corpus"/
    log="$findings/${target}.log"
    echo "== ${target}_fuzzer ${limit[*]}"
    status=0
    build/fuzz/fuzz/"${target}_fuzzer" "${limit[@]}" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/${target}-" "$corpus" >"$log" 2>&1 || status=$?
    rm -rf "$corpus"
    # The closing figures: executions, coverage (cov: edges, ft: features),
    # peak resident memory.
    grep -E "INFO: seed corpus|DONE|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        echo "FAIL: ${target}_fuzzer found a fault; its input is in $findings/"
        exit 1
    fi
done
echo "PASS: the fuzz targets found nothing"
