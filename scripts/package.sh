#!/usr/bin/env bash
# Builds the Debian package (build/package/calculator_<version>_<arch>.deb)
# and checks it with lintian, which must report no error or warning.
#   scripts/package.sh            build and check
#   scripts/package.sh --install  also install it with apt-get, check that
#                                 calculator runs from the PATH and that its
#                                 menu entry and icon resolve, and remove it
set -euo pipefail
cd "$(dirname "$0")/.."
try_install=false
case "${1:-}" in
    --install) try_install=true ;;
    "") ;;
    *) echo "usage: scripts/package.sh [--install]" >&2; exit 2 ;;
esac
scripts/install-deps.sh dpkg-dev lintian
extra=()
[ -n "${CI:-}" ] && extra+=(-DCALC_WARNINGS_AS_ERRORS=ON)
cmake --preset package "${extra[@]}" >/dev/null
cmake --build --preset package --parallel
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/calculator_*.deb)
echo "built $deb"
report=$(lintian --info "$deb" 2>&1) || true
printf '%s\n' "$report"
if grep -qE '^(E|W): ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings"
    exit 1
fi
echo "PASS: lintian reports no error or warning"

$try_install || exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' calculator 2>/dev/null | grep -q "ok installed"; then
    echo "FAIL: a calculator package is installed already; remove it first"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "./$deb" >/dev/null
trap '$sudo apt-get purge -y -qq calculator >/dev/null' EXIT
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
