#!/usr/bin/env bash
# The command line and a failed start, each case in a clean environment
# with no display: exit status, and what stdout and stderr hold.
#   startup.sh CALCULATOR
set -uo pipefail
calculator="$1"
failures=0
. "$(dirname "$0")/../realwindow/xvfb.sh"
# Whatever a case does, the history stays out of the user's own folder.
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT

# Runs one case: name, expected status, stdout pattern, stderr pattern (each
# an extended regular expression one line must match; "" means empty), then
# the environment assignments and arguments after "--". An assignment
# stdout=FILE sends stdout there instead, stdout=closed closes it.
expect() {
    local name="$1" status="$2" out_pattern="$3" err_pattern="$4"
    shift 4
    local assignments=() stdout_to=""
    while [ "$1" != "--" ]; do
        case "$1" in
            stdout=*) stdout_to="${1#stdout=}" ;;
            *) assignments+=("$1") ;;
        esac
        shift
    done
    shift
    local out err got
    out=$(mktemp) err=$(mktemp)
    [ -n "$stdout_to" ] || stdout_to="$out"
    # The redirections sit on the command itself and the subshell's stderr
    # is dropped, so the shell's own report of an abort goes nowhere.
    if [ "$stdout_to" = closed ]; then
        (env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "${assignments[@]}" \
            timeout 20 "$calculator" "$@" >&- 2>"$err" </dev/null; exit $?) 2>/dev/null
    else
        (env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "${assignments[@]}" \
            timeout 20 "$calculator" "$@" >"$stdout_to" 2>"$err" </dev/null; exit $?) 2>/dev/null
    fi
    got=$?
    local problem=""
    [ "$got" -eq "$status" ] || problem+=" exit $got, not $status;"
    # QT_FATAL_WARNINGS asks for the abort.
    [ "$got" -ne 134 ] || [ "$status" -eq 134 ] || problem+=" aborted with a core dump;"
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
expect "-platform=NAME, not read"  2 ''  "'-platform=offscreen'.*: -platform offscreen \(" -- -platform=offscreen
expect "-display=NAME, not read"   2 ''  "'-display=:71'.*: -display :71 \("  -- -display=:71
expect "extra --version"           2 ''  "unexpected argument 'extra'"        -- extra --version
expect "--version extra"           2 ''  "unexpected argument 'extra'"        -- --version extra
expect "control bytes escaped"     2 ''  "^calculator: unknown option '-x\\\\x1B\[2J\\\\x0A'" -- $'-x\e[2J\n'
expect "--help into a full disk"   1 ''  "^calculator: write error: No space left on device$" stdout=/dev/full -- --help
expect "--version into a full disk" 1 '' "^calculator: write error: No space left on device$" stdout=/dev/full -- --version
expect "--help, stdout closed"     1 ''  "^calculator: write error: Bad file descriptor$" stdout=closed -- --help
expect "--version, stdout closed"  1 ''  "^calculator: write error: Bad file descriptor$" stdout=closed -- --version
expect "no DISPLAY at all"         1 ''  "$no_display"                        --
expect "unresolvable host"         1 ''  "$no_display" DISPLAY=nohost.invalid:0 --
expect "no such local display"     1 ''  "$no_display" DISPLAY=unix:999       --
expect "nothing on the TCP port"   1 ''  "$no_display" DISPLAY=127.0.0.1:57   --
expect "bogus Wayland, no DISPLAY" 1 ''  "$no_display" WAYLAND_DISPLAY=bogus  --
expect "bogus platform plugin"     1 ''  "$no_display" QT_QPA_PLATFORM=bogus  --
expect "xcb with no display"       1 ''  "$no_display" QT_QPA_PLATFORM=xcb    --
expect "-platform bogus"           1 ''  "$no_display"                        -- -platform bogus
if [ -e "$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms/libqwayland-generic.so" ]; then
    expect "bad Wayland display"   1 ''  "^calculator: cannot open the window: could not connect to the Wayland display bogus; " \
        QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=bogus --
else
    echo "FAIL bad Wayland display: the Wayland platform plugin is not installed (scripts/install-deps.sh)"
    failures=$((failures + 1))
fi
# A warning held back until the window opens is written before Qt aborts on it.
expect "QT_FATAL_WARNINGS"         134 '' "XDG_RUNTIME_DIR"  QT_FATAL_WARNINGS=1 -- -platform offscreen

# -platform offscreen opens the window with no display: it is still running
# when timeout ends it (status 124).
env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" timeout 3 "$calculator" -platform offscreen \
    >/dev/null 2>&1 </dev/null
status=$?
if [ "$status" -eq 124 ]; then echo "ok   -platform offscreen runs with no display"
else echo "FAIL -platform offscreen: exit $status"; failures=$((failures + 1)); fi

# Without a font that has the captions' glyphs (fontconfig given only
# DejaVu), the start says which package has them, once, and goes on; with
# the fonts installed it says nothing of the kind.
fonts=$(mktemp -d)
printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">' \
    "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$fonts/cache</cachedir></fontconfig>" \
    >"$fonts/fonts.conf"
missing_font='^calculator: no installed font has the glyphs of the captions \(.+\); install fonts-noto-cjk$'
font_report() {
    env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "$@" \
        timeout 3 "$calculator" -platform offscreen 2>&1 >/dev/null </dev/null | grep -Ec "$missing_font"
}
if [ "$(font_report FONTCONFIG_FILE="$fonts/fonts.conf")" -eq 1 ]; then echo "ok   no caption font: one line names the package"
else echo "FAIL no caption font: no line names the package"; failures=$((failures + 1)); fi
# With no font at all Qt draws every character as a box: the same line.
printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">' \
    "<fontconfig><dir>$fonts/none</dir><cachedir>$fonts/cache</cachedir></fontconfig>" \
    >"$fonts/no-fonts.conf"
if [ "$(font_report FONTCONFIG_FILE="$fonts/no-fonts.conf")" -eq 1 ]; then echo "ok   no font at all: one line names the package"
else echo "FAIL no font at all: no line names the package"; failures=$((failures + 1)); fi
if [ "$(font_report)" -eq 0 ]; then echo "ok   caption font installed: no such line"
else echo "FAIL caption font installed, yet a line says it is missing"; failures=$((failures + 1)); fi
rm -rf "$fonts"

# Started with stdin, stdout or stderr closed, the program must not hand
# that descriptor to the first file it opens: it holds /dev/null instead.
has_event_loop() {
    local fd
    for fd in "/proc/$1/fd/"*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "anon_inode:[eventfd]" ] && return 0
    done
    return 1
}
reopened() {
    local fd="$1" pid holds
    case "$fd" in
        0) env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "$calculator" -platform offscreen <&- >/dev/null 2>&1 & ;;
        1) env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "$calculator" -platform offscreen </dev/null >&- 2>/dev/null & ;;
        2) env -i PATH="$PATH" HOME="${HOME:-/tmp}" XDG_DATA_HOME="$data_home" XDG_CONFIG_HOME="$data_home/config" "$calculator" -platform offscreen </dev/null >/dev/null 2>&- & ;;
    esac
    pid=$!
    # Read once Qt's event loop exists, long after main's first lines; on a
    # loaded machine that may take far longer than usual.
    retry_until 60 has_event_loop "$pid" || true
    holds=$(readlink "/proc/$pid/fd/$fd" || echo "nothing")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$holds" = /dev/null ]; then echo "ok   fd $fd closed at start holds /dev/null"
    else echo "FAIL fd $fd closed at start holds $holds, not /dev/null"; failures=$((failures + 1)); fi
}
for fd in 0 1 2; do reopened "$fd"; done

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every start-up case"
