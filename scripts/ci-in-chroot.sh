#!/usr/bin/env bash
# Runs .ci/run as a newcomer's machine would: a fresh clone of this
# repository's main in a fresh minimal bookworm chroot (debootstrap minbase
# with git, nothing else), with no locale set, every package installed by the
# project's own scripts; optionally on a few cores only. Prints how long it took.
#   scripts/ci-in-chroot.sh [--cores N] [--ref REF]
# The base system is kept as a tarball in build/ci-chroot/ and unpacked
# afresh for each run; the run's log is build/ci-chroot/ci.log.
set -euo pipefail
cd "$(dirname "$0")/.."
cores="" ref=main
while [ "$#" -gt 0 ]; do
    case "$1" in
        --cores) cores="$2"; shift 2 ;;
        --ref) ref="$2"; shift 2 ;;
        *) echo "usage: $0 [--cores N] [--ref REF]" >&2; exit 2 ;;
    esac
done
scripts/install-deps.sh debootstrap
suite=bookworm
cache="$(realpath -m build/ci-chroot)"
base="$cache/$suite-minbase.tar"
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1 || true)
mirror="${mirror:-http://deb.debian.org/debian}"
mkdir -p "$cache"
if [ ! -f "$base" ]; then
    fresh="$cache/debootstrap"
    rm -rf "$fresh"
    mkdir -p "$fresh"
    debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$fresh" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$cache/debootstrap.log"; echo "FAIL: debootstrap"; exit 1; }
    tar -C "$fresh" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf "$fresh"
fi

root="$cache/root"
mounts=()
cleanup() {
    local status=0 i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || status=1
    done
    mounts=()
    if [ "$status" -eq 0 ]; then rm -rf "$root"; fi
}
trap cleanup EXIT
# Mounts a killed run left behind, deepest first.
mapfile -t mounts < <(awk -v r="$root" 'index($2, r "/") == 1 {print $2}' /proc/mounts | sort)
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
bind /sys --bind /sys
bind /dev --bind /dev
bind /dev/pts --bind /dev/pts
bind /dev/shm -t tmpfs tmpfs
bind /tmp -t tmpfs tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
EOF
git clone -q --branch "$ref" "file://$PWD" "$root/calculator"

pin=()
[ -n "$cores" ] && pin=(taskset -c "0-$((cores - 1))")
echo "== .ci/run in a fresh $suite minbase chroot${cores:+ on $cores cores} (log: $cache/ci.log)"
started=$(date +%s)
status=0
"${pin[@]}" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    bash -c 'cd /calculator && .ci/run' >"$cache/ci.log" 2>&1 || status=$?
took=$(($(date +%s) - started))
echo "   .ci/run ended with status $status after $((took / 60)) min $((took % 60)) s"
[ "$status" -eq 0 ] || { tail -n 40 "$cache/ci.log"; exit 1; }
