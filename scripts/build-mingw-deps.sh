#!/usr/bin/env bash
# Cross-builds GMP and MPFR as static libraries for Windows x64 (MinGW-w64,
# POSIX threads) from Debian's own source packages, the same versions as the
# machine's libgmp-dev and libmpfr-dev.
#
# Result: build/mingw-deps/prefix/{include,lib} with gmp.h, mpfr.h, libgmp.a
# and libmpfr.a. The prefix is kept; a second run finds it and does nothing.
# Remove build/mingw-deps to build again.
#
# The sources come through a private apt configuration under
# build/mingw-deps/apt (scripts/private-apt.sh), so the machine's own apt
# setup is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/mingw-deps"
prefix="$root/prefix"
host=x86_64-w64-mingw32
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

if [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/lib/libgmp.a" ] && [ -f "$prefix/include/mpfr.h" ]; then
    echo "GMP and MPFR for $host: already built in $prefix"
    exit 0
fi

# The cross compiler, and what `apt-get source` and GMP's configure need.
scripts/install-deps.sh g++-mingw-w64-x86-64-posix dpkg-dev m4 make

source scripts/private-apt.sh
# The versions of the machine's own libraries.
gmp_version="$(dpkg-query -W -f='${source:Version}' libgmp-dev)"
mpfr_version="$(dpkg-query -W -f='${source:Version}' libmpfr-dev)"

src="$root/src"
if [ ! -d "$src/gmp" ] || [ ! -d "$src/mpfr" ]; then
    echo "Fetching the GMP $gmp_version and MPFR $mpfr_version sources"
    private_apt "$root/apt" deb-src
    apt-get "${APT_OPTIONS[@]}" update -qq
    rm -rf "$src" && mkdir -p "$src"
    # Unpacking applies Debian's patches.
    (cd "$src" && apt-get "${APT_OPTIONS[@]}" source -qq "gmp=$gmp_version" "mpfr4=$mpfr_version" >/dev/null)
    mv "$src"/gmp-[0-9]*/ "$src/gmp"
    mv "$src"/mpfr4-[0-9]*/ "$src/mpfr"
    # Debian's source leaves out GMP's manual and drops doc/ from
    # configure.ac and Makefile.am, regenerating the rest at build time; the
    # same two edits on the generated files save the autotools.
    sed -i 's| doc/Makefile||' "$src/gmp/configure"
    sed -i 's|^\(SUBDIRS = .*\) doc$|\1|' "$src/gmp/Makefile.in"
fi

# Generic x86-64 code, so the libraries run on any Windows x64 machine rather
# than only on a CPU like this one.
build_one() {
    local name="$1"
    shift
    local dir="$root/build/$name"
    rm -rf "$dir" && mkdir -p "$dir"
    echo "Building $name for $host"
    (cd "$dir" &&
        "$src/$name/configure" --host="$host" --prefix="$prefix" --enable-static --disable-shared \
            CC="$host-gcc-posix" CFLAGS="-O2" AR="$host-ar" RANLIB="$host-ranlib" NM="$host-nm" \
            STRIP="$host-strip" "$@" >configure.log &&
        make -j"$jobs" >make.log &&
        make install >install.log)
}

build_one gmp
build_one mpfr --with-gmp="$prefix" --disable-maintainer-mode
rm -rf "$root/build"
echo "GMP and MPFR for $host are in $prefix"
