#!/bin/bash
# The start measured from outside, against a bare Qt window with the same
# widgets, with the shared ruler (../shared/perf, its README): fresh starts on
# a private Xvfb, interleaved, timed from the fork to the first repaint, the
# memory 1 s after the map, and the first key press against later ones.
#
#   bench/startup.sh [--gnome] [--before PATH] [RULER OPTIONS ...]
#
# Measures build/default's calculator (a Release build) beside the ruler's
# qt-full; --before adds another calculator program (say, an older build) to
# the same interleaved runs; --gnome runs every program under
# XDG_CURRENT_DESKTOP=GNOME as well (the GTK platform theme). The rest goes
# to startup_bench.py (default: --runs 21 --keys 8 --key-runs 5). Figures
# land in build/perf/startup (summary.md); the ruler is copied, never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
ruler="$root/../shared/perf"
[ -f "$ruler/startup_bench.py" ] || { echo "startup.sh: no ruler at $ruler" >&2; exit 1; }
out="$root/build/perf"
gnome=0 before=""
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --gnome) gnome=1 ;;
        --before) before="$(realpath "$2")"; shift ;;
        *) args+=("$1") ;;
    esac
    shift
done
[ ${#args[@]} -gt 0 ] || args=(--runs 21 --keys 8 --key-runs 5)

program="$root/build/default/app/calculator"
[ -x "$program" ] || { echo "startup.sh: build the default preset first" >&2; exit 1; }
mkdir -p "$out"
# What the ruler's helpers are built from and run on.
scripts/install-deps.sh gcc g++ cmake libx11-dev libxres-dev libxdamage-dev libxtst-dev \
    qt6-base-dev xvfb x11-utils xdotool dbus-daemon python3 >/dev/null
[ -x "$out/qt-full" ] && [ -x "$out/mapwait" ] || "$ruler/build-baselines.sh" "$out"
ln -sfn "$program" "$out/calculator"
only=(qt-full calculator)
if [ -n "$before" ]; then
    ln -sfn "$before" "$out/calc-before"
    only+=(calc-before)
fi

# The ruler's list of programs, with the ones above added; the GNOME
# variants go through env(1), as the ruler's own variants do.
python3 - "$ruler/startup_bench.py" "$out/startup_bench.py" "$gnome" "${only[@]}" <<'PY'
import sys
src, dst, gnome, names = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4:]
text = open(src).read()
anchor = "PROGRAMS = [\n"
if anchor not in text:
    sys.exit("startup.sh: the ruler's program list has changed; update bench/startup.sh")
entries = ['    ("calc-before", ["@calc-before"], None, "an earlier build"),\n']
for name in names if gnome else []:
    entries.append(f'    ("{name}-gnome", ["@{name}"], None, "under GNOME", '
                   '{"XDG_CURRENT_DESKTOP": "GNOME"}),\n')
text = text.replace(anchor, anchor + "".join(entries), 1)
text = text.replace('HERE = os.path.dirname(os.path.abspath(__file__))',
                    f'HERE = {sys.argv[1].rsplit("/", 1)[0]!r}', 1)
open(dst, "w").write(text)
PY
list=("${only[@]}")
if [ "$gnome" = 1 ]; then
    for name in "${only[@]}"; do list+=("$name-gnome"); done
fi
display=":$((70 + RANDOM % 20))"
/usr/bin/python3 "$out/startup_bench.py" --only "$(IFS=,; echo "${list[*]}")" \
    --build-dir "$out" --out "$out/startup" --display "$display" "${args[@]}"
cat "$out/startup/summary.md"

# Each run's figure over the bare window's in the same round, then the
# median: a round's programs start within a second of each other, so a
# machine that gets busier slows both alike.
python3 - "$out/startup/raw.jsonl" <<'PY'
import collections, json, statistics, sys
rounds = collections.defaultdict(dict)
for line in open(sys.argv[1]):
    run = json.loads(line)
    if run.get("phase") == "run":
        rounds[run["run"]][run["program"]] = run
print("\nRatios to the bare window in the same round (median of the rounds):")
names = sorted({name for r in rounds.values() for name in r if not name.startswith("qt-full")})
for name in names:
    bare = "qt-full-gnome" if name.endswith("-gnome") else "qt-full"
    cells = []
    for key in ("paint_ms", "map_ms", "vmrss_kb"):
        ratios = [r[name][key] / r[bare][key] for r in rounds.values()
                  if name in r and bare in r and r[name].get(key) and r[bare].get(key)]
        if ratios:
            cells.append(f"{key[:-3]} {statistics.median(ratios):.3f}")
    print(f"  {name} / {bare}: " + ", ".join(cells) + f" ({len(ratios)} rounds)")
PY
