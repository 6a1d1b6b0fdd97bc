#!/usr/bin/env bash
# Two copies of calculator.exe open at once under Wine, taking turns at "=":
# every calculation of both is in the one history file, whole, none written
# over another (each process appends at the file's end, not at where it last
# wrote).
#   two_calculators.sh CALCULATOR_EXE WINEPREFIX
set -euo pipefail
exe="$1"
source "$(dirname "$0")/wine_display.sh"
start_wine_display "$2"
history="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/calculator/history.txt"
rm -f "$history"

fail() { echo "FAIL: $*"; exit 1; }
other_pids=()
stop_both() {
    for pid in "${other_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_wine
}
trap stop_both EXIT

windows=()
for copy in 1 2; do
    # Each found by its own process, so the first one's window is never
    # taken for the second's.
    start_calculator --wine /usr/lib/wine/wine64 "$exe"
    other_pids+=("$APP_PID")
    windows+=("$WINDOW")
    # Both open at the same place: the second goes beside the first, where
    # a click reaches it.
    if [ "$copy" -eq 2 ]; then xdo windowmove "${windows[1]}" 520 100; fi
done

# Turns: calculator 1 works out 1+1, 1+2 ..., calculator 2 2+1, 2+2 ...
rounds=6
expected=()
for round in $(seq 1 "$rounds"); do
    for copy in 1 2; do
        WINDOW="${windows[copy - 1]}"
        # Wine makes a window its foreground one on a click, not on X's focus
        # alone, and the last window opened holds it.
        xdo mousemove --window "$WINDOW" 4 4 click 1
        sleep 0.3
        copied=$(type_and_copy "c$copy+$round=" "$((copy + round))")
        [ "$copied" = "$((copy + round))" ] || fail "calculator $copy: $copy+$round= copied '$copied'"
        expected+=("$copy+$round	=	$((copy + round))")
    done
done

[ -f "$history" ] || fail "no history file $history"
recorded=$(cut -f2,4,5 "$history")
want=$(printf '%s\n' "${expected[@]}")
if [ "$recorded" != "$want" ]; then
    diff <(echo "$want") <(echo "$recorded") || true
    fail "the history is not every calculation of both, in order (< expected, > recorded)"
fi
echo "PASS: two calculators under Wine kept all ${#expected[@]} calculations in one history"
