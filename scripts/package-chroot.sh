#!/usr/bin/env bash
# Builds the Debian source package the way Debian's build daemons do: in a
# clean, minimal bookworm chroot that holds nothing but build-essential and
# what debian/control's Build-Depends pull in, as a user who is not root,
# with the package's tests on. A test that needs a package the Build-Depends
# do not name fails here, though it passes on a developer's full machine.
#   scripts/package-chroot.sh
# The chroot's base system (debootstrap, variant buildd) is kept as a tarball
# in build/chroot/ and unpacked afresh for each build; the packages come from
# the machine's own Debian archive. The .debs land in build/chroot/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh debootstrap dpkg-dev
source scripts/build-common.sh
started=$(date +%s)

suite=bookworm
cache=build/chroot
base="$cache/$suite-buildd.tar"
out="$cache/out"
# The archive the machine installs from, so the chroot reaches no other.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1 || true)
mirror="${mirror:-http://deb.debian.org/debian}"

if [ ! -f "$base" ]; then
    echo "== debootstrap $suite (buildd) from $mirror, kept in $base"
    fresh="$cache/debootstrap"
    rm -rf "$fresh"
    mkdir -p "$fresh"
    debootstrap --variant=buildd "$suite" "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$cache/debootstrap.log"; echo "FAIL: debootstrap (log: $cache/debootstrap.log)"; exit 1; }
    tar -C "$fresh" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf "$fresh"
fi

root="$(realpath -m "$cache/root")"
mounts=()
# The chroot's mounts go however the script ends; an unmount that fails
# leaves the tree in place rather than delete through a mount.
cleanup() {
    local status=0 point
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        point="${mounts[i]}"
        umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || status=1
    done
    mounts=()
    if [ "$status" -eq 0 ]; then rm -rf "$root"; fi
}
trap cleanup EXIT
# Mounts a killed run left behind.
mounts=($(awk -v r="$root" 'index($2, r "/") == 1 {print $2}' /proc/mounts))
cleanup
[ ! -e "$root" ] || { echo "FAIL: $root is still mounted"; exit 1; }
mkdir -p "$root"
tar -C "$root" -xf "$base"
bind() {
    mkdir -p "$root$1"
    mount "${@:2}" "$root$1"
    mounts+=("$root$1")
}
bind /proc -t proc proc
bind /dev --bind /dev
bind /dev/pts --bind /dev/pts
bind /dev/shm -t tmpfs tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
EOF
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }

# The source package as Debian gets it: built from the files git would
# commit, then unpacked inside the chroot.
work="$cache/source"
rm -rf "$work"
mkdir -p "$work/calculator"
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -x -C "$work/calculator"
(cd "$work" && dpkg-source -b calculator >/dev/null)
dsc=$(cd "$work" && ls calculator_*.dsc)
mkdir -p "$root/build"
cp "$work/$dsc" "$work/${dsc%.dsc}.tar.xz" "$root/build/"

log="$cache/build.log"
echo "== the build's dependencies from $mirror (log: $log)"
prepared=$(date +%s)
{
    in_root apt-get update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq upgrade
    in_root useradd --create-home builder
    in_root chown builder /build
    in_root su builder -c "cd /build && dpkg-source -x $dsc calculator"
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends build-dep /build/calculator
} >"$log" 2>&1 || { tail -n 30 "$log"; echo "FAIL: preparing the chroot (log: $log)"; exit 1; }
echo "   ready in $(($(date +%s) - prepared)) s"

echo "== dpkg-buildpackage with the tests, as a user, in the chroot"
built=$(date +%s)
options="parallel=$(build_jobs)"
cflags=""
if warnings_are_errors; then cflags="DEB_CXXFLAGS_MAINT_APPEND=-Werror"; fi
in_root su builder -c "cd /build/calculator && env DEB_BUILD_OPTIONS='$options' $cflags dpkg-buildpackage -us -uc -b" \
    >>"$log" 2>&1 || { grep -E '(Failed|\*\*\*|The following tests FAILED)' "$log" | tail -n 40
    tail -n 60 "$log"; echo "FAIL: the package's build or tests in the chroot (log: $log)"; exit 1; }
echo "   built and tested in $(($(date +%s) - built)) s"
grep -E '^[0-9]+% tests passed' "$log" || true
# A test that skips for want of a tool is a Build-Depends missing. Those
# that make files of other users need root, which a package build never is
# (scripts/test.sh runs them as root in CI).
if grep -E '\*\*\*Skipped|Not Run' "$log" | grep -vE '(HistoryFileAsRootTest|SettingsFileAsRootTest)\.'; then
    echo "FAIL: tests skipped in the chroot (log: $log)"
    exit 1
fi

rm -rf "$out"
mkdir -p "$out"
cp "$root"/build/*.deb "$out/"
echo "PASS: built with its tests in a clean $suite chroot in $(($(date +%s) - started)) s: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
