#!/usr/bin/env bash
# Cross-builds the whole project for arm64 Linux with Debian's
# g++-aarch64-linux-gnu and runs every test under qemu-aarch64-static,
# window tests (offscreen) included; tests that start the program from a
# shell script run only natively.
#
# The arm64 Qt, GoogleTest and MPFR come from Debian's archive: downloaded
# with `apt-get download` through a private apt configuration for arm64
# (build/arm64-apt) and unpacked with `dpkg-deb -x` into build/arm64-sysroot.
# Installing them with dpkg would replace the machine's amd64 packages. The
# sysroot is kept; a second run reuses it. moc and uic are the machine's
# own (amd64) ones. The C and C++ runtime are the cross compiler's. The
# project is built in build/arm64.
set -euo pipefail
cd "$(dirname "$0")/.."
sysroot="$PWD/build/arm64-sysroot"
apt_dir="$PWD/build/arm64-apt"

# What the project links on arm64; their dependencies come along. (The
# clipboard read and the input context's warm-up talk to the X server; the
# font configuration is read ahead through fontconfig.)
wanted=(qt6-base-dev libx11-dev libxcb1-dev libfontconfig-dev libgtest-dev libmpfr-dev)
# Left out: what the cross compiler brings (libc, libstdc++, libgcc), and
# what neither the build nor the tests load (tools, fonts, Python, Mesa's
# drivers; the fonts are read from the machine).
toolchain_own='libc6|libc6-dev|libc-dev-bin|linux-libc-dev|libcrypt-dev|libstdc\+\+6|libstdc\+\+-12-dev'
toolchain_own+='|libgcc-s1|libgcc-12-dev|gcc-12-base|libasan8|libtsan2|libubsan1|liblsan0|libhwasan0'
toolchain_own+='|libitm1|libatomic1|libgomp1'
not_loaded='perl.*|libperl.*|dpkg.*|debconf|cdebconf|libdebian-installer4|libnewt0.52|libslang2'
not_loaded+='|libtextwrap1|install-info|sysvinit-utils|lsb-base|mailcap|mime-support|media-types'
not_loaded+='|fonts-.*|ttf-.*|xfonts-.*|fontconfig|python3.*|libpython3.*|libgl1-mesa-dri|libz3-4'
not_loaded+='|libllvm.*|binutils.*|cpp.*|gcc.*|g\+\+.*'
left_out="^($toolchain_own|$not_loaded)\$"

scripts/install-deps.sh g++-aarch64-linux-gnu qemu-user-static

# The machine's archives, for arm64 only (scripts/private-apt.sh).
source scripts/private-apt.sh

stamp="$sysroot/.packages"
if [ ! -f "$stamp" ]; then
    echo "Setting up the arm64 sysroot in $sysroot"
    private_apt "$apt_dir" deb arm64
    mkdir -p "$apt_dir/debs"
    apt-get "${APT_OPTIONS[@]}" update -qq
    # Real packages only: apt-cache lists virtual ones in angle brackets.
    mapfile -t packages < <(apt-cache "${APT_OPTIONS[@]}" depends --recurse --no-recommends \
        --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances "${wanted[@]}" |
        grep -E '^[a-z0-9]' | sed 's/:arm64$//' | sort -u | grep -Ev "$left_out")
    echo "Downloading ${#packages[@]} arm64 packages"
    (cd "$apt_dir/debs" && apt-get "${APT_OPTIONS[@]}" download -qq "${packages[@]/%/:arm64}")
    rm -rf "$sysroot" && mkdir -p "$sysroot"
    for deb in "$apt_dir/debs"/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
    # A few -dev links are absolute (/usr/lib/...); point them into the sysroot.
    find "$sysroot" -type l -lname '/*' | while read -r link; do
        ln -sfn "$sysroot$(readlink "$link")" "$link"
    done
    rm -rf "$apt_dir/debs"
    printf '%s\n' "${packages[@]}" >"$stamp"
fi

scripts/build.sh arm64
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset arm64 --parallel "$jobs"
