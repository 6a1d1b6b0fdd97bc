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
source scripts/chroot-common.sh
mirror=$(debian_mirror)
mkdir -p "$cache"
base_tarball "$base" "$suite" "$mirror" --variant=minbase --include=git,ca-certificates

root="$cache/root"
fresh_chroot "$root" "$base" "$mirror" "$suite"
mount_in_chroot /proc -t proc proc
mount_in_chroot /sys --bind /sys
mount_in_chroot /dev --bind /dev
mount_in_chroot /dev/pts --bind /dev/pts
mount_in_chroot /dev/shm -t tmpfs tmpfs
mount_in_chroot /tmp -t tmpfs tmpfs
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
