#!/usr/bin/env bash
# Builds the Debian packages from debian/ (dpkg-buildpackage -b) into
# build/package/: calculator_<version>_<arch>.deb and its -dbgsym package.
# The source tree is built twice, from two copies in different folders, at
# different (faked) times, in different time zones and locales; the .debs of
# both builds must be bit-identical. Then lintian -I --pedantic must report no
# error or warning and no hardening or missing-debug tag.
#   scripts/package.sh            build, compare and check
#   scripts/package.sh --install  also install it with apt-get, check that
#                                 calculator runs from the PATH and that its
#                                 menu entry and icon resolve, and purge it
# The package builds skip the tests (nocheck): scripts/test.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
try_install=false
case "${1:-}" in
    --install) try_install=true ;;
    "") ;;
    *) echo "usage: scripts/package.sh [--install]" >&2; exit 2 ;;
esac
scripts/install-deps.sh dpkg-dev debhelper lintian faketime
started=$(date +%s)

work=build/deb
out=build/package
rm -rf "$work" "$out"
mkdir -p "$work" "$out"

# The files git would commit (tracked, or new and not ignored), so a build
# folder or an editor's leftovers never reach the package.
copy_source() {
    local into="$1"
    mkdir -p "$into"
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -x -C "$into" "${@:2}"
}

source scripts/build-common.sh
build_options="nocheck parallel=$(build_jobs)"
# CI treats compiler warnings as errors, in the package build too.
if warnings_are_errors; then export DEB_CXXFLAGS_MAINT_APPEND=-Werror; fi

# Builds the copy in $1; the .debs land in its parent folder. The rest of the
# arguments run the build (a time zone, a locale, faketime ...).
build_copy() {
    local source="$1"
    shift
    (cd "$source" && "$@" env DEB_BUILD_OPTIONS="$build_options" DEB_BUILD_PROFILES=nocheck \
        dpkg-buildpackage -us -uc -b) >"$source.log" 2>&1 ||
        { tail -n 40 "$source.log"; echo "FAIL: dpkg-buildpackage in $source (log: $source.log)"; exit 1; }
}

# The first copy keeps the files' times; the second is a deeper folder of
# another name whose files are as new as the copy (tar -m), built three days
# and some hours later by the clock, in another time zone and locale.
first="$work/first/calculator"
second="$work/second/elsewhere/src-calculator"
copy_source "$first"
copy_source "$second" -m
echo "== building the packages twice (logs: $first.log, $second.log)"
build_copy "$first" env TZ=UTC LC_ALL=C.UTF-8
build_copy "$second" faketime -f +77h env TZ=Asia/Taipei LC_ALL=C

status=0
for deb in "$work"/first/*.deb; do
    name=$(basename "$deb")
    if cmp -s "$deb" "$work/second/elsewhere/$name"; then
        echo "same bits: $name"
    else
        echo "FAIL: $name differs between the two builds"
        status=1
    fi
done
[ "$status" -eq 0 ] || exit 1
cp "$work"/first/*.deb "$work"/first/*.changes "$work"/first/*.buildinfo "$out"/
echo "PASS: the two builds are bit-identical"

changes=$(ls "$out"/calculator_*.changes)
# Lintian's note that it runs as root is no finding about the package.
report=$(lintian -I --pedantic "$changes" 2>&1 | grep -v '^running with root privileges') || true
echo "== lintian -I --pedantic $(basename "$changes")"
printf '%s\n' "${report:-(nothing to report)}"
if grep -qE '^(E|W): ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings"
    exit 1
fi
if grep -qE ': (hardening-|missing-debug|no-debug|debug-file-)' <<<"$report"; then
    echo "FAIL: lintian reports a hardening or debug-symbol tag"
    exit 1
fi
echo "PASS: lintian reports no error, warning, hardening or debug tag"
echo "built in $(($(date +%s) - started)) s: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"

$try_install || exit 0

deb=$(ls "$out"/calculator_*.deb)
source scripts/as-root.sh
if dpkg-query -W -f='${Status}' calculator 2>/dev/null | grep -q "ok installed"; then
    echo "FAIL: a calculator package is installed already; remove it first"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq "./$deb" >/dev/null
trap 'as_root apt-get -o DPkg::Lock::Timeout=600 purge -y -qq calculator >/dev/null' EXIT
[ "$(command -v calculator)" = /usr/bin/calculator ] || { echo "FAIL: calculator is not on the PATH"; exit 1; }
calculator --version
# Still running when timeout ends it: the window opened.
status=0
timeout 3 calculator -platform offscreen >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "FAIL: the installed calculator did not start (exit $status)"; exit 1; }
# The metainfo, the desktop entry and the icons as installed, checked as a tree.
tree=$(mktemp -d)
for file in $(dpkg -L calculator | grep -E '^/usr/share/(applications|metainfo|icons)/.*\.'); do
    mkdir -p "$tree$(dirname "$file")"
    cp "$file" "$tree$file"
done
appstreamcli validate-tree --no-net "$tree/usr"
id=$(sed -n 's/^set(CALC_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
desktop-file-validate "/usr/share/applications/$id.desktop"
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    [ -f "/usr/share/icons/hicolor/$size/apps/$id.png" ] ||
        { echo "FAIL: no $size icon"; exit 1; }
done
rm -rf "$tree"
echo "PASS: installed with apt-get, started from the PATH, menu entry and icon resolve"
