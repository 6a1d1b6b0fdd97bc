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
source scripts/chroot-common.sh
mirror=$(debian_mirror)
[ -f "$base" ] || echo "== debootstrap $suite (buildd) from $mirror, kept in $base"
mkdir -p "$cache"
base_tarball "$base" "$suite" "$mirror" --variant=buildd

root="$(realpath -m "$cache/root")"
fresh_chroot "$root" "$base" "$mirror" "$suite"
mount_in_chroot /proc -t proc proc
mount_in_chroot /dev --bind /dev
mount_in_chroot /dev/pts --bind /dev/pts
mount_in_chroot /dev/shm -t tmpfs tmpfs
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
