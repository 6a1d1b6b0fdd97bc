# Sourced by the scripts that work in a Debian chroot of their own
# (package-chroot.sh, ci-in-chroot.sh): its base system kept as a tarball,
# a tree unpacked from it afresh, and its mounts, taken down however the
# script ends.

# The archive the machine installs from, so the chroot reaches no other;
# Debian's own where the machine names none in deb822 form.
debian_mirror() {
    local mirror
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1 || true)
    echo "${mirror:-http://deb.debian.org/debian}"
}

# Makes TARBALL with debootstrap unless it is there already:
#   base_tarball TARBALL SUITE MIRROR DEBOOTSTRAP_OPTION...
# debootstrap's log goes beside the tarball.
base_tarball() {
    local tarball="$1" suite="$2" mirror="$3"
    shift 3
    [ -f "$tarball" ] && return 0
    local cache fresh
    cache="$(dirname "$tarball")"
    fresh="$cache/debootstrap"
    rm -rf "$fresh"
    mkdir -p "$fresh"
    debootstrap "$@" "$suite" "$fresh" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$cache/debootstrap.log"; echo "FAIL: debootstrap (log: $cache/debootstrap.log)"; exit 1; }
    tar -C "$fresh" -cf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf "$fresh"
}

# Unpacks TARBALL into ROOT afresh, after taking down what a killed run left
# mounted there, with the machine's name servers and MIRROR's SUITE as its
# archive; ROOT and its mounts go when the script ends.
#   fresh_chroot ROOT TARBALL MIRROR SUITE
fresh_chroot() {
    CHROOT_ROOT="$1"
    trap remove_chroot EXIT
    mapfile -t CHROOT_MOUNTS < <(awk -v r="$CHROOT_ROOT" 'index($2, r "/") == 1 {print $2}' /proc/mounts | sort)
    remove_chroot
    [ ! -e "$CHROOT_ROOT" ] || { echo "FAIL: $CHROOT_ROOT is still mounted"; exit 1; }
    mkdir -p "$CHROOT_ROOT"
    tar -C "$CHROOT_ROOT" -xf "$2"
    cp /etc/resolv.conf "$CHROOT_ROOT/etc/resolv.conf"
    cat >"$CHROOT_ROOT/etc/apt/sources.list" <<SOURCES
deb $3 $4 main
deb $3 $4-updates main
SOURCES
}

# Mounts into the chroot at POINT, taken down with it:
#   mount_in_chroot POINT MOUNT_ARGUMENT...
mount_in_chroot() {
    mkdir -p "$CHROOT_ROOT$1"
    mount "${@:2}" "$CHROOT_ROOT$1"
    CHROOT_MOUNTS+=("$CHROOT_ROOT$1")
}

# Takes the chroot's mounts down, the last made first, then the tree; an
# unmount that fails leaves the tree in place rather than delete through a
# mount.
remove_chroot() {
    local status=0 i
    for ((i = ${#CHROOT_MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${CHROOT_MOUNTS[i]}" 2>/dev/null || umount -l "${CHROOT_MOUNTS[i]}" 2>/dev/null ||
            status=1
    done
    CHROOT_MOUNTS=()
    if [ "$status" -eq 0 ]; then rm -rf "$CHROOT_ROOT"; fi
}
