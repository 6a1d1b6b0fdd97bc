#!/usr/bin/env bash
# Installs whatever the calculator needs to build, run and test that is not
# on this Debian machine yet, plus any packages named as arguments. Safe to
# run again: present packages are skipped.
set -euo pipefail

packages=(
    cmake ninja-build g++                  # build
    python3                                 # the build writes the icon's pixels
    libmpfr-dev                             # the extended arithmetic
    qt6-base-dev qt6-qpa-plugins            # Qt 6 Widgets, with the X11 and offscreen platforms
    pkg-config libxcb1-dev libx11-dev       # the clipboard probe and the input context's warm-up, which talk to the X server
    libfontconfig-dev                       # the font configuration read ahead at start
    qt6-wayland                             # the start-up check of a Wayland display that is not there
    libgtest-dev libbenchmark-dev           # tests and benchmarks
    clang libclang-rt-14-dev                # the fuzz targets (libFuzzer, ASan, UBSan)
    fonts-noto-cjk                          # Traditional Chinese glyphs for the captions
    fonts-dejavu-core                       # the window's font, DejaVu Sans
    qt6-translations-l10n                   # Qt's own texts (menus, box buttons) in Traditional Chinese
    xvfb xauth xdotool x11-utils xclip      # the real-window test
    orca                                    # the screen reader the real-window test listens to
    weston                                  # the compositor of the Wayland real-window test
    dbus dbus-bin at-spi2-core python3-pyatspi  # reading the window through the accessibility bus
    ibus                                    # an input method for the real-window test
    locales                                 # the test locales below
    desktop-file-utils appstream man-db     # validating the desktop entry, metainfo and manual
    "$@"
)

# The locales the tests run the window under: Traditional Chinese, and German
# for a decimal comma.
test_locales=(zh_TW.UTF-8 de_DE.UTF-8)

source "$(dirname "$0")/as-root.sh"

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt-get may hold the lock (an unattended upgrade, a second
    # build): wait for it rather than fail.
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

# "zh_TW.UTF-8" is listed by `locale -a` as "zh_TW.utf8".
generate=()
for name in "${test_locales[@]}"; do
    locale -a | grep -qix "${name/UTF-8/utf8}" || generate+=("$name")
done
if [ ${#generate[@]} -gt 0 ]; then
    echo "Generating locales: ${generate[*]}"
    for name in "${generate[@]}"; do
        grep -qx "$name UTF-8" /etc/locale.gen 2>/dev/null ||
            echo "$name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
fi
