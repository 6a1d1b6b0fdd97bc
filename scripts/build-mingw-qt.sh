#!/usr/bin/env bash
# Cross-builds the part of Qt the calculator uses (Core, Gui, Widgets, Test,
# the windows and offscreen platform plugins) for Windows x64 with MinGW-w64,
# from Debian's own qt6-base source package at the version of the Linux Qt, so
# both builds use the same Qt. The host's moc, rcc and uic do the code
# generation. Installs into build/mingw-qt/prefix; when that prefix is there
# already, it builds nothing.
#
# Usage: scripts/build-mingw-qt.sh [build folder]  (default build/mingw-qt)
# CMAKE_BUILD_PARALLEL_LEVEL caps the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(realpath -m "${1:-build/mingw-qt}")"
prefix="$work/prefix"
stamp="$prefix/.complete"

if [ -f "$stamp" ]; then
    echo "Qt for MinGW: reusing $prefix ($(cat "$stamp"))"
    exit 0
fi

scripts/install-deps.sh g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-translations-l10n dpkg-dev >/dev/null

# The source at the version the Linux build links, not whatever is newest.
version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
mkdir -p "$work"

# The source comes through a private apt configuration
# (scripts/private-apt.sh), so the machine's apt setup is read but never
# changed.
source scripts/private-apt.sh
fetch_source() {
    private_apt "$work/apt" deb-src
    echo "Fetching qt6-base $version source"
    apt-get "${APT_OPTIONS[@]}" update -qq
    (cd "$work" && apt-get "${APT_OPTIONS[@]}" source -qq "qt6-base=$version")
}

src="$work/qt6-base-${version%-*}"
[ -f "$src/CMakeLists.txt" ] || fetch_source
[ -f "$src/CMakeLists.txt" ] || { echo "error: no Qt source in $src" >&2; exit 1; }

# A toolchain of its own: the project's links our programs statically and
# looks for Qt in the prefix this builds.
toolchain="$work/toolchain.cmake"
cat >"$toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Only what the window needs; everything else is off, and the libraries Qt
# carries in its source are used so nothing else must be cross-built.
features=(
    opengl opengl_dynamic dbus sql network xml concurrent printsupport vulkan
    sql_sqlite openssl zstd brotli icu glib fontconfig system-freetype
    system-harfbuzz accessibility_atspi_bridge
    eglfs linuxfb vnc sessionmanager tabletevent
    jpeg gif ico direct2d directwrite directwrite3
)
off=()
for feature in "${features[@]}"; do off+=("-DFEATURE_${feature//-/_}=OFF"); done

build="$work/build"
rm -rf "$build" "$prefix"
start=$SECONDS
cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DINPUT_pcre=qt -DINPUT_zlib=qt -DINPUT_libpng=qt -DINPUT_libjpeg=qt \
    -DINPUT_doubleconversion=qt -DINPUT_freetype=qt -DINPUT_harfbuzz=qt \
    "${off[@]}" >"$work/configure.log"
configured=$SECONDS
cmake --build "$build"
cmake --install "$build" >/dev/null
# The objects take 0.9 GB; the source stays for a rebuild.
rm -rf "$build"
# Qt's translations are a module of their own, the same files on every
# platform: Debian's, where the Qt installer would put them.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_zh_TW.qm "$prefix/translations/"
echo "configure $((configured - start)) s, build $((SECONDS - configured)) s" | tee "$stamp"
