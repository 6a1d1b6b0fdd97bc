#!/usr/bin/env bash
# The command line and a failed start, each case in a clean environment
# with no display: exit status, and what stdout and stderr hold.
#   startup.sh CALCULATOR
set -uo pipefail
calculator="$1"
failures=0
# Whatever a case does, the history stays out of the user's own folder.
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT

# Runs one case: name, expected status, stdout pattern, stderr pattern (each
# an extended regular expression one line must match; "" means empty), then
# the environment assignments and arguments after "--".
expect() {
    local name="$1" status="$2" out_pattern="$3" err_pattern="$4"
    shift 4
    local assignments=()
    while [ "$1" != "--" ]; do assignments+=("$1"); shift; done
    shift
    local out err got
    out=$(mktemp) err=$(mktemp)
    env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" "${assignments[@]}" \
        timeout 20 "$calculator" "$@" >"$out" 2>"$err" </dev/null
    got=$?
    local problem=""
    [ "$got" -eq "$status" ] || problem+=" exit $got, not $status;"
    [ "$got" -ne 134 ] || problem+=" aborted with a core dump;"
    if [ -z "$out_pattern" ]; then [ ! -s "$out" ] || problem+=" stdout not empty;"
    else grep -Eq "$out_pattern" "$out" || problem+=" stdout does not match;"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$err" ] || problem+=" stderr not empty;"
    else
        [ "$(wc -l <"$err")" -eq 1 ] || problem+=" stderr is not one line;"
        grep -Eq "$err_pattern" "$err" || problem+=" stderr does not match;"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name:$problem"
        sed 's/^/    stdout: /' "$out"
        sed 's/^/    stderr: /' "$err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
    rm -f "$out" "$err"
}

no_display='^calculator: cannot open the window: .*(DISPLAY|QT_QPA_PLATFORM)'
#      name                        status stdout                 stderr
expect "--help"                    0 '^Usage: calculator'         ''  -- --help
expect "-h"                        0 '^Usage: calculator'         ''  -- -h
expect "--version"                 0 '^calculator [0-9]+\.[0-9]+\.[0-9]+$' '' -- --version
expect "unknown option"            2 ''  "^calculator: unknown option '-x'"   -- -x
expect "unknown long option"       2 ''  "^calculator: unknown option '--frobnicate'" -- --frobnicate
expect "an argument"               2 ''  "^calculator: unexpected argument '1\+2'" -- 1+2
expect "Qt option without value"   2 ''  "needs a value"                      -- -platform
expect "no DISPLAY at all"         1 ''  "$no_display"                        --
expect "unresolvable host"         1 ''  "$no_display" DISPLAY=nohost.invalid:0 --
expect "no such local display"     1 ''  "$no_display" DISPLAY=unix:999       --
expect "nothing on the TCP port"   1 ''  "$no_display" DISPLAY=127.0.0.1:57   --
expect "bogus Wayland, no DISPLAY" 1 ''  "$no_display" WAYLAND_DISPLAY=bogus  --
expect "bogus platform plugin"     1 ''  "$no_display" QT_QPA_PLATFORM=bogus  --
expect "xcb with no display"       1 ''  "$no_display" QT_QPA_PLATFORM=xcb    --
expect "-platform bogus"           1 ''  "$no_display"                        -- -platform bogus

# -platform offscreen opens the window with no display: it is still running
# when timeout ends it (status 124).
env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" timeout 3 "$calculator" -platform offscreen \
    >/dev/null 2>&1 </dev/null
status=$?
if [ "$status" -eq 124 ]; then echo "ok   -platform offscreen runs with no display"
else echo "FAIL -platform offscreen: exit $status"; failures=$((failures + 1)); fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every start-up case"
