#!/usr/bin/env bash
# Installs whatever the calculator needs to build, run and test that is not
# on this Debian machine yet, plus any packages named as arguments. Safe to
# run again: present packages are skipped.
set -euo pipefail

packages=(
    cmake ninja-build g++                  # build
    qt6-base-dev qt6-qpa-plugins            # Qt 6 Widgets, with the X11 and offscreen platforms
    libgtest-dev libbenchmark-dev           # tests and benchmarks
    fonts-noto-cjk                          # Traditional Chinese glyphs for the captions
    xvfb xauth xdotool x11-utils            # the real-window test
    dbus dbus-bin at-spi2-core python3-pyatspi  # reading the window through the accessibility bus
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
